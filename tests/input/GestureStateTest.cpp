/*
 * Checks which view state counts as a canvas gesture, which tool the canvas really uses, and what
 * the resets clear. The predicates read two places, the per-view ImageEditorViewState and the
 * pointer capture state held by the view model, so both are set up here. The reset tests start
 * from a state with its fields moved away from rest and then look for the rest values, since a
 * field left at its default would pass even if no reset touched it. A new field that a drag can
 * latch belongs in busyState() as well as in the checks after the common reset.
 */
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorCanvasGestureResets.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "workspace/state/ImageEditorViewState.h"

#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

TEST(GestureState, EachGestureFlagCountsAndPendingStateDoesNot)
{
    const auto viewModel = test::makeViewModel(QSizeF(100, 100));
    struct Case {
        const char* name;
        std::function<void(ImageEditorViewState&)> set;
        bool isGesture;
    };
    // The last three rows are the counterexamples: a marquee start, a crop waiting to be applied
    // and a held space bar are all remembered between events without a gesture being under way.
    const Case cases[] = {
        {"object move", [](auto& s) { s.isSelectedObjectMoveGestureActive = true; }, true},
        {"pixel move", [](auto& s) { s.isPixelSelectionMoveGestureActive = true; }, true},
        {"box selection", [](auto& s) { s.objectSelectionBoxDrag = ImageEditorObjectSelectionBoxDrag{}; }, true},
        {"resize handle", [](auto& s) { s.activeResizeHandle = ImageEditorLayerResizeHandle::top; }, true},
        {"crop handle", [](auto& s) { s.activeCropHandle = ImageEditorCropHandle::move; }, true},
        {"pen press", [](auto& s) { s.isPenPointerSequenceActive = true; }, true},
        {"shape gradient track stop", [](auto& s) { s.activeShapeGradientTrackStopIndex = 0; }, true},
        {"gradient overlay axis", [](auto& s) { s.isGradientOverlayAxisDragActive = true; }, true},
        {"sampler removal", [](auto& s) { s.isColorSamplerRemovalGestureActive = true; }, true},
        {"a pending marquee start", [](auto& s) { s.dragStart = QPointF(1, 1); }, false},
        {"a pending crop", [](auto& s) { s.pendingCropRect = QRectF(0, 0, 5, 5); }, false},
        {"the space bar", [](auto& s) { s.isSpacebarPanning = true; }, false},
    };
    for (const Case& c : cases) {
        // A fresh state for each row makes sure that the one field set by the row decides the
        // result, not something left by an earlier row.
        ImageEditorViewState state;
        c.set(state);
        EXPECT_EQ(isCanvasGestureInProgress(*viewModel, state), c.isGesture) << c.name;
    }

    // The interaction test is wider than the gesture test: the same space bar state that is no
    // gesture in the table above does count here.
    ImageEditorViewState spacebar;
    spacebar.isSpacebarPanning = true;
    EXPECT_TRUE(isCanvasInteractionInProgress(*viewModel, spacebar)) << "a held space bar is an interaction";

    ImageEditorViewState rest;
    viewModel->canvasPointerCaptureState->isCanvasDragActive = true;
    EXPECT_TRUE(isCanvasGestureInProgress(*viewModel, rest)) << "the canvas drag gesture owns the pointer";
    // The drag flag is cleared before the pan flag is set, so the last check rests on the pan
    // alone.
    viewModel->canvasPointerCaptureState->isCanvasDragActive = false;
    viewModel->canvasPointerCaptureState->isMiddleMousePanActive = true;
    EXPECT_TRUE(isCanvasGestureInProgress(*viewModel, rest)) << "so does a middle-button pan";
}

// The tool in effect is derived from the selected tool, the sidebar tab and the stylus end. The
// selected tool stays brush throughout; only the derived result changes.
TEST(GestureState, TheStylusEraserEndErasesOnlyOnTheToolsTab)
{
    const auto viewModel = test::makeViewModel(QSizeF(100, 100));
    viewModel->tool.selectedTool = ImageEditorTool::brush;
    ImageEditorViewState state;
    state.stylusProximity = ImageEditorStylusProximity::eraser;
    EXPECT_EQ(effectiveCanvasTool(*viewModel, state), ImageEditorTool::eraser);
    state.stylusProximity = ImageEditorStylusProximity::pen;
    EXPECT_EQ(effectiveCanvasTool(*viewModel, state), ImageEditorTool::brush);
    // On the components tab the move tool wins over both the brush and the eraser end, so the tab
    // has to be looked at before the stylus.
    viewModel->workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
    state.stylusProximity = ImageEditorStylusProximity::eraser;
    EXPECT_EQ(effectiveCanvasTool(*viewModel, state), ImageEditorTool::move);
}

// Every field a drag can latch, set away from rest.
ImageEditorViewState busyState()
{
    // Optionals are filled even where a default-constructed value is enough, because the checks
    // ask whether they hold something, not what they hold.
    ImageEditorViewState state;
    state.dragPoints = {{1, 1}};
    state.brushStrokeSamples = {{{1, 1}, 0.5, std::nullopt}};
    state.isTemporaryEyedropperGestureActive = true;
    state.eyedropperGestureTarget = ImageEditorColorSampleTarget::background;
    state.eyedropperSamplingRing = ImageEditorEyedropperSamplingRingState{};
    state.isEraserHistoryGestureActive = true;
    state.activeBrushPressure = 0.5;
    state.paintAirbrushStroke.begin(0.5, {1, 1}, 3);
    state.toneAirbrushStroke.begin(0.5, {1, 1}, 3);
    state.dragStart = QPointF(1, 1);
    state.dragEnd = QPointF(2, 2);
    state.patchRawDragEnd = QPointF(2, 2);
    state.patchDragConstraintAxis = ImageEditorObjectDragAxis::vertical;
    state.isDrawingPatchSelection = true;
    state.isPatchGestureBlocked = true;
    state.lastPatchPreviewUpdateTime = 4;
    state.lastPanTranslation = QSizeF(3, 3);
    state.lastMoveTranslation = QSizeF(3, 3);
    state.objectMoveAxisLock = ImageEditorObjectDragAxis::horizontal;
    state.isObjectMoveGestureActive = true;
    state.isPixelSelectionMoveGestureActive = true;
    state.isCanvasCloneGestureActive = true;
    state.isSelectedObjectMoveGestureActive = true;
    state.isDeliveryObjectMoveGestureActive = true;
    state.colorSamplerDrag = ImageEditorColorSamplerDrag{};
    state.pendingColorSamplerRemovalID = QUuid::createUuid();
    state.isMovingPathAnchor = true;
    state.isPathAnchorDragCancelled = true;
    state.isDirectPathGestureResolved = true;
    state.isPathSelectionGestureResolved = true;
    state.isPenPointerSequenceActive = true;
    state.pendingPenCreationAction = ImageEditorPendingPenGestureAction{};
    state.isPenAnchorConversionGestureActive = true;
    state.isPenAnchorConversionGestureBlocked = true;
    // These two enumerations get different values other than none, so that a reset which skips
    // either of them is noticed.
    state.penAnchorDeletionGestureState = ImageEditorPenAnchorDeletionState::blocked;
    state.penPathContinuationGestureState = ImageEditorPenPathContinuationState::available;
    state.activeResizeHandle = ImageEditorLayerResizeHandle::left;
    return state;
}

// The two survivors are set here and not in busyState(), which keeps that function a list of what
// has to go.
TEST(GestureState, TheCommonResetLeavesNothingOfADragButThePendingCropAndThePointer)
{
    ImageEditorViewState state = busyState();
    state.pendingCropRect = QRectF(0, 0, 4, 4);
    state.hoverViewPoint = QPointF(5, 5);
    ImageEditorCanvasGestureResets::applyCommonReset(state);
    // Only the two fields filled below are read from this state. It is not compared as a whole, so
    // a field missing from the checks goes unnoticed.
    ImageEditorViewState expected;
    expected.pendingCropRect = QRectF(0, 0, 4, 4);
    expected.hoverViewPoint = QPointF(5, 5);
    EXPECT_TRUE(state.brushStrokeSamples.empty() && state.dragPoints.empty());
    // Both airbrush strokes, paint and tone, share one type and must equal a stroke that never
    // began.
    EXPECT_EQ(state.paintAirbrushStroke, ImageEditorToneAirbrushStroke{});
    EXPECT_EQ(state.toneAirbrushStroke, ImageEditorToneAirbrushStroke{});
    // Each optional converts to whether it holds a value, so one leftover is enough to fail. The
    // message will not say which, as the whole chain is a single condition.
    EXPECT_FALSE(state.dragStart || state.dragEnd || state.patchRawDragEnd || state.objectMoveAxisLock
                 || state.colorSamplerDrag || state.pendingColorSamplerRemovalID || state.pendingPenCreationAction
                 || state.activeResizeHandle || state.eyedropperGestureTarget || state.eyedropperSamplingRing
                 || state.activeBrushPressure);
    EXPECT_FALSE(state.isTemporaryEyedropperGestureActive || state.isEraserHistoryGestureActive
                 || state.isDrawingPatchSelection || state.isPatchGestureBlocked || state.isObjectMoveGestureActive
                 || state.isPixelSelectionMoveGestureActive || state.isCanvasCloneGestureActive
                 || state.isSelectedObjectMoveGestureActive || state.isDeliveryObjectMoveGestureActive
                 || state.isMovingPathAnchor || state.isPathAnchorDragCancelled || state.isDirectPathGestureResolved
                 || state.isPathSelectionGestureResolved || state.isPenPointerSequenceActive
                 || state.isPenAnchorConversionGestureActive || state.isPenAnchorConversionGestureBlocked);
    // Numbers and sizes have no empty state, so their rest value is zero.
    EXPECT_EQ(state.lastPatchPreviewUpdateTime, 0);
    EXPECT_EQ(state.lastMoveTranslation, QSizeF(0, 0));
    EXPECT_EQ(state.lastPanTranslation, QSizeF(0, 0));
    EXPECT_EQ(state.penAnchorDeletionGestureState, ImageEditorPenAnchorDeletionState::none);
    EXPECT_EQ(state.penPathContinuationGestureState, ImageEditorPenPathContinuationState::none);
    EXPECT_EQ(state.pendingCropRect, expected.pendingCropRect) << "a crop drawn by the drag outlives it";
    EXPECT_EQ(state.hoverViewPoint, expected.hoverViewPoint);
}

// A tool change is judged by the tool being entered: entering crop keeps the pending crop and
// still ends the sampler removal, while entering brush drops the crop and its handle.
TEST(GestureState, ToolAndTabChangesDropTheGesturesOfToolsNoLongerInUse)
{
    ImageEditorViewState state;
    state.pendingCropRect = QRectF(0, 0, 4, 4);
    state.activeCropHandle = ImageEditorCropHandle::top;
    state.isColorSamplerRemovalGestureActive = true;
    ImageEditorCanvasGestureResets::resetForCanvasToolChange(state, ImageEditorTool::crop);
    EXPECT_TRUE(state.pendingCropRect) << "the crop tool keeps its crop";
    EXPECT_FALSE(state.isColorSamplerRemovalGestureActive);
    ImageEditorCanvasGestureResets::resetForCanvasToolChange(state, ImageEditorTool::brush);
    EXPECT_FALSE(state.pendingCropRect || state.activeCropHandle);

    state.isPenAnchorConversionGestureActive = true;
    state.activeBrushTilt = ImageEditorStylusTilt{1, 1};
    // The change to brush has just cleared the crop, so it is set again to give the tab change
    // something to drop.
    state.pendingCropRect = QRectF(0, 0, 4, 4);
    ImageEditorCanvasGestureResets::resetForLeftSidebarTabChange(state, NiltLeftSidebarTab::components);
    // The cancelled flag is raised by the reset itself, as the test never sets it. Clearing the
    // conversion flag alone would not leave this mark behind.
    EXPECT_TRUE(state.isPathAnchorDragCancelled) << "a conversion under way is cancelled, not applied";
    EXPECT_FALSE(state.isPenAnchorConversionGestureActive || state.activeBrushTilt || state.pendingCropRect);
}

} // namespace
} // namespace nilt
