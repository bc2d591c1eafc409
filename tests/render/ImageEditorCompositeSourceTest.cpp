// What a composite was made from, noted from one document to the next:
// the records it may keep what it noted of, and the ones it must read again.

#include "CompositorFixtures.h"

#include "document/layers/LayerTreeIndex.h"
#include "render/ImageEditorCompositeSource.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

using namespace fixtures;

// A gray canvas under one-pixel layers apart from each other.
ImageEditorDocument sourcedLayers(int count)
{
    std::vector<ImageEditorLayer> layers{pixelLayer(filled(32, 8, {128, 128, 128, 255}))};
    for (int i = 0; i < count; ++i)
        layers.push_back(pixelLayer(filled(1, 1, {0, 0, uint8_t(10 * i), 255}), i * 2, i % 4));
    return documentOf(QSizeF(32, 8), std::move(layers));
}

void freezeEvery(const ImageEditorDocument& document)
{
    for (std::size_t i = 0; i < document.layers.size(); ++i)
        document.layers.record(i)->freeze();
}

// Each step edits a copy of the document (or the document itself in place),
// and the source, noted from the last step's, tells where the composites
// differ: as a fresh source of the document before would.
TEST(ImageEditorCompositeSource, ASourceNotedFromAnEarlierOneTellsWhatAFreshOneWould)
{
    ImageEditorDocument document = sourcedLayers(12);
    ImageEditorCompositeSource source(document, 1);
    enum class Told { kept, regions, whole };
    struct Step {
        const char* name;
        bool freezes;
        std::function<void(ImageEditorDocument&)> edit;
        Told told;
        bool inPlace = false;
    };
    const Step steps[] = {
        {"a frozen layer moved", true, [](ImageEditorDocument& d) { d.layers.edit(3).frame.translate(0, 1); },
         Told::regions},
        {"an unfrozen layer's bitmap written in place", false,
         [](ImageEditorDocument& d) { d.layers.edit(3).image.bitmap.fill(Qt::red); }, Told::regions, true},
        {"written again", false, [](ImageEditorDocument& d) { d.layers.edit(3).image.bitmap.fill(Qt::green); },
         Told::regions, true},
        {"a smart object added", true,
         [](ImageEditorDocument& d) {
             d.layers.push_back(
                 ImageEditorLayer::smartObjectLayer(QStringLiteral("Smart"), filled(2, 2, red), QString()));
         },
         Told::whole},
        {"a plain layer moved beside it", true, [](ImageEditorDocument& d) { d.layers.edit(5).frame.translate(1, 0); },
         Told::whole},
        {"the smart object removed", false, [](ImageEditorDocument& d) { d.layers.pop_back(); }, Told::whole},
        {"a plain layer moved without it", true, [](ImageEditorDocument& d) { d.layers.edit(6).frame.translate(1, 0); },
         Told::regions},
        {"layers inserted and removed", true,
         [](ImageEditorDocument& d) {
             d.layers.erase(d.layers.begin() + 2);
             d.layers.insert(d.layers.begin() + 7, pixelLayer(filled(2, 1, red), 20, 5));
         },
         Told::regions},
        {"renamed", false, [](ImageEditorDocument& d) { d.layers.edit(8).name = QStringLiteral("Renamed"); },
         Told::kept},
    };
    qint64 key = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.freezes)
            freezeEvery(document);
        // A source made afresh before the write, as the noted one was.
        const ImageEditorCompositeSource fresh(document, key);
        // A write in place leaves the document replaced holding it.
        std::optional<ImageEditorDocument> edited;
        if (!step.inPlace)
            edited = document;
        step.edit(edited ? *edited : document);
        const ImageEditorDocument& after = edited ? *edited : document;
        const auto expected = fresh.changedRegions(document, after);
        const auto told = source.changedRegions(document, after);
        ASSERT_EQ(told.has_value(), expected.has_value());
        if (told) {
            EXPECT_EQ(*told, *expected);
        }
        EXPECT_EQ(!expected ? Told::whole : expected->empty() ? Told::kept : Told::regions, step.told);
        if (edited)
            document = std::move(*edited);
        source = ImageEditorCompositeSource(document, ++key, std::move(source));
    }
}

// A clear layer of the normal mode, added, moved or removed, leaves the
// composite as it was; one pixel of it, or another mode, tells where it lies.
TEST(ImageEditorCompositeSource, AClearLayerChangesNothingCompositedWhereverItGoes)
{
    const auto clearLayer = [](int x = 0) { return pixelLayer(filled(6, 4, clear), x, 2); };
    struct Case {
        const char* name;
        std::function<void(ImageEditorDocument&)> edit;
        bool kept;
    };
    const Case cases[] = {
        {"added on top", [&](ImageEditorDocument& d) { d.layers.push_back(clearLayer()); }, true},
        {"added in the middle", [&](ImageEditorDocument& d) { d.layers.insert(d.layers.begin() + 3, clearLayer()); },
         true},
        {"added at the bottom, partly off the canvas",
         [&](ImageEditorDocument& d) { d.layers.insert(d.layers.begin(), clearLayer(29)); }, true},
        {"of the multiply mode",
         [&](ImageEditorDocument& d) {
             ImageEditorLayer layer = clearLayer();
             layer.blendMode = ImageEditorBlendMode::multiply;
             d.layers.push_back(std::move(layer));
         },
         false},
        {"clear but for one pixel",
         [&](ImageEditorDocument& d) {
             ImageEditorLayer layer = clearLayer();
             layer.image.bitmap.setPixel(5, 3, 0x01000000);
             d.layers.push_back(std::move(layer));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageEditorDocument before = sourcedLayers(6);
        const ImageEditorDocument after = [&] {
            ImageEditorDocument edited = before;
            c.edit(edited);
            return edited;
        }();
        // Both ways: the layer added, and taken away again.
        for (const auto& [from, to] : {std::pair(&before, &after), std::pair(&after, &before)}) {
            const auto told = ImageEditorCompositeSource(*from, 1).changedRegions(*from, *to);
            ASSERT_TRUE(told.has_value());
            EXPECT_EQ(told->empty(), c.kept);
        }
        if (c.kept) {
            EXPECT_TRUE(samePixels(renderedImage(before), renderedImage(after)));
        }
    }
}

// One-pixel layers spread over a 64 x 64 canvas.
ImageEditorDocument spreadLayers(int count)
{
    std::vector<ImageEditorLayer> layers;
    for (int i = 0; i < count; ++i)
        layers.push_back(pixelLayer(filled(1, 1, {0, uint8_t(i), 200, 255}), (i * 7) % 64, (i * 13) % 64));
    return documentOf(QSizeF(64, 64), std::move(layers));
}

QRect frameBounds(const ImageEditorDocumentLayers& layers, std::size_t first, std::size_t end)
{
    QRect bounds;
    for (std::size_t i = first; i < end; ++i)
        bounds |= layers[i].frame.toAlignedRect();
    return bounds;
}

// Half a stack put in a new group, as Group does: under a group that tells
// its layers nothing, nothing composited changed; under a half-opaque one,
// the canvas changed where they lie. The new group's chain is walked once,
// not once for each layer in it (with tables of the whole stack made for
// that).
TEST(ImageEditorCompositeSource, LayersGroupedAreToldByTheirGroupOnce)
{
    const ImageEditorDocument before = spreadLayers(400);
    freezeEvery(before);
    const ImageEditorCompositeSource source(before, 1);
    for (const double opacity : {1.0, 0.5}) {
        SCOPED_TRACE(opacity);
        ImageEditorDocument after = before;
        ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), after.canvasSize);
        group.opacity = opacity;
        for (std::size_t i = 100; i < 300; ++i)
            after.layers.edit(i).groupID = group.id;
        after.layers.insert(after.layers.begin() + 300, group);
        const std::int64_t tabled = LayerTreeIndex::layersTabled();
        const std::int64_t searched = ImageEditorDocumentLayers::entriesSearched();
        const auto told = source.changedRegions(before, after);
        // The half-opaque group then retells every layer in it.
        if (opacity == 1) {
            EXPECT_EQ(LayerTreeIndex::layersTabled() - tabled, 0);
            EXPECT_LE(ImageEditorDocumentLayers::entriesSearched() - searched, 2 * 401);
        }
        ASSERT_TRUE(told.has_value());
        EXPECT_EQ(*told, opacity == 1 ? std::vector<QRect>() : std::vector<QRect>{frameBounds(after.layers, 100, 300)});
    }
}

// Layers coming in numbers past those the canvas's regions are kept apart
// for are read for pixels only while they could still widen the bounds
// the regions become: as Flatten's undo brings back every layer.
TEST(ImageEditorCompositeSource, ManyLayersComingAreReadOnlyWhileTheyWidenTheRegions)
{
    const ImageEditorDocument layered = spreadLayers(400);
    freezeEvery(layered);
    const ImageEditorDocument flat = documentOf(QSizeF(64, 64), {pixelLayer(filled(64, 64, {9, 9, 9, 255}))});
    freezeEvery(flat);
    const std::int64_t read = ImageEditorCompositeSource::clearLayerBytesReadOnThisThread();
    const auto told = ImageEditorCompositeSource(flat, 1).changedRegions(flat, layered);
    // Each layer read costs a row of four bytes: most lie inside the bounds
    // of those before them.
    EXPECT_LT(ImageEditorCompositeSource::clearLayerBytesReadOnThisThread() - read, 4 * 100);
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(*told, std::vector<QRect>{QRect(0, 0, 64, 64)});
}

// A layer grouped with others and written besides: a field the compositor
// reads tells the canvas changed, one of the panel's alone does not.
TEST(ImageEditorCompositeSource, ALayerGroupedAndWrittenTellsWhatItsFieldsTell)
{
    struct Case {
        const char* name;
        std::function<void(ImageEditorLayer&)> write;
        bool composited;
    };
    const Case cases[] = {
        {"renamed", [](ImageEditorLayer& l) { l.name = QStringLiteral("Renamed"); }, false},
        {"locked", [](ImageEditorLayer& l) { l.isLocked = l.locksPixels = l.locksPosition = true; }, false},
        {"labelled", [](ImageEditorLayer& l) { l.labelColor = ImageEditorLayerLabelColor::red; }, false},
        {"linked", [](ImageEditorLayer& l) { l.linkedLayerIDs = {QUuid::createUuid()}; }, false},
        {"collapsed", [](ImageEditorLayer& l) { l.isGroupExpanded = false; }, false},
        {"fill opacity", [](ImageEditorLayer& l) { l.fillOpacity = 0.5; }, true},
        {"blend mode", [](ImageEditorLayer& l) { l.blendMode = ImageEditorBlendMode::multiply; }, true},
        {"blend-if", [](ImageEditorLayer& l) { l.blendIfUnderlyingWhite = 0.5; }, true},
        {"clipping", [](ImageEditorLayer& l) { l.isClippingMask = true; }, true},
        {"image size", [](ImageEditorLayer& l) { l.image.size = QSizeF(2, 2); }, true},
        {"masked",
         [](ImageEditorLayer& l) {
             l.setMask(filled(1, 1, {0, 0, 0, 255}));
         },
         true},
        {"theme override", [](ImageEditorLayer& l) { l.isNiltThemeOverride = true; }, true},
    };
    const ImageEditorDocument before = spreadLayers(40);
    freezeEvery(before);
    const ImageEditorCompositeSource source(before, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEditorDocument after = before;
        const ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), after.canvasSize);
        for (std::size_t i = 10; i < 30; ++i)
            after.layers.edit(i).groupID = group.id;
        c.write(after.layers.edit(20));
        after.layers.insert(after.layers.begin() + 30, group);
        const auto told = source.changedRegions(before, after);
        if (c.composited) {
            // Where it lay and where it lies, or the whole canvas.
            const QRect frame = after.layers[20].frame.toAlignedRect();
            EXPECT_TRUE(!told || *told == std::vector<QRect>({frame, frame}));
        } else {
            ASSERT_TRUE(told.has_value());
            EXPECT_TRUE(told->empty());
        }
    }
}

} // namespace
} // namespace nilt
