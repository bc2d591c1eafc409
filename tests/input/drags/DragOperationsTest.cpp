// The view-model operations canvas drags end in: layer moves, marquee and
// lasso selections, and the pen path, each one undo step.
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "layers/ImageEditorLayerMove.h"
#include "selection/ImageEditorMarqueeSelection.h"
#include "selection/ImageEditorSelectionModifyCommands.h"
#include "vector/ImageEditorPenPaths.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// The canvas is 200 by 100. The view model is a reference into the fixture, so the fixture must
// stay declared before it.
class DragOperations : public ::testing::Test {
protected:
    test::ViewModelFixture fixture{QStringLiteral("drags.png"), 200, 100};
    ImageEditorViewModel& viewModel = fixture.model();

    QUuid addLayer(const QRectF& frame)
    {
        // The factory receives only a size, so the position comes from assigning the frame
        // afterwards. The image has the frame's size in whole pixels, so use whole numbers for the
        // frame to keep the two equal.
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L"), frame.size());
        layer.image = test::ViewModelFixture::image(int(frame.width()), int(frame.height()), Qt::red);
        layer.frame = frame;
        return fixture.addSelectedLayer(layer);
    }
    QRectF frameOf(const QUuid& id) const
    {
        for (const ImageEditorLayer& layer : viewModel.document.get().layers) {
            if (layer.id == id)
                return layer.frame;
        }
        // An unknown layer gives an empty rectangle, so a comparison with a real frame fails
        // plainly instead of crashing.
        return {};
    }
};

// Each call adds its own delta to the ones before: (10, 10) plus (5, 0) plus (2, 3) gives (17,
// 13). The sum is held in the preview frame until the finish writes it to the document.
TEST_F(DragOperations, ALayerMoveFollowsLiveAndIsOneUndoStep)
{
    const QUuid id = addLayer({10, 10, 20, 20});
    // A full copy, so that undo can be compared with the whole document and not just the layer's
    // frame.
    const ImageEditorDocument before = viewModel.document.get();
    const std::size_t steps = viewModel.undoStack.size();
    ASSERT_TRUE(beginLayerMove(viewModel));
    EXPECT_FALSE(beginLayerMove(viewModel)) << "one move at a time";
    moveSelectedLayersBy(viewModel, true, std::nullopt, {5, 0});
    moveSelectedLayersBy(viewModel, true, std::nullopt, {2, 3});
    EXPECT_EQ(frameOf(id), QRectF(10, 10, 20, 20)) << "the document waits for the release";
    EXPECT_EQ(viewModel.liveEdit.movingObjectPreviewFrame.get(), QRectF(17, 13, 20, 20)) << "the box follows the drag";
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1) << "the step opened at the start, none per sample";
    finishLayerMove(viewModel);
    EXPECT_EQ(frameOf(id), QRectF(17, 13, 20, 20));
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1);
    EXPECT_FALSE(viewModel.liveEdit.movingObjectPreviewFrame.get());
    viewModel.undo();
    EXPECT_EQ(viewModel.document.get(), before);
}

TEST_F(DragOperations, AMoveThatWentNowhereLeavesNoStepAndALockedLayerRefuses)
{
    const QUuid id = addLayer({10, 10, 20, 20});
    // Selecting and undoing leaves one redo entry. Starting a move opens an undo step, which would
    // normally cost that entry, so the finish has to leave both stacks as they were when the move
    // comes to nothing.
    createMarqueeSelection(viewModel, false, false, ImageEditorSelectionMode::replace, {1, 1}, {5, 5});
    viewModel.undo();
    const std::size_t steps = viewModel.undoStack.size();
    ASSERT_EQ(viewModel.redoStack.size(), 1u);
    ASSERT_TRUE(beginLayerMove(viewModel));
    // The sample is not zero. A total shift of 0.05 on each axis is still small enough to count as
    // no move.
    moveSelectedLayersBy(viewModel, true, std::nullopt, {0.05, 0.05});
    finishLayerMove(viewModel);
    EXPECT_EQ(viewModel.undoStack.size(), steps);
    EXPECT_EQ(viewModel.redoStack.size(), 1u) << "a click that moved nothing keeps what redo can bring back";

    // Locks the added layer and unlocks the others, so the refusal can come only from the selected
    // one.
    fixture.editDocument([&](ImageEditorDocument& d) {
        for (ImageEditorLayer& layer : d.layers.editAll())
            layer.isLocked = layer.id == id;
    });
    EXPECT_FALSE(beginLayerMove(viewModel));
    EXPECT_EQ(viewModel.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.layerLocked")));
}

// The probes follow each step. (15, 15) lies in the first rectangle, outside the hole from 20 to
// 40 and inside the final limit of x 45, so it survives. (120, 30) belongs to the second island
// and is cut off by that limit.
TEST_F(DragOperations, MarqueeModesCombineWithTheSelectionAndAReplacingClickDeselects)
{
    const auto selected = [&](QPointF p) {
        const auto& selection = viewModel.document.get().selection;
        return selection && selection->contains(p, viewModel.document.get().canvasSize);
    };
    const std::size_t steps = viewModel.undoStack.size();
    createMarqueeSelection(viewModel, false, false, ImageEditorSelectionMode::replace, {10, 10}, {50, 50});
    EXPECT_TRUE(selected({30, 30}));
    EXPECT_FALSE(selected({60, 30}));
    createMarqueeSelection(viewModel, false, false, ImageEditorSelectionMode::add, {100, 10}, {140, 50});
    EXPECT_TRUE(selected({30, 30}) && selected({120, 30})) << "both islands stay";
    createMarqueeSelection(viewModel, false, false, ImageEditorSelectionMode::subtract, {20, 20}, {40, 40});
    EXPECT_FALSE(selected({30, 30})) << "a hole";
    EXPECT_TRUE(selected({15, 15}) && selected({120, 30}));
    createMarqueeSelection(viewModel, false, false, ImageEditorSelectionMode::intersect, {0, 0}, {45, 100});
    EXPECT_TRUE(selected({15, 15}));
    EXPECT_FALSE(selected({120, 30}));
    EXPECT_EQ(viewModel.undoStack.size(), steps + 4) << "one step each";

    // Equal corners stand for a click. In add mode it must not even record a step, while in
    // replace mode the same empty shape clears the selection.
    createMarqueeSelection(viewModel, false, false, ImageEditorSelectionMode::add, {70, 70}, {70, 70});
    EXPECT_EQ(viewModel.undoStack.size(), steps + 4) << "an adding click changes nothing";
    createMarqueeSelection(viewModel, false, false, ImageEditorSelectionMode::replace, {70, 70}, {70, 70});
    EXPECT_FALSE(viewModel.document.get().selection);
}

TEST_F(DragOperations, MovingAMaskSelectionShiftsItsCoverage)
{
    createMarqueeSelection(viewModel, false, false, ImageEditorSelectionMode::replace, {10, 10}, {20, 20});
    // Two separate rectangles cannot be kept as one, so the selection becomes a mask. The
    // assertion below makes sure that this form is the one being moved.
    createMarqueeSelection(viewModel, false, false, ImageEditorSelectionMode::add, {50, 10}, {60, 20});
    ASSERT_TRUE(viewModel.document.get().selection->rasterMask);
    // Both islands shift by (30, 40): (15, 15) goes to (45, 55) and (55, 15) to (85, 55). The
    // joint bounds, x 10 to 60 and y 10 to 20, become x 40 to 90 and y 50 to 60.
    moveSelectionByDrag(viewModel, 30, 40);
    const ImageEditorSelection& moved = *viewModel.document.get().selection;
    const QSizeF size = viewModel.document.get().canvasSize;
    EXPECT_TRUE(moved.contains({45, 55}, size));
    EXPECT_TRUE(moved.contains({85, 55}, size));
    EXPECT_FALSE(moved.contains({15, 15}, size));
    EXPECT_EQ(boundsInCanvas(moved, size), QRectF(40, 50, 50, 10));
}

TEST_F(DragOperations, PenPointsGatherUntilTheyCloseNearTheFirstIntoOnePathLayer)
{
    const std::size_t layers = viewModel.document.get().layers.size();
    const std::size_t steps = viewModel.undoStack.size();
    // A missing point is ignored and starts no path.
    addPenPoint(viewModel, std::nullopt, std::nullopt, false);
    EXPECT_TRUE(viewModel.readouts.pendingPenPathAnchors.get().empty());
    addPenPoint(viewModel, QPointF(20, 20), std::nullopt, false);
    // From (20, 20) to (80, 24) the line rises by only about 4 degrees, so Shift snaps it to the
    // horizontal and y becomes 20.
    addPenPoint(viewModel, QPointF(80, 24), std::nullopt, true);
    // The drag offset makes mirrored handles: the outgoing one is the point plus (10, 0), the
    // incoming one the point minus it.
    addPenPoint(viewModel, QPointF(80, 80), QSizeF(10, 0), false);
    // Taken as a copy, because the pending list is emptied when the path closes.
    const std::vector<ImageEditorPathAnchor> anchors = viewModel.readouts.pendingPenPathAnchors.get();
    ASSERT_EQ(anchors.size(), 3u);
    EXPECT_EQ(anchors[1].point.y(), 20) << "Shift keeps to the ray from the last anchor";
    EXPECT_EQ(anchors[2].inControl, QPointF(70, 80));
    EXPECT_EQ(anchors[2].outControl, QPointF(90, 80));
    EXPECT_EQ(viewModel.undoStack.size(), steps) << "placing anchors records nothing yet";

    // This click is about 4.5 from the first anchor, since the root of 16 + 4 is 4.47, which is
    // near enough to close the path.
    addPenPoint(viewModel, QPointF(24, 22), std::nullopt, false);
    EXPECT_TRUE(viewModel.readouts.pendingPenPathAnchors.get().empty());
    ASSERT_EQ(viewModel.document.get().layers.size(), layers + 1);
    const ImageEditorLayer& path = viewModel.document.get().layers.back();
    const std::optional<ImageEditorShapeContent> shape = path.shapeContent();
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->kind, ImageEditorShapeKind::path);
    EXPECT_TRUE(shape->isPathClosed);
    EXPECT_EQ(shape->pathAnchors.size(), 3u) << "the closing click adds no anchor";
    // Anchors are stored relative to the layer's frame, so the frame's corner is added to get back
    // to canvas coordinates.
    EXPECT_EQ(path.frame.topLeft() + shape->pathAnchors[0].point, QPointF(20, 20));
    EXPECT_EQ(viewModel.document.get().selectedLayerID, path.id);
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1);
    // Closing has already consumed the anchors, so a later finish reports false and cannot create
    // a second layer.
    EXPECT_FALSE(finishPenPath(viewModel, false)) << "nothing is pending any more";
}

} // namespace
} // namespace nilt
