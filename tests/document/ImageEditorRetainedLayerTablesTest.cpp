// What the history remembers of each live layer record: it costs a step
// the records that step retains or restores anew, however long the history,
// and it goes with the record.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorRetainedMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace nilt {
namespace {

ImageEditorDocument onePixelLayers(int count)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(64, 64);
    QImage pixel(1, 1, workingFormat);
    pixel.fill(Qt::blue);
    for (int i = 0; i < count; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("layer %1").arg(i), QSizeF(1, 1));
        layer.image = PlatformImage(pixel);
        document.layers.push_back(std::move(layer));
    }
    return document;
}

// Steps of a long history, each renaming the same hundred layers in the
// middle of the stack, then undone one by one: each reads and writes the
// links of those records alone, however many records the steps before it
// left behind.
TEST(ImageEditorRetainedLayerTables, AStepVisitsTheLinksOfItsOwnRecordsAloneHoweverLongTheHistory)
{
    constexpr int layers = 3000;
    constexpr std::size_t touched = 100;
    ImageEditorDocument document = onePixelLayers(layers);
    std::vector<std::unique_ptr<ImageEditorRetainedDocument>> steps;
    std::vector<ImageEditorDocumentLayers> lists;
    steps.push_back(std::make_unique<ImageEditorRetainedDocument>(document));
    lists.push_back(document.layers);
    for (int step = 1; step <= 80; ++step) {
        for (std::size_t k = 0; k < touched; ++k)
            document.layers.edit(1000 + k).name = QStringLiteral("step %1").arg(step);
        const std::int64_t before = retainedRecordLinksVisited();
        steps.push_back(std::make_unique<ImageEditorRetainedDocument>(document));
        ASSERT_LE(retainedRecordLinksVisited() - before, 2 * std::int64_t(touched)) << "step " << step;
        lists.push_back(document.layers);
    }
    for (std::size_t k = steps.size() - 1; k-- > 0;) {
        const std::int64_t before = retainedRecordLinksVisited();
        document = steps[k]->document(document);
        ASSERT_LE(retainedRecordLinksVisited() - before, 2 * std::int64_t(touched)) << "undo to " << k;
        ASSERT_TRUE(document.layers == lists[k]) << k;
    }
}

// A layer's skeleton (its fields but the pixels) is shared by every
// document retained from its record while that record lives, and is let go
// of with the record and the history, not held for the records gone.
TEST(ImageEditorRetainedLayerTables, ASkeletonGoesWithTheRecordAndTheHistoryThatHoldIt)
{
    std::weak_ptr<const ImageEditorDocumentLayers::Node> skeleton;
    {
        const ImageEditorDocument document = onePixelLayers(3);
        {
            const ImageEditorRetainedDocument retained(document);
            skeleton = retained.withoutPixels().layers.record(1);
            ASSERT_FALSE(skeleton.expired());
        }
        ASSERT_FALSE(skeleton.expired()) << "the live record holds its skeleton";
        const ImageEditorRetainedDocument again(document);
        EXPECT_EQ(again.withoutPixels().layers.record(1), skeleton.lock());
        EXPECT_EQ(again.document().layers[1].name, document.layers[1].name);
    }
    EXPECT_TRUE(skeleton.expired());
}

// A layer placed anew (moved, shown or hidden, and nothing else) since it
// was retained shares the skeleton it was retained with instead of costing a
// copy of its fields, and each version still gives back its own frame (to
// the sign of a zero) and visibility wherever it is read. A layer written
// otherwise besides, or after its placement, has a skeleton of its own. An
// undo or a redo over the live document gives back each layer only placed
// apart from it as a copy of its live record, its bitmaps not looked up.
TEST(ImageEditorRetainedLayerTables, ALayerOnlyPlacedAnewSharesItsSkeletonAndEachVersionKeepsItsPlace)
{
    ImageEditorDocument document = onePixelLayers(40);
    for (std::size_t i = 0; i < document.layers.size(); ++i)
        document.layers.edit(i).frame.moveTo(double(i) * 1.25, 3);
    const ImageEditorDocument original = document;
    const ImageEditorRetainedDocument before(document);
    for (std::size_t i = 0; i < document.layers.size(); ++i)
        placeLayer(document.layers, i, document.layers[i].frame.translated(0.5, -1), i % 10 != 5);
    placeLayer(document.layers, 0, QRectF(-0.0, 3, 1, 1), true);
    document.layers.edit(7).opacity = 0.5;
    document.layers.edit(9).name = QStringLiteral("renamed after its placement");
    const ImageEditorDocument placed = document;

    const std::int64_t made = retainedSkeletonsMade();
    const ImageEditorRetainedDocument after(placed);
    EXPECT_EQ(retainedSkeletonsMade() - made, 2) << "only the layers written beyond their place";

    const auto expectLayersOf = [](const ImageEditorDocumentLayers& layers, const ImageEditorDocument& expected,
                                   const char* read) {
        ASSERT_EQ(layers.size(), expected.layers.size()) << read;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            EXPECT_EQ(layers[i].frame, expected.layers[i].frame) << read << " " << i;
            EXPECT_EQ(std::signbit(layers[i].frame.x()), std::signbit(expected.layers[i].frame.x()))
                << read << " " << i;
            EXPECT_EQ(layers[i].isVisible, expected.layers[i].isVisible) << read << " " << i;
            EXPECT_EQ(layers[i].opacity, expected.layers[i].opacity) << read << " " << i;
            EXPECT_EQ(layers[i].name, expected.layers[i].name) << read << " " << i;
        }
    };
    expectLayersOf(after.withoutPixels().layers, placed, "without pixels");
    expectLayersOf(before.withoutPixels().layers, original, "without pixels before");
    std::int64_t lookups = retainedLiveLookups();
    const ImageEditorDocument undone = before.document(placed);
    EXPECT_EQ(retainedLiveLookups() - lookups, 2) << "the bitmaps of the layers written beyond their place";
    expectLayersOf(undone.layers, original, "undone");
    EXPECT_TRUE(std::ranges::equal(undone.layers, original.layers));
    lookups = retainedLiveLookups();
    const ImageEditorDocument redone = after.document(undone);
    EXPECT_EQ(retainedLiveLookups() - lookups, 2) << "the bitmaps of the layers written beyond their place";
    expectLayersOf(redone.layers, placed, "redone");
    EXPECT_TRUE(std::ranges::equal(redone.layers, placed.layers));

    // Compared with versions holding skeletons of their own.
    ImageEditorDocument copied = placed;
    for (std::size_t i = 0; i < copied.layers.size(); ++i)
        copied.layers.assign(i, ImageEditorLayer(placed.layers[i]));
    EXPECT_TRUE(after == ImageEditorRetainedDocument(copied));
    EXPECT_TRUE(after.hasTheLayersOf(ImageEditorRetainedDocument(copied)));
    placeLayer(copied.layers, 20, copied.layers[20].frame.translated(1, 0), copied.layers[20].isVisible);
    EXPECT_FALSE(after == ImageEditorRetainedDocument(copied));
    EXPECT_FALSE(after.hasTheLayersOf(before));
}

// A layer placed and restyled anew (placeLayer's form with a style) shares
// its skeleton too, and each version gives back its own style: one given
// another, one given a style equal to its own but held apart, one given its
// skeleton's own back, one moved only, one whose later write costs it a
// skeleton. An undo over the live document gives each layer only placed and
// restyled apart back from its live record, and the redo over that undo.
TEST(ImageEditorRetainedLayerTables, ALayerPlacedAndRestyledSharesItsSkeletonAndEachVersionKeepsItsStyle)
{
    ImageEditorDocument document = onePixelLayers(24);
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        document.layers.edit(i).frame.moveTo(double(i) * 1.5, 2);
        if (i % 2 == 0)
            document.layers.edit(i).style.edit().shadowDistance = 4;
    }
    const ImageEditorDocument original = document;
    const ImageEditorRetainedDocument before(document);
    ImageEditorLayerStyle stroked;
    stroked.strokeEnabled = true;
    const ImageEditorSharedSection<ImageEditorLayerStyle> given(stroked);
    const ImageEditorSharedSection<ImageEditorLayerStyle> equalToDefault{ImageEditorLayerStyle()};
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        const QRectF frame = document.layers[i].frame.translated(0, 1);
        switch (i % 4) {
        case 0:
            placeLayer(document.layers, i, frame, true, given);
            break;
        case 1:
            placeLayer(document.layers, i, frame, i != 5, equalToDefault);
            break;
        case 2:
            placeLayer(document.layers, i, frame, true, original.layers[i].style);
            break;
        default:
            placeLayer(document.layers, i, frame, true);
            break;
        }
    }
    document.layers.edit(9).opacity = 0.25;
    const ImageEditorDocument placed = document;

    const std::int64_t made = retainedSkeletonsMade();
    const ImageEditorRetainedDocument after(placed);
    EXPECT_EQ(retainedSkeletonsMade() - made, 1) << "only the layer written beyond its place and style";
    const auto expectSame = [](const ImageEditorDocumentLayers& layers, const ImageEditorDocument& expected,
                               const char* read) {
        ASSERT_EQ(layers.size(), expected.layers.size()) << read;
        const bool withPixels = std::string_view(read).find("without") == std::string_view::npos;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            if (withPixels) {
                EXPECT_TRUE(layers[i] == expected.layers[i]) << read << " " << i;
            }
            EXPECT_EQ(layers[i].frame, expected.layers[i].frame) << read << " " << i;
            EXPECT_EQ(layers[i].isVisible, expected.layers[i].isVisible) << read << " " << i;
            EXPECT_EQ(layers[i].opacity, expected.layers[i].opacity) << read << " " << i;
            // The very style each was given, shared, not a copy of it.
            EXPECT_EQ(&layers[i].style.get(), &expected.layers[i].style.get()) << read << " " << i;
        }
    };
    expectSame(after.withoutPixels().layers, placed, "without pixels");
    expectSame(before.withoutPixels().layers, original, "without pixels before");
    const ImageEditorDocument undone = before.document(placed);
    expectSame(undone.layers, original, "undone");
    const ImageEditorDocument redone = after.document(undone);
    expectSame(redone.layers, placed, "redone");
    expectSame(before.document(redone).layers, original, "undone again");

    // Compared with versions holding skeletons of their own, and with one
    // restyled otherwise.
    ImageEditorDocument copied = placed;
    for (std::size_t i = 0; i < copied.layers.size(); ++i)
        copied.layers.assign(i, ImageEditorLayer(placed.layers[i]));
    EXPECT_TRUE(after == ImageEditorRetainedDocument(copied));
    EXPECT_TRUE(after.hasTheLayersOf(ImageEditorRetainedDocument(copied)));
    ImageEditorDocument restyled = placed;
    placeLayer(restyled.layers, 4, restyled.layers[4].frame, true, original.layers[4].style);
    EXPECT_FALSE(after == ImageEditorRetainedDocument(restyled));
    EXPECT_FALSE(after.hasTheLayersOf(ImageEditorRetainedDocument(restyled)));
}

} // namespace
} // namespace nilt
