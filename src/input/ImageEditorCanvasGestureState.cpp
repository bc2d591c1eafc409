#include "input/ImageEditorCanvasGestureState.h"

#include "editor/ImageEditorViewModel.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt {

bool isCanvasGestureActive(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state)
{
    const ImageEditorCanvasPointerCaptureState& capture = *viewModel.canvasPointerCaptureState;
    const bool isCapturingTool = capture.activeKind != ImageEditorPrimaryToolPointerCaptureKind::none
        || capture.isLayerResizing || capture.isSwiftUICanvasGestureActive || capture.isObjectMoveCandidateActive;
    return isCapturingTool || state.dragStart.has_value() || state.isTemporaryEyedropperGestureActive
        || state.isEraserHistoryGestureActive || state.colorSamplerDrag.has_value()
        || state.isColorSamplerRemovalGestureActive || state.isObjectMoveGestureActive
        || state.isPixelSelectionMoveGestureActive || state.isCanvasSelectionGestureActive
        || state.objectSelectionBoxDrag.has_value() || state.isCanvasCloneGestureActive
        || state.isSelectedObjectMoveGestureActive || state.isDeliveryObjectMoveGestureActive
        || state.activeGuideDrag.has_value() || state.activeCropHandle.has_value()
        || state.activeResizeHandle.has_value() || state.isRotatingLayer || state.isMovingTransformReferencePoint
        || state.isMovingPathAnchor || state.isPenPointerSequenceActive || state.isPenAnchorConversionGestureActive
        || state.activeShapeGradientHandle.has_value() || state.activeShapeRadialGradientHandle.has_value()
        || state.isGradientOverlayCenterDragActive || state.isGradientOverlayAxisDragActive
        || state.activeGradientOverlayStopIndex.has_value() || state.activeGradientOverlayMidpointIndex.has_value();
}

bool isCanvasInteractionInProgress(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state)
{
    return isCanvasGestureActive(viewModel, state) || state.isSpacebarPanning || state.isCanvasPanGestureActive
        || viewModel.canvasPointerCaptureState->isMiddleMousePanActive;
}

bool isPickingSampledBrushSource(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state,
                                 ImageEditorTool effectiveTool)
{
    const bool isOptionHeld = state.canvasModifierFlags.testFlag(Qt::AltModifier);
    switch (effectiveTool) {
    case ImageEditorTool::cloneStamp:
        return viewModel.colors.isSettingCloneSource.get() || isOptionHeld;
    case ImageEditorTool::healingBrush:
        if (viewModel.colors.healingBrushMode.get() == ImageEditorHealingBrushMode::spot)
            return false;
        return viewModel.colors.isSettingHealingSource.get() || isOptionHeld;
    default:
        return false;
    }
}

} // namespace nilt
