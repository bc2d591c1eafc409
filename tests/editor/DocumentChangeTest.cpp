// The document's change handling: previews that lose their mask, the
// selection outline, the quick-mask overlay and the render caches.

#include "EditorTestSupport.h"

#include "document/ImageEditorLayerDropTarget.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorRetainedMemory.h"
#include "editor/ImageEditorEdit.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorTransformContentFrameCache.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerLabelClippingCommands.h"
#include "layers/ImageEditorLayerLockCommands.h"
#include "layers/ImageEditorLayerRename.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "layers/ImageEditorLayerVisibilityCommands.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

using test::EditorFixture;

void addMaskToSelectedLayer(ImageEditorViewModel& viewModel)
{
    viewModel.document.modify(
        [](ImageEditorDocument& d) { d.layers.editBack().setMask(test::solidImage(8, 6, Qt::white)); });
}

TEST(DocumentChange, EqualWriteAnnouncesPublishesAndDropsEveryCache)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    vm.cachedHistogramSummary = ImageEditorHistogramSummary{};
    vm.cachedAlphaChannelPreviewImages[QUuid::createUuid()] = test::solidImage(1, 1);
    // A layer the document does not hold: its measured box is forgotten.
    ImageEditorTransformContentFrameCache& contentFrames = ImageEditorTransformContentFrameCache::of(vm);
    (void)contentFrames.visibleImageRect(ImageEditorLayer::make(QStringLiteral("Gone"), QSizeF(1, 1)));
    vm.cachedLayerTransparencySelectionAvailability = true;
    ASSERT_TRUE(vm.cachedCurrentImage);

    QSignalSpy announced(&vm, &ObservableObject::objectWillChange);
    int published = 0;
    const PublishedSubscription subscription = vm.document.subscribe([&](const ImageEditorDocument&) { ++published; });
    published = 0;
    vm.document = ImageEditorDocument(f.doc());

    EXPECT_GE(announced.count(), 1);
    EXPECT_EQ(announced.first().first().toInt(), groupIndex(ImageEditorStateGroup::document));
    EXPECT_EQ(published, 1);
    EXPECT_FALSE(vm.cachedCurrentImage);
    EXPECT_FALSE(vm.cachedHistogramSummary);
    EXPECT_TRUE(vm.cachedAlphaChannelPreviewImages.empty());
    EXPECT_EQ(contentFrames.size(), 0u);
    EXPECT_FALSE(vm.cachedLayerTransparencySelectionAvailability);
}

TEST(DocumentChange, OneShotFlagSparesTheCachesOfExactlyOneWrite)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    const PlatformImage composite = vm.currentImage();

    vm.preservesRenderedImageCachesForNextDocumentMutation = true;
    vm.document.modify([](ImageEditorDocument& d) { d.sourceName = QStringLiteral("renamed"); });
    EXPECT_FALSE(vm.preservesRenderedImageCachesForNextDocumentMutation);
    ASSERT_TRUE(vm.cachedCurrentImage);
    EXPECT_EQ(*vm.cachedCurrentImage, composite);

    vm.document.modify([](ImageEditorDocument& d) { d.layers.editBack().opacity = 0.5; });
    EXPECT_TRUE(!vm.cachedCurrentImage || vm.cachedCurrentImage->bitmap.cacheKey() != composite.bitmap.cacheKey());
}

TEST(DocumentChange, InPlaceChangeRunsTheHandlerOnceAfterTheStore)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    // Outside quick mask mode every handler run writes the overlay once.
    std::vector<QString> namesSeenByHandler;
    const PublishedSubscription subscription = vm.selectionSettings.quickMaskOverlayImage.subscribe(
        [&](const auto&) { namesSeenByHandler.push_back(vm.document.get().layers.back().name); });
    namesSeenByHandler.clear();
    vm.document.modify([](ImageEditorDocument& d) {
        d.layers.editBack().name = QStringLiteral("x");
        d.layers.editBack().opacity = 0.5;
    });
    EXPECT_EQ(namesSeenByHandler, std::vector<QString>{QStringLiteral("x")});
}

TEST(DocumentChange, RemovingThePreviewedMaskEndsThePreviewIdThenMode)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    addMaskToSelectedLayer(vm);
    vm.readouts.previewedLayerMaskID = f.doc().layers.back().id;
    vm.readouts.previewedLayerMaskMode = ImageEditorLayerMaskPreviewMode::rubylith;

    // A disabled mask is still a mask: the preview stays.
    vm.document.modify([](ImageEditorDocument& d) { d.layers.editBack().isMaskEnabled = false; });
    EXPECT_TRUE(vm.readouts.previewedLayerMaskID.get());

    std::vector<std::string> order;
    const PublishedSubscription a = vm.readouts.previewedLayerMaskID.subscribe([&](const auto& v) {
        if (!v)
            order.push_back("id");
    });
    const PublishedSubscription b = vm.readouts.previewedLayerMaskMode.subscribe([&](const auto& v) {
        if (!v)
            order.push_back("mode");
    });
    order.clear();
    vm.document.modify([](ImageEditorDocument& d) { d.layers.editBack().setMask(std::nullopt); });
    EXPECT_EQ(order, (std::vector<std::string>{"id", "mode"}));
}

TEST(DocumentChange, SmartFilterMaskPreviewEndsWhenTheSelectedLayerLacksIt)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    ImageEditorSmartFilter filter;
    filter.mask = ImageEditorSelectionMask{1, 1, {255}};
    const QUuid filterID = filter.id;
    vm.document.modify([&](ImageEditorDocument& d) { d.layers.editBack().smartFilters.push_back(filter); });
    vm.readouts.previewedSmartFilterMaskID = filterID;
    vm.document.modify([](ImageEditorDocument& d) { d.sourceName = QStringLiteral("kept"); });
    EXPECT_EQ(vm.readouts.previewedSmartFilterMaskID.get(), filterID);

    // The filter still exists, but on a layer that is no longer selected.
    vm.document.modify([](ImageEditorDocument& d) {
        d.selectedLayerID = d.layers.front().id;
        d.selectedLayerIDs = {d.layers.front().id};
    });
    EXPECT_FALSE(vm.readouts.previewedSmartFilterMaskID.get());
}

TEST(DocumentChange, SelectionOutlineIsRebuiltOnlyForANewSelectionOrCanvasSize)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    int builds = 0;
    const PublishedSubscription subscription =
        vm.selectionSettings.selectionEdgeGeometry.subscribe([&](const auto&) { ++builds; });
    builds = 0;

    const ImageEditorSelection square = ImageEditorSelection::fromRect(QRectF(1, 1, 2, 2));
    vm.document.modify([&](ImageEditorDocument& d) { d.selection = square; });
    EXPECT_EQ(builds, 1);
    ASSERT_TRUE(vm.selectionSettings.selectionEdgeGeometry.get());
    EXPECT_EQ(vm.documentLevel.selectionEdgeGeometrySource, square);

    vm.document.modify([](ImageEditorDocument& d) { d.sourceName = QStringLiteral("same selection"); });
    EXPECT_EQ(builds, 1);

    vm.document.modify([](ImageEditorDocument& d) { d.canvasSize = QSizeF(20, 10); });
    EXPECT_EQ(builds, 2);

    vm.document.modify([](ImageEditorDocument& d) { d.selection.reset(); });
    EXPECT_EQ(builds, 3);
    EXPECT_FALSE(vm.selectionSettings.selectionEdgeGeometry.get());
    EXPECT_FALSE(vm.documentLevel.selectionEdgeGeometrySource);
    EXPECT_EQ(vm.documentLevel.selectionEdgeGeometryCanvasSize, QSizeF(20, 10));

    vm.document.modify([](ImageEditorDocument& d) { d.sourceName = QStringLiteral("still none"); });
    EXPECT_EQ(builds, 3);
}

TEST(DocumentChange, QuickMaskOverlayFollowsModeAndSelection)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    int writes = 0;
    const PublishedSubscription subscription =
        vm.selectionSettings.quickMaskOverlayImage.subscribe([&](const auto&) { ++writes; });
    writes = 0;
    vm.document.modify([](ImageEditorDocument& d) { d.sourceName = QStringLiteral("a"); });
    EXPECT_EQ(writes, 1); // written (as none) even outside quick mask mode
    EXPECT_FALSE(vm.selectionSettings.quickMaskOverlayImage.get());

    vm.selectionSettings.isQuickMaskMode = true;
    vm.document.modify([](ImageEditorDocument& d) { d.selection.reset(); });
    EXPECT_FALSE(vm.selectionSettings.quickMaskOverlayImage.get());

    vm.document.modify(
        [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 4, 6)); });
    const std::optional<PlatformImage> overlay = vm.selectionSettings.quickMaskOverlayImage.get();
    ASSERT_TRUE(overlay && overlay->hasBitmap());
    EXPECT_EQ(overlay->size, QSizeF(8, 6));
    // Masked areas are tinted (the default target): the right half, not the left.
    EXPECT_EQ(qAlpha(overlay->bitmap.pixel(1, 3)), 0);
    EXPECT_GT(qAlpha(overlay->bitmap.pixel(6, 3)), 0);
}

TEST(DocumentChange, CreationSeedsTheCompositeWithTheBottomLayerUntilTheFirstChange)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    ASSERT_TRUE(vm.cachedCurrentImage);
    EXPECT_EQ(*vm.cachedCurrentImage, f.doc().layers.front().image);
    vm.document.modify([](ImageEditorDocument& d) { d.sourceName = QStringLiteral("changed"); });
    EXPECT_FALSE(vm.cachedCurrentImage);
    const PlatformImage rendered = vm.currentImage();
    EXPECT_EQ(rendered.size, QSizeF(8, 6));
    EXPECT_EQ(vm.currentImage(), rendered); // the second read comes from the cache
}

// A white canvas under `count` one-pixel layers, apart but for the last two.
ImageEditorDocument onePixelLayers(int count)
{
    ImageEditorDocument document = ImageEditorDocument::make(QStringLiteral("many"), test::solidImage(256, 256));
    for (int i = 0; i < count; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(1, 1));
        layer.image = test::solidImage(1, 1, QColor::fromHsv((i * 37) % 360, 200, 220));
        layer.frame = QRectF(i % 50 * 5, std::min(i, count - 2) / 50 * 5, 1, 1);
        document.layers.push_back(std::move(layer));
    }
    document.layers.editBack().frame.moveLeft((count - 2) % 50 * 5);
    return document;
}

// In a document of a thousand layers, an edit that changes nothing
// composited keeps the composite as it is, and one that does makes it again
// where the layers it changed lie; either way the composite is the
// document's, and the history registers the few layers the edit made.
TEST(DocumentChange, AnEditRemakesTheCompositeOnlyWhereWhatItChangedIsComposited)
{
    test::ScratchDefaults defaults;
    ImageEditorViewModel vm(onePixelLayers(1000), std::nullopt, defaults.get());
    const auto id = [&](std::size_t i) { return vm.document.get().layers[i].id; };
    const auto groupIndex = [&] {
        const ImageEditorDocumentLayers& layers = vm.document.get().layers;
        return std::size_t(std::ranges::find_if(layers, &ImageEditorLayer::isGroup) - layers.begin());
    };
    const auto editGroup = [&](const std::function<void(ImageEditorLayer&)>& change) {
        vm.document.modify([&](ImageEditorDocument& d) { change(d.layers.edit(groupIndex())); });
    };
    const auto group = [&](std::initializer_list<std::size_t> indices) {
        std::vector<QUuid> ids;
        for (const std::size_t i : indices)
            ids.push_back(id(i));
        for (std::size_t k = 0; k < ids.size(); ++k)
            selectLayer(vm, ids[k], false, k > 0);
        ASSERT_TRUE(groupSelectedLayers(vm));
    };
    const auto ungroup = [&] {
        selectLayer(vm, id(groupIndex()));
        ASSERT_TRUE(ungroupSelectedLayers(vm));
    };
    struct Case {
        const char* name;
        std::function<void()> edit;
        bool changesComposite;
        bool madeWholeAgain = false;
        // At most the layers the edit made: a group and those it took in.
        int registered = 4;
    };
    const Case cases[] = {
        {"rename", [&] { renameLayer(vm, id(500), QStringLiteral("Renamed")); }, false},
        {"undo the rename", [&] { vm.undo(); }, false},
        {"select", [&] { selectLayer(vm, id(10)); }, false},
        {"lock", [&] { vm.document.modify([](ImageEditorDocument& d) { d.layers.edit(300).locksPosition = true; }); },
         false},
        {"hide", [&] { toggleLayerVisibility(vm, id(500), false); }, true},
        {"undo the hide", [&] { vm.undo(); }, true},
        {"move", [&] { vm.document.modify([](ImageEditorDocument& d) { d.layers.edit(200).frame.translate(2, 1); }); },
         true},
        // An effect reaches past its layer, as far as the composite of
        // either side of the edit can tell.
        {"shadow on",
         [&] {
             vm.document.modify([](ImageEditorDocument& d) { d.layers.edit(400).style.edit().shadowEnabled = true; });
         },
         true, true},
        {"shadow off",
         [&] {
             vm.document.modify([](ImageEditorDocument& d) { d.layers.edit(400).style.edit().shadowEnabled = false; });
         },
         true, true},
        {"reorder the overlapping pair",
         [&] {
             reorderLayers(
                 vm, {id(999)},
                 ImageEditorLayerDropTarget{.layerID = id(1000), .placement = ImageEditorLayerDropPlacement::above});
         },
         true},
        {"delete", [&] { deleteSelectedLayers(vm); }, true},
        {"undo the delete", [&] { vm.undo(); }, true},
        {"write the background in place",
         [&] {
             const QImage red = test::solidImage(4, 4, Qt::red).bitmap;
             ImageEditorEdit edit(vm);
             QImage written = writeLayerRectInPlace(vm, 0, QRect(10, 10, 4, 4), red.constBits(), red.bytesPerLine());
             vm.document.modify([&](ImageEditorDocument& d) { d.layers.edit(0).image.bitmap = std::move(written); });
             edit.commit(QStringLiteral("Write"));
         },
         true},
        // A shown pass-through group at full opacity composites its layers
        // as they did outside it.
        {"group a layer", [&] { group({600}); }, false},
        {"undo the group", [&] { vm.undo(); }, false},
        {"redo the group", [&] { vm.redo(); }, false},
        {"ungroup", ungroup, false},
        {"undo the ungroup", [&] { vm.undo(); }, false},
        {"group the overlapping pair",
         [&] {
             group({999, 1000});
         },
         false, false, 5},
        // Isolated, the pair blends with itself first.
        {"multiply the group",
         [&] { editGroup([](ImageEditorLayer& g) { g.blendMode = ImageEditorBlendMode::multiply; }); }, true},
        {"ungroup the multiplied pair", ungroup, true},
        {"undo the multiplied ungroup", [&] { vm.undo(); }, true},
        {"half the isolated group's opacity", [&] { editGroup([](ImageEditorLayer& g) { g.opacity = 0.5; }); }, true},
        {"pass it through at half opacity",
         [&] { editGroup([](ImageEditorLayer& g) { g.blendMode = ImageEditorBlendMode::passThrough; }); }, true},
        {"ungroup the faded pair", ungroup, true},
        {"undo the faded ungroup", [&] { vm.undo(); }, true},
        {"hide the group", [&] { editGroup([](ImageEditorLayer& g) { g.isVisible = false; }); }, true},
        {"show the group", [&] { vm.undo(); }, true},
        // What only a whole composite settles: a mask stretched over the
        // canvas, a clipped layer whose base the group decides.
        {"mask the group",
         [&] { editGroup([](ImageEditorLayer& g) { g.setMask(test::solidImage(256, 256, Qt::gray)); }); }, true, true},
        {"undo the group's mask", [&] { vm.undo(); }, true, true, 5},
        {"clip a layer",
         [&] { vm.document.modify([](ImageEditorDocument& d) { d.layers.edit(801).isClippingMask = true; }); }, true,
         true},
        {"group the clipped layer", [&] { group({801}); }, true, true, 6},
        {"undo the clipped layer's group", [&] { vm.undo(); }, true, true},
        {"group its base and not it", [&] { group({800}); }, true, true},
        {"ungroup its base", ungroup, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = vm.currentImage().bitmap.cacheKey();
        const std::int64_t registered = retainedRegistrations();
        c.edit();
        EXPECT_LE(retainedRegistrations() - registered, c.registered);
        if (c.madeWholeAgain) {
            EXPECT_FALSE(vm.cachedCurrentImage);
        } else {
            ASSERT_TRUE(vm.cachedCurrentImage) << "kept or made again in part";
            EXPECT_EQ(vm.cachedCurrentImage->bitmap.cacheKey() != before, c.changesComposite);
        }
        EXPECT_EQ(vm.currentImage().bitmap, renderedImage(vm.document.get()).bitmap);
    }
}

// After a change: either the composite `before` was left standing for the
// canvas and nothing made in place, or it was made again where it changed;
// either way the composite then given is the document's.
void expectLeftStandingOrMadeInPlace(ImageEditorViewModel& vm, bool leftStanding, qint64 before,
                                     std::int64_t inPlaceBefore)
{
    ASSERT_EQ(vm.compositeLeftStanding.has_value(), leftStanding);
    EXPECT_EQ(inPlaceRegionPixelsMade() > inPlaceBefore, !leftStanding);
    if (leftStanding) {
        EXPECT_FALSE(vm.cachedCurrentImage);
        EXPECT_EQ(vm.compositeLeftStanding->bitmap.cacheKey(), before);
    }
    EXPECT_EQ(vm.currentImage().bitmap, renderedImage(vm.document.get()).bitmap);
}

// Many small changes over a document of many layers (a comp that hides
// every fourth of 2,000 layers) come as one region over all of them, where
// every layer shown would be composited again in the window's turn: the
// composite they replaced is left standing for the canvas while a whole one
// is made, and nothing is made in place. A few are still made where they lie.
TEST(DocumentChange, ManyChangesOverManyLayersLeaveTheCompositeStandingInsteadOfRedrawingInPlace)
{
    test::ScratchDefaults defaults;
    ImageEditorViewModel vm(onePixelLayers(2000), std::nullopt, defaults.get());
    const auto toggleEvery = [&](std::size_t step) {
        vm.document.modify([&](ImageEditorDocument& d) {
            // Past the background and the empty layer over the whole canvas.
            for (std::size_t i = 2; i < d.layers.size(); i += step)
                d.layers.edit(i).isVisible = !d.layers[i].isVisible;
        });
    };
    // The first change after the seed composite is told over the whole canvas.
    vm.document.modify([](ImageEditorDocument& d) { d.layers.edit(2).frame.translate(1, 0); });
    const struct {
        const char* name;
        std::size_t step;
        bool leftStanding;
    } cases[] = {
        {"hide a few layers", 400, false},
        {"show them again", 400, false},
        {"hide every fourth layer", 4, true},
        {"show them again", 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = vm.currentImage().bitmap.cacheKey();
        const std::int64_t inPlace = inPlaceRegionPixelsMade();
        toggleEvery(c.step);
        expectLeftStandingOrMadeInPlace(vm, c.leftStanding, before, inPlace);
    }
}

// An undo or redo that writes a layer in place over much of a large canvas
// under several layers (a fill's) leaves the composite it replaced standing
// for the canvas while a whole one is made, as the edit itself did; one of
// a few blocks (a stroke's) is still made again where it lies.
TEST(DocumentChange, ARestoreOverMuchOfALargeCanvasLeavesTheCompositeStanding)
{
    constexpr int side = 2304;
    EditorFixture f(side, side);
    ImageEditorViewModel& vm = f.viewModel;
    vm.document.modify([](ImageEditorDocument& d) {
        for (int i = 0; i < 7; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("layer"), QSizeF(side, side));
            layer.image = test::solidImage(side, side, QColor::fromHsv(i * 40, 180, 200, 128));
            d.layers.push_back(std::move(layer));
        }
    });
    const struct {
        const char* name;
        QRect filled;
        bool leftStanding;
    } cases[] = {
        {"a fill of a few blocks", QRect(100, 100, 300, 300), false},
        {"a fill of two fifths of the canvas", QRect(0, 0, side, side * 2 / 5), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.edit(QStringLiteral("Fill"), [&](ImageEditorDocument& d) {
            // As a fill made on a worker hands its layer over: a copy, said
            // to differ from the one it replaces in the box filled alone.
            const QImage& old = d.layers.back().image.bitmap;
            QImage filled = old.copy();
            QPainter(&filled).fillRect(c.filled, QColor(200, 30, 30));
            noteBitmapChangedOnlyIn(filled, old, c.filled);
            d.layers.editBack().image = PlatformImage(std::move(filled));
        });
        QCoreApplication::processEvents();
        for (const auto step : {&ImageEditorViewModel::undo, &ImageEditorViewModel::redo}) {
            const qint64 before = vm.currentImage().bitmap.cacheKey();
            const std::int64_t inPlace = inPlaceRegionPixelsMade();
            (vm.*step)();
            expectLeftStandingOrMadeInPlace(vm, c.leftStanding, before, inPlace);
            QCoreApplication::processEvents();
        }
        vm.undo();
    }
}

// Layers that are not plain pixels (a smart object, an adjustment, a layer
// with an effect, a masked group) composite over the whole canvas; an edit
// of what only the panel shows of them (its name, lock, label or selection)
// keeps the composite all the same.
TEST(DocumentChange, APanelEditOfALayerThatIsNotPlainKeepsTheComposite)
{
    test::ScratchDefaults defaults;
    ImageEditorDocument document = onePixelLayers(300);
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Masked"), document.canvasSize);
    group.setMask(test::solidImage(256, 256, Qt::gray));
    document.layers.edit(100).groupID = group.id;
    document.layers.push_back(group);
    document.layers.push_back(
        ImageEditorLayer::smartObjectLayer(QStringLiteral("Smart"), test::solidImage(8, 8, Qt::blue), QString()));
    document.layers.push_back(ImageEditorLayer::adjustmentLayer(QStringLiteral("Invert"), ImageEditorAdjustment::invert,
                                                                {}, document.canvasSize, 1));
    document.layers.edit(200).style.edit().shadowEnabled = true;
    ImageEditorViewModel vm(std::move(document), std::nullopt, defaults.get());
    const std::size_t count = vm.document.get().layers.size();
    for (const std::size_t index : {std::size_t(200), count - 3, count - 2, count - 1}) {
        const QUuid id = vm.document.get().layers[index].id;
        SCOPED_TRACE(vm.document.get().layers[index].name.toStdString());
        const std::pair<const char*, std::function<void()>> edits[] = {
            {"select", [&] { selectLayer(vm, id); }},
            {"rename", [&] { renameLayer(vm, id, QStringLiteral("Renamed")); }},
            {"undo the rename", [&] { vm.undo(); }},
            {"lock", [&] { toggleLayerLock(vm, id, false); }},
            {"label", [&] { setSelectedLayersLabelColor(vm, ImageEditorLayerLabelColor::red); }},
            {"undo the label", [&] { vm.undo(); }},
        };
        for (const auto& [name, edit] : edits) {
            SCOPED_TRACE(name);
            const qint64 before = vm.currentImage().bitmap.cacheKey();
            edit();
            ASSERT_TRUE(vm.cachedCurrentImage);
            EXPECT_EQ(vm.cachedCurrentImage->bitmap.cacheKey(), before);
        }
        EXPECT_EQ(vm.currentImage().bitmap, renderedImage(vm.document.get()).bitmap);
    }
}

} // namespace
} // namespace nilt
