/*
 * Answers what the canvas is busy with by combining the window's view state with the view model,
 * both read through const references. The gesture question is the base, and the interaction
 * question adds panning to it. The source picking question stands apart and takes the effective
 * tool from its caller, so that tool should be the one the press will use.
 */
#include "input/ImageEditorCanvasGestureState.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorGradientOverlayEdits.h"
#include "layers/ImageEditorLayerEditingState.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt {

// Depends on the stylus proximity held in the view state, so the answer can change while the
// selected tool stays the same.
ImageEditorTool effectiveCanvasTool(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state)
{
    return ImageEditorStylusToolOverride::effectiveTool(viewModel, state.stylusProximity);
}

bool isCanvasGestureInProgress(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state)
{
    // Every test but the last group is a field read, so this stays cheap
    // enough for every pointer move.
    if (viewModel.canvasPointerCaptureState->isCapturingPointer() || isMovingLayers(viewModel))
        return true;
    if (state.isPixelSelectionMoveGestureActive || state.isObjectMoveGestureActive
        || state.isSelectedObjectMoveGestureActive || state.isCanvasCloneGestureActive
        || state.isCanvasSelectionGestureActive || state.objectSelectionBoxDrag
        || state.isDeliveryObjectMoveGestureActive)
        return true;
    if (state.activeResizeHandle || state.isRotatingLayer || state.isMovingTransformReferencePoint
        || state.activeCropHandle || state.activeGuideDrag)
        return true;
    if (viewModel.isPathAnchorMoveUndoTransactionActive || state.isMovingPathAnchor || state.isPenPointerSequenceActive
        || state.isPenAnchorConversionGestureActive)
        return true;
    if (state.activeShapeGradientHandle || state.activeShapeRadialGradientHandle || state.activeShapeGradientStopIndex
        || state.activeShapeGradientMidpointIndex || state.activeShapeGradientTrackStopIndex
        || state.activeShapeGradientTrackMidpointIndex)
        return true;
    if (state.isGradientOverlayCenterDragActive || state.isGradientOverlayAxisDragActive
        || state.activeGradientOverlayStopIndex || state.activeGradientOverlayMidpointIndex)
        return true;
    // Gradient overlay edits are looked for in the view state above and in the view model here;
    // either is enough. These calls come late because an earlier yes skips them, but an idle
    // pointer move runs through them all.
    if (isEditingGradientOverlayCenter(viewModel) || isEditingGradientOverlayAxis(viewModel)
        || isEditingGradientOverlayStop(viewModel) || isEditingGradientOverlayMidpoint(viewModel))
        return true;
    // A removal gesture counts even when no sampler is being dragged.
    return state.colorSamplerDrag.has_value() || state.isColorSamplerRemovalGestureActive;
}

bool isCanvasInteractionInProgress(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state)
{
    // The pan flags stay out of the gesture test, so code that starts a pan can ask that one
    // without being stopped by the pan itself.
    return isCanvasGestureInProgress(viewModel, state) || state.isSpacebarPanning || state.isCanvasPanGestureActive;
}

bool isPickingSampledBrushSource(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state,
                                 ImageEditorTool effectiveTool)
{
    // Reads the canvas's last recorded keys, not the modifiers of a drag sample.
    const bool isOptionHeld = state.canvasModifierFlags.testFlag(Qt::AltModifier);
    switch (effectiveTool) {
    case ImageEditorTool::cloneStamp:
        return viewModel.colors.isSettingCloneSource.get() || isOptionHeld;
    case ImageEditorTool::healingBrush:
        // Spot mode answers no before looking at the set-source mode or Option, so neither can
        // turn a spot stroke into a pick.
        if (viewModel.colors.healingBrushMode.get() == ImageEditorHealingBrushMode::spot)
            return false;
        return viewModel.colors.isSettingHealingSource.get() || isOptionHeld;
    default:
        return false;
    }
}

} // namespace nilt
