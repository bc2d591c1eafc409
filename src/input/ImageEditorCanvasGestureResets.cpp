/*
 * Puts groups of canvas gesture fields in the view state back to rest, at the start of a pointer
 * sequence, at its release or cancel, and on a tool or sidebar tab change. The small clearing
 * functions are building blocks of the larger resets, so a field added to one of them is also
 * reset by its callers. The larger resets cover different sets of fields, and none of them
 * replaces all the others.
 */
#include "input/ImageEditorCanvasGestureResets.h"

#include "workspace/state/ImageEditorViewState.h"

namespace nilt::ImageEditorCanvasGestureResets {

// Leaves `isPathAnchorDragCancelled` alone, which lets the cancel below set that mark and still
// share this reset.
void resetPenAnchorConversionGesture(ImageEditorViewState& state)
{
    state.isPenAnchorConversionGestureActive = false;
    state.penAnchorConversionAction.reset();
    state.penAnchorConversionTarget.reset();
    state.isPenAnchorConversionGestureBlocked = false;
}

bool beginPointerSequence(ImageEditorViewState& state, bool isPen, bool clearsPathAnchorCancel)
{
    // Tests the same fields that are written below. A field reset there but left out here would
    // stay latched whenever it was the only one set. A differing pen flag alone counts as a
    // change, for example a pen press after a brush stroke.
    const bool atRest = !state.objectSelectionBoxDrag && state.isPenPointerSequenceActive == isPen
                        && !state.isDirectPathGestureResolved && !state.isPathSelectionGestureResolved
                        && !state.pendingPenCreationAction && !state.isPenAnchorConversionGestureActive
                        && !state.penAnchorConversionAction && !state.penAnchorConversionTarget
                        && !state.isPenAnchorConversionGestureBlocked
                        && state.penAnchorDeletionGestureState == ImageEditorPenAnchorDeletionState::none
                        && state.penPathContinuationGestureState == ImageEditorPenPathContinuationState::none
                        && !(clearsPathAnchorCancel && (state.isPathAnchorDragCancelled || state.isMovingPathAnchor));
    if (atRest)
        return false;
    state.objectSelectionBoxDrag.reset();
    state.isPenPointerSequenceActive = isPen;
    state.isDirectPathGestureResolved = false;
    state.isPathSelectionGestureResolved = false;
    state.pendingPenCreationAction.reset();
    resetPenAnchorConversionGesture(state);
    state.penAnchorDeletionGestureState = ImageEditorPenAnchorDeletionState::none;
    state.penPathContinuationGestureState = ImageEditorPenPathContinuationState::none;
    // Without `clearsPathAnchorCancel` both marks survive, and the test above leaves them out of
    // its answer too.
    if (clearsPathAnchorCancel) {
        state.isPathAnchorDragCancelled = false;
        state.isMovingPathAnchor = false;
    }
    return true;
}

void cancelPenAnchorConversionGesture(ImageEditorViewState& state)
{
    // Without this guard, a sidebar tab change with no conversion running would mark a path anchor
    // drag as cancelled.
    if (!state.isPenAnchorConversionGestureActive)
        return;
    // Outlives the reset on the next line. It stays set until a pointer sequence begins with
    // `clearsPathAnchorCancel` or the common reset runs.
    state.isPathAnchorDragCancelled = true;
    resetPenAnchorConversionGesture(state);
}

void clearPatchGesture(ImageEditorViewState& state)
{
    state.patchPreviewImage.reset();
    state.patchRawDragEnd.reset();
    state.patchDragConstraintAxis.reset();
    state.isDrawingPatchSelection = false;
    state.isPatchGestureBlocked = false;
    // Goes back to zero together with the image, so no time of an earlier drag is left beside an
    // empty preview.
    state.lastPatchPreviewUpdateTime = 0;
}

void clearStrokeLatches(ImageEditorViewState& state)
{
    state.isTemporaryEyedropperGestureActive = false;
    state.eyedropperGestureTarget.reset();
    state.eyedropperSamplingRing.reset();
    state.isEraserHistoryGestureActive = false;
    state.activeBrushPressure.reset();
}

void clearColorSamplerDrag(ImageEditorViewState& state)
{
    state.colorSamplerDrag.reset();
    state.pendingColorSamplerRemovalID.reset();
    state.isColorSamplerRemovalGestureActive = false;
}

// Not part of the common reset, which is how a pending crop outlives the drag that drew it; only a
// tool or tab change gets here.
void clearCropInteraction(ImageEditorViewState& state)
{
    state.pendingCropRect.reset();
    state.activeCropHandle.reset();
    state.cropInteractionStartPoint.reset();
    state.cropInteractionOriginalRect.reset();
}

// Run it after the commit: the points, samples and drag ends gathered by the gesture are gone
// afterwards. It writes every field without testing first and reports no change.
void applyCommonReset(ImageEditorViewState& state)
{
    state.dragPoints.clear();
    state.brushStrokeSamples.clear();
    clearStrokeLatches(state);
    state.paintAirbrushStroke.reset();
    state.toneAirbrushStroke.reset();
    state.dragStart.reset();
    state.dragEnd.reset();
    clearPatchGesture(state);
    state.lastPanTranslation = QSizeF(0, 0);
    // Drag translations count from the press. Where a step is the new total minus the last one, 30
    // left over from an earlier drag would turn a first move of 5 into a step of -25.
    state.lastMoveTranslation = QSizeF(0, 0);
    state.objectMoveAxisLock.reset();
    state.isObjectMoveGestureActive = false;
    state.isPixelSelectionMoveGestureActive = false;
    state.isCanvasCloneGestureActive = false;
    state.isSelectedObjectMoveGestureActive = false;
    state.isDeliveryObjectMoveGestureActive = false;
    state.deliveryDrag.reset();
    clearColorSamplerDrag(state);
    state.isMovingPathAnchor = false;
    // Cleared directly, not through the cancel function, so a conversion still active here ends
    // without leaving a cancelled mark.
    state.isPathAnchorDragCancelled = false;
    state.isDirectPathGestureResolved = false;
    state.isPathSelectionGestureResolved = false;
    state.isPenPointerSequenceActive = false;
    state.pendingPenCreationAction.reset();
    resetPenAnchorConversionGesture(state);
    state.penAnchorDeletionGestureState = ImageEditorPenAnchorDeletionState::none;
    state.penPathContinuationGestureState = ImageEditorPenPathContinuationState::none;
    state.activeResizeHandle.reset();
}

// Neither a subset nor a superset of the common reset: tilt and `primaryToolViewStart` are cleared
// here and not there, while `dragPoints` and the tone airbrush stroke are left to that one.
void applyPrimaryPointerRelease(ImageEditorViewState& state)
{
    state.brushStrokeSamples.clear();
    state.isEraserHistoryGestureActive = false;
    state.paintAirbrushStroke.reset();
    state.activeBrushPressure.reset();
    state.activeBrushTilt.reset();
    state.dragStart.reset();
    state.dragEnd.reset();
    state.primaryToolViewStart.reset();
}

void resetForCanvasToolChange(ImageEditorViewState& state, ImageEditorTool newTool)
{
    // The two tests are independent, so changing to crop still drops a sampler drag, and changing
    // to a brush drops both.
    if (newTool != ImageEditorTool::crop)
        clearCropInteraction(state);
    if (newTool != ImageEditorTool::colorSampler)
        clearColorSamplerDrag(state);
}

void resetForLeftSidebarTabChange(ImageEditorViewState& state, NiltLeftSidebarTab newTab)
{
    state.activeBrushPressure.reset();
    state.activeBrushTilt.reset();
    cancelPenAnchorConversionGesture(state);
    if (newTab == NiltLeftSidebarTab::components) {
        clearCropInteraction(state);
        clearColorSamplerDrag(state);
    }
}

} // namespace nilt::ImageEditorCanvasGestureResets
