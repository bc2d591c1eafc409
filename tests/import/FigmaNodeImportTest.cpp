// Putting a materialised plan into a window's document: where the layers
// go, the slice room, the one undo step and the refusals.
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorLayerNesting.h"
#include "document/export/ImageEditorExportScope.h"
#include "import/ImageEditorFigmaNodeImport.h"
#include "platform/L10n.h"
#include "platform/LargeBufferCensus.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Each item has the same 40 by 30 frame at the origin unless the caller changes it. The name is
// built from the id, so id 1 becomes the layer name Node 1 that the tests look for.
NiltFigmaNodeImportItem figmaNodeImportPlanned(const QString& id, std::optional<NiltFigmaNodeTargetKind> kind,
                                               std::optional<QString> parent = std::nullopt)
{
    NiltFigmaNodeImportItem item;
    item.sourceID = id;
    item.sourceName = u"Node "_qs + id;
    item.sourceType = u"FRAME"_qs;
    item.targetKind = kind;
    item.frame = NiltFigmaPlanRect{0, 0, 40, 30};
    item.parentSourceID = parent;
    return item;
}

// The smallest plan with nesting: group 1 holding rectangle 2. The plan lists a parent before its
// child, while the document's layer list has the members before their group, so it arrives there
// as Node 2, Node 1.
NiltFigmaNodeImportPlan framePlan()
{
    NiltFigmaNodeImportPlan plan;
    plan.rootSourceID = u"1"_qs;
    plan.items = {figmaNodeImportPlanned(u"1"_qs, NiltFigmaNodeTargetKind::group),
                  figmaNodeImportPlanned(u"2"_qs, NiltFigmaNodeTargetKind::rectangle, u"1"_qs)};
    return plan;
}

// Names in list order, the bottom layer first and the topmost last.
std::vector<QString> names(const ImageEditorViewModel& viewModel)
{
    std::vector<QString> result;
    for (const ImageEditorLayer& layer : viewModel.document.get().layers)
        result.push_back(layer.name);
    return result;
}

ImageEditorLayer groupNamed(const QString& name, QSizeF size, std::optional<QUuid> parent = std::nullopt)
{
    ImageEditorLayer group = ImageEditorLayer::group(name, size);
    group.groupID = parent;
    return group;
}

TEST(FigmaNodeImport, InsertsAboveTheOutermostGroupAsOneUndoStep)
{
    auto viewModel = test::makeViewModel(QSizeF(200, 200));
    ImageEditorDocument document = viewModel->document.get();
    ImageEditorLayer outer = groupNamed(u"Outer"_qs, QSizeF(200, 200));
    ImageEditorLayer inner = groupNamed(u"Inner"_qs, QSizeF(200, 200), outer.id);
    ImageEditorLayer leaf = ImageEditorLayer::make(u"Leaf"_qs, QSizeF(10, 10));
    leaf.groupID = inner.id;
    ImageEditorLayer top = ImageEditorLayer::make(u"Top"_qs, QSizeF(10, 10));
    // Cuts the stack to one layer so the indices are known: the base at 0, then Leaf 1, Inner 2,
    // Outer 3 and Top 4. Members stand before the group that holds them.
    document.layers.resize(1);
    document.layers.insert(document.layers.end(), {leaf, inner, outer, top});
    // The selected layer is two groups deep, so the import must climb from Leaf through Inner to
    // Outer and insert after index 3. The new layers land at 4 and 5, below Top.
    document.selectedLayerID = leaf.id;
    document.selectedLayerIDs = {leaf.id};
    viewModel->document = document;
    // Set beforehand to show that an import with layers but no slices leaves the export scope
    // alone.
    viewModel->documentLevel.exportSettings.modify([](auto& s) { s.scope = ImageEditorExportScope::selectedLayers; });
    const std::size_t history = viewModel->document.get().history.size();

    ASSERT_TRUE(importFigmaNodePlan(*viewModel, framePlan(), std::nullopt));
    // The base layer's name does not matter here, so the expected list takes it from the result
    // itself.
    EXPECT_EQ(names(*viewModel), (std::vector<QString>{names(*viewModel)[0], u"Leaf"_qs, u"Inner"_qs, u"Outer"_qs,
                                                       u"Node 2"_qs, u"Node 1"_qs, u"Top"_qs}));
    const ImageEditorDocument& imported = viewModel->document.get();
    // The imported group is at the root, not inside Outer, and the rectangle points at the group's
    // new layer id rather than its source id.
    EXPECT_FALSE(imported.layers[5].groupID);
    EXPECT_EQ(imported.layers[4].groupID, imported.layers[5].id);
    EXPECT_EQ(imported.selectedLayerID, imported.layers[5].id);
    EXPECT_EQ(imported.selectedLayerIDs, std::set<QUuid>{imported.layers[5].id});
    EXPECT_EQ(viewModel->documentLevel.exportSettings.get().scope, ImageEditorExportScope::selectedLayers);
    EXPECT_EQ(imported.history.size(), history + 1);
    EXPECT_EQ(imported.history.back().title, L10n::string(u"imageEditor.history.figmaNodeImport"_qs));
    // The two numbers are the items imported and the items left out.
    EXPECT_EQ(viewModel->workspace.statusText.get(), L10n::format(u"imageEditor.status.figmaNodeImported"_qs, 2, 0));

    viewModel->undo();
    EXPECT_EQ(viewModel->document.get().layers.size(), 5u);

    // With nothing selected the import goes on top.
    viewModel->document.modify([](ImageEditorDocument& d) {
        // The selection is kept in two fields, and both must be empty for nothing to count as
        // selected.
        d.selectedLayerID.reset();
        d.selectedLayerIDs.clear();
    });
    ASSERT_TRUE(importFigmaNodePlan(*viewModel, framePlan(), std::nullopt));
    EXPECT_EQ(names(*viewModel).back(), u"Node 1"_qs);
}

TEST(FigmaNodeImport, KeepsOnlyTheSlicesTheDocumentHasRoomFor)
{
    auto viewModel = test::makeViewModel(QSizeF(200, 200));
    NiltFigmaNodeImportPlan slices;
    slices.rootSourceID = u"1"_qs;
    // A plan of slices alone adds no layers, yet it still counts as a successful import. It also
    // turns the export scope to the first new slice and opens the slices panel.
    slices.items = {figmaNodeImportPlanned(u"1"_qs, NiltFigmaNodeTargetKind::slice),
                    figmaNodeImportPlanned(u"2"_qs, NiltFigmaNodeTargetKind::slice)};
    const ImageEditorDocumentLayers before = viewModel->document.get().layers;

    ASSERT_TRUE(importFigmaNodePlan(*viewModel, slices, std::nullopt));
    const ImageEditorDocument& document = viewModel->document.get();
    ASSERT_EQ(document.slices.size(), 2u);
    EXPECT_EQ(document.layers.size(), before.size());
    EXPECT_EQ(viewModel->documentLevel.exportSettings.get().scope, ImageEditorExportScope::slice);
    EXPECT_EQ(viewModel->documentLevel.exportSettings.get().sliceID, document.slices[0].id);
    EXPECT_TRUE(viewModel->workspace.isSlicesPanelVisible.get());

    // A full document keeps none: each dropped slice counts as left out.
    viewModel->document.modify([](ImageEditorDocument& d) {
        while (int(d.slices.size()) < ImageEditorSlice::maximumCount)
            d.slices.push_back(ImageEditorSlice(QUuid::createUuid(), u"S"_qs, QRectF(0, 0, 5, 5), std::nullopt));
    });
    // Two layers and one slice go into a document whose slices are full. The layers are still
    // imported and the call succeeds, so the status reads 2 imported and 1 left out.
    NiltFigmaNodeImportPlan mixed = framePlan();
    mixed.items.push_back(figmaNodeImportPlanned(u"3"_qs, NiltFigmaNodeTargetKind::slice, u"1"_qs));
    ASSERT_TRUE(importFigmaNodePlan(*viewModel, mixed, std::nullopt));
    EXPECT_EQ(viewModel->document.get().slices.size(), std::size_t(ImageEditorSlice::maximumCount));
    EXPECT_EQ(viewModel->workspace.statusText.get(), L10n::format(u"imageEditor.status.figmaNodeImported"_qs, 2, 1));
}

TEST(FigmaNodeImport, RefusesWithoutChangingAnything)
{
    auto viewModel = test::makeViewModel(QSizeF(200, 200));
    const std::size_t layers = viewModel->document.get().layers.size();
    // Checks the undo state as well as the layer count, since a refusal that left an empty undo
    // step would also be a change. Edits made directly through modify must add no undo step, or
    // the check after the canvas resize would fail.
    const auto unchanged = [&] { return viewModel->document.get().layers.size() == layers && !viewModel->canUndo(); };

    NiltFigmaNodeImportPlan empty;
    empty.rootSourceID = u"1"_qs;
    // A text item without its text record yields no layer, which leaves the plan with nothing to
    // insert.
    empty.items = {figmaNodeImportPlanned(u"1"_qs, NiltFigmaNodeTargetKind::text)}; // no text record
    EXPECT_FALSE(importFigmaNodePlan(*viewModel, empty, std::nullopt));
    EXPECT_EQ(viewModel->workspace.statusText.get(), L10n::string(u"imageEditor.status.figmaNodeImportEmpty"_qs));
    EXPECT_TRUE(unchanged());

    NiltFigmaNodeImportPlan tooMany;
    // Enough items to pass the node limit, which is reported with its own message rather than as
    // an empty or failed import.
    for (int i = 0; i < 2001; ++i)
        tooMany.items.push_back(figmaNodeImportPlanned(QString::number(i), NiltFigmaNodeTargetKind::rectangle));
    EXPECT_FALSE(importFigmaNodePlan(*viewModel, tooMany, std::nullopt));
    EXPECT_EQ(viewModel->workspace.statusText.get(), L10n::string(u"nilt.figma.node.error.nodeLimitExceeded"_qs));
    EXPECT_TRUE(unchanged());

    // Layers that cannot get their pixels: nothing half made is inserted.
    viewModel->document.modify([](ImageEditorDocument& document) { document.canvasSize = QSizeF(90000, 90000); });
    EXPECT_FALSE(importFigmaNodePlan(*viewModel, framePlan(), std::nullopt));
    EXPECT_EQ(viewModel->workspace.statusText.get(), L10n::string(u"imageEditor.status.figmaNodeImportOutOfMemory"_qs));
    EXPECT_TRUE(unchanged());
    // Puts the size back so that the refusals below can only come from the edit in progress.
    viewModel->document.modify([](ImageEditorDocument& document) { document.canvasSize = QSizeF(200, 200); });

    // A guide being moved is an unfinished edit, and an import must wait until it ends.
    viewModel->liveEdit.movingGuideID = QUuid::createUuid();
    EXPECT_FALSE(canImportFigmaNodes(*viewModel));
    EXPECT_FALSE(importFigmaNodePlan(*viewModel, framePlan(), std::nullopt));
    EXPECT_EQ(viewModel->workspace.statusText.get(), figmaImportBusyText());
    // The user must see a real message, not the bare word finishEditing.
    EXPECT_NE(figmaImportBusyText(), u"finishEditing"_qs);
    EXPECT_TRUE(unchanged());
    // The guide is cleared first, so the unfinished pen path alone has to block the import. One
    // anchor is enough.
    viewModel->liveEdit.movingGuideID.reset();
    viewModel->readouts.pendingPenPathAnchors = std::vector<ImageEditorPathAnchor>{{QPointF(1, 1)}};
    EXPECT_FALSE(canImportFigmaNodes(*viewModel));
}

TEST(FigmaNodeImport, AResponseNestedPastTheLimitImportsNothing)
{
    constexpr int limit = int(ImageEditorLayerNesting::maximumDepth);
    // Tries the first two depths past the limit, so an error of one in the count shows up.
    for (const int groups : {limit + 1, limit + 2}) {
        // `groups` frames, each inside the one before, around one rectangle:
        // the rectangle sits inside them all.
        NiltFigmaNodeImportPlan plan;
        plan.rootSourceID = u"0"_qs;
        // Frame 0 has no parent and frame i sits in frame i - 1. With three groups the chain is 0,
        // 1 in 0, 2 in 1, and the leaf in 2.
        for (int i = 0; i < groups; ++i)
            plan.items.push_back(figmaNodeImportPlanned(QString::number(i), NiltFigmaNodeTargetKind::group,
                                                        i > 0 ? std::optional(QString::number(i - 1)) : std::nullopt));
        plan.items.push_back(
            figmaNodeImportPlanned(u"leaf"_qs, NiltFigmaNodeTargetKind::rectangle, QString::number(groups - 1)));
        // A new view model for each pass, so the status text of the first cannot satisfy the check
        // in the second.
        auto viewModel = test::makeViewModel(QSizeF(50, 50));
        const ImageEditorDocument before = viewModel->document.get();
        const bool imported = importFigmaNodePlan(*viewModel, plan, std::nullopt);
        EXPECT_FALSE(imported) << groups;
        EXPECT_EQ(viewModel->document.get().layers.size(), before.layers.size()) << groups;
        EXPECT_EQ(viewModel->document.get().history.size(), before.history.size()) << groups;
        EXPECT_EQ(viewModel->workspace.statusText.get(),
                  L10n::format(u"imageEditor.status.layerNestingTooDeep"_qs, qint64(limit)));
    }
    // Inside exactly the limit it goes in.
    NiltFigmaNodeImportPlan plan;
    plan.rootSourceID = u"0"_qs;
    for (int i = 0; i < limit; ++i)
        plan.items.push_back(figmaNodeImportPlanned(QString::number(i), NiltFigmaNodeTargetKind::group,
                                                    i > 0 ? std::optional(QString::number(i - 1)) : std::nullopt));
    plan.items.push_back(
        figmaNodeImportPlanned(u"leaf"_qs, NiltFigmaNodeTargetKind::rectangle, QString::number(limit - 1)));
    auto viewModel = test::makeViewModel(QSizeF(50, 50));
    EXPECT_TRUE(importFigmaNodePlan(*viewModel, plan, std::nullopt));
    // Only the groups around a layer count towards the depth, not the layer itself: a rectangle
    // inside as many groups as the limit allows is exactly at the limit.
    EXPECT_EQ(ImageEditorLayerNesting::deepest(viewModel->document.get().layers), limit);
}

// `depth` clipping frames, each 20 inside the one around it, each holding a
// strip 30 high that reaches past its right edge, the next frame, and above
// that a small square: the square's chain is asked for again after the
// levels within it were drawn. What each level holds is small, so what
// grows with the depth is the clips. The design is 90 % of `canvas`, so it is placed
// unscaled, 5 % in from the top left.
NiltFigmaNodeImportPlan nestedClippingFramesPlan(int depth, QSizeF canvas)
{
    NiltFigmaNodeImportPlan plan;
    plan.rootSourceID = u"f0"_qs;
    std::vector<NiltFigmaNodeImportItem> squares;
    std::optional<QString> parent;
    // Frames are given in the coordinates of the whole design, not relative to their parent. For a
    // canvas of 2000 by 1500 the outermost is 1800 by 1350.
    NiltFigmaPlanRect frame{0, 0, canvas.width() * 0.9, canvas.height() * 0.9};
    for (int level = 0; level < depth; ++level) {
        const QString id = u"f%1"_qs.arg(level);
        NiltFigmaNodeImportItem group = figmaNodeImportPlanned(id, NiltFigmaNodeTargetKind::group, parent);
        group.frame = frame;
        group.clipsContent = true;
        plan.items.push_back(group);
        NiltFigmaNodeImportItem fill = figmaNodeImportPlanned(id + u"fill"_qs, NiltFigmaNodeTargetKind::rectangle, id);
        // The strip starts 10 in from the left but is as wide as the frame, so its last 10 units
        // lie outside and show only if the clip fails.
        fill.frame = NiltFigmaPlanRect{frame.x + 10, frame.y + 10, frame.width, 30};
        // Odd levels are green and even ones blue, so a pixel tells a level from its neighbours.
        fill.solidFill = NiltFigmaPlanColor{0, level % 2 ? 1.0 : 0.0, level % 2 ? 0.0 : 1.0, 1};
        plan.items.push_back(fill);
        NiltFigmaNodeImportItem square = figmaNodeImportPlanned(id + u"top"_qs, NiltFigmaNodeTargetKind::rectangle, id);
        square.frame = NiltFigmaPlanRect{frame.x + 12, frame.y + 12, 4, 4};
        square.solidFill = NiltFigmaPlanColor{1, 0, 0, 1};
        squares.push_back(square);
        parent = id;
        // Each level loses 40 in width and height, so depth is bounded by the canvas. From a
        // height of 1350, level 19 still has 590, but level 34 would be negative.
        frame = {frame.x + 20, frame.y + 20, frame.width - 40, frame.height - 40};
    }
    // The squares come after all the frames and strips, which is what makes each chain needed a
    // second time.
    plan.items.insert(plan.items.end(), squares.begin(), squares.end());
    return plan;
}

// Each clipping frame's clip is a canvas's bytes while the composite draws
// within it; an import of frames nested any depth holds those of one chain
// at a time, the same for three levels as for twenty, and draws each level
// clipped by all the frames around it.
TEST(FigmaNodeImport, NestedClippingFramesHoldTheCanvasesOfOneChainAtAnyDepth)
{
    const QSizeF canvas(2000, 1500);
    // Returns the most memory held during one import, counted in canvases of 12,000,000 bytes
    // (2000 by 1500 at four bytes a pixel), and hands the finished picture back through the
    // reference.
    const auto peakCanvases = [&](int depth, PlatformImage& picture) {
        auto viewModel = test::makeViewModel(canvas);
        const NiltFigmaNodeImportPlan plan = nestedClippingFramesPlan(depth, canvas);
        // The view model and plan exist before the baseline is read, so only what the import adds
        // is counted. This also keeps the first run's picture, still held during the second, out
        // of the second figure.
        LargeBufferCensus::restartPeak();
        const std::int64_t before = LargeBufferCensus::bytesHeld();
        // An ASSERT cannot be used here, since it returns without a value and this lambda returns
        // a number.
        EXPECT_TRUE(importFigmaNodePlan(*viewModel, plan, std::nullopt));
        const double peak =
            double(LargeBufferCensus::peakBytesHeld() - before) / (canvas.width() * canvas.height() * 4);
        // Fetched after the peak is worked out, so any buffer it needs cannot raise the result.
        picture = viewModel->currentImage();
        return peak;
    };
    PlatformImage shallow;
    PlatformImage deep;
    const double shallowPeak = peakCanvases(3, shallow);
    const double deepPeak = peakCanvases(20, deep);
    // One canvas of slack is allowed. If each level kept its own clip, the 17 extra levels would
    // add about 17 canvases.
    EXPECT_LE(deepPeak, shallowPeak + 1) << "three levels: " << shallowPeak;
    ASSERT_TRUE(deep.hasBitmap());
    // Between a frame's edge and the next frame its own strip shows, with
    // its square drawn after the levels within; past a frame's right edge
    // the strip is clipped and the level around it shows.
    const auto at = [&](double x, double y) { return deep.bitmap.pixelColor(int(100 + x), int(75 + y)).rgba(); };
    const auto fillOf = [](int level) { return level % 2 ? 0xff00ff00u : 0xff0000ffu; };
    for (int level = 0; level < 20; ++level) {
        SCOPED_TRACE(level);
        const double edge = 20 * level;
        // This point is inside the strip, left of the next frame, which starts 20 in, and below
        // the square, which ends at 16. For level 1 it is 31, 38 in the design.
        EXPECT_EQ(at(edge + 11, edge + 18), fillOf(level)) << "the level's strip";
        EXPECT_EQ(at(edge + 13, edge + 13), 0xffff0000u) << "its square";
    }
    // The left edge of level 19 plus its width: 380 + 1040 = 1420.
    const double innermostRight = 20 * 19 + 1800 - 40 * 19;
    EXPECT_EQ(at(innermostRight - 5, 20 * 19 + 15), fillOf(19));
    // At 1425, 395 the strip of level 19 would still be drawn if unclipped, as it runs to 1430.
    // The strip of level 18 covers heights 370 to 400 and its frame ends at 1440, so its colour
    // shows instead.
    EXPECT_EQ(at(innermostRight + 5, 20 * 19 + 15), fillOf(18)) << "the innermost strip clipped by its frame";
}

} // namespace
} // namespace nilt
