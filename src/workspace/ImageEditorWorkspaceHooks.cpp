#include "workspace/ImageEditorWorkspaceHooks.h"

#include "components/NiltLeftSidebarTab.h"
#include "editor/ImageEditorHistoryEntryDeletion.h"
#include "editor/ImageEditorViewModel.h"
#include "figma/ImageEditorSelectedLayerFigmaQueries.h"
#include "import/ImageEditorCanvasCrop.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "layers/ImageEditorLayerEditingState.h"
#include "layers/ImageEditorLayerTransformGestures.h"
#include "layers/ImageEditorTransformTargets.h"
#include "paint/ImageEditorGradientOverlayEdits.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "platform/EnumNames.h"
#include "pointer/ImageEditorGroupEntry.h"
#include "vector/ImageEditorPenPathFinishing.h"
#include "workspace/ImageEditorViewState.h"

namespace nilt::ImageEditorWorkspaceHooks {
namespace {

void clearCropInteraction(ImageEditorViewState& state)
{
    state.pendingCropRect.reset();
    state.activeCropHandle.reset();
    state.cropInteractionStartPoint.reset();
    state.cropInteractionOriginalRect.reset();
}

// One Gradient Overlay drag of the view: whether it runs, where it began,
// and where a cancelled one began.
struct GradientOverlayDrag {
    bool isActive;
    std::optional<QPointF>& startLocation;
    std::optional<QPointF>& cancelledStartLocation;
};

bool cancelDrag(GradientOverlayDrag drag, bool (*cancelEdit)(ImageEditorViewModel&), ImageEditorViewModel& viewModel)
{
    if (!drag.isActive)
        return false;
    cancelEdit(viewModel);
    drag.cancelledStartLocation = drag.startLocation;
    drag.startLocation.reset();
    return true;
}

} // namespace

bool confirmPendingCrop(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    if (!state.pendingCropRect)
        return false;
    // The crop standardises the box and cuts it to the canvas, so a box
    // dragged backwards or partly off the canvas crops to what lies on it.
    cropCanvas(viewModel, *state.pendingCropRect);
    clearCropInteraction(state);
    return true;
}

bool cancelPendingCrop(ImageEditorViewState& state)
{
    if (!state.pendingCropRect)
        return false;
    clearCropInteraction(state);
    return true;
}

bool finishPendingPenPath(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    const ImageEditorTool tool = ImageEditorStylusToolOverride::effectiveTool(viewModel, state.stylusProximity);
    const bool isIdle =
        state.isMovingPathAnchor || !(tool == ImageEditorTool::pen && state.isPenPointerSequenceActive);
    if (!isIdle)
        state.isPathAnchorDragCancelled = true;
    const bool finished = nilt::finishPendingPenPath(viewModel);
    return !isIdle || finished;
}

bool enterSelectedGroup(const ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    if (viewModel.workspace.selectedLeftSidebarTab.get() != NiltLeftSidebarTab::tools
        || viewModel.tool.selectedTool.get() != ImageEditorTool::move
        || isCanvasInteractionInProgress(viewModel, state))
        return false;
    return nilt::enterSelectedGroup(viewModel);
}

bool deleteSelectedHistory(const ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    if (!viewModel.workspace.isHistoryPanelVisible.get() || !state.isHistoryDockExpanded
        || !canDeleteSelectedHistoryEntry(viewModel))
        return false;
    deleteSelectedHistoryEntry(viewModel);
    return true;
}

bool canBeginSpacebarPanning(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state)
{
    return !isCanvasGestureActive(viewModel, state);
}

Qt::KeyboardModifiers canvasModifierFlags(Qt::KeyboardModifiers flags)
{
    return flags & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
}

bool cancelGradientOverlayMidpointDrag(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    const bool wasActive = state.activeGradientOverlayMidpointIndex.has_value();
    state.activeGradientOverlayMidpointIndex.reset();
    return cancelDrag({wasActive, state.gradientOverlayMidpointDragStartLocation,
                       state.cancelledGradientOverlayMidpointDragStartLocation},
                      cancelGradientOverlayMidpointEdit, viewModel);
}

bool cancelGradientOverlayStopDrag(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    const bool wasActive = state.activeGradientOverlayStopIndex.has_value();
    state.activeGradientOverlayStopIndex.reset();
    if (wasActive) {
        state.gradientOverlayStopDragDuplicates = false;
        state.isGradientOverlayStopDuplicateDragBlocked = false;
        state.isGradientOverlayStopDragRemovalPreview = false;
    }
    return cancelDrag(
        {wasActive, state.gradientOverlayStopDragStartLocation, state.cancelledGradientOverlayStopDragStartLocation},
        cancelGradientOverlayStopEdit, viewModel);
}

bool cancelGradientOverlayAxisDrag(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    const bool wasActive = state.isGradientOverlayAxisDragActive;
    state.isGradientOverlayAxisDragActive = false;
    return cancelDrag(
        {wasActive, state.gradientOverlayAxisDragStartLocation, state.cancelledGradientOverlayAxisDragStartLocation},
        cancelGradientOverlayAxisEdit, viewModel);
}

bool cancelGradientOverlayCenterDrag(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    const bool wasActive = state.isGradientOverlayCenterDragActive;
    state.isGradientOverlayCenterDragActive = false;
    return cancelDrag({wasActive, state.gradientOverlayCenterDragStartLocation,
                       state.cancelledGradientOverlayCenterDragStartLocation},
                      cancelGradientOverlayCenterEdit, viewModel);
}

bool cancelGradientOverlayDrags(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    // Every one runs, whatever the others answered.
    const bool midpoint = cancelGradientOverlayMidpointDrag(state, viewModel);
    const bool stop = cancelGradientOverlayStopDrag(state, viewModel);
    const bool axis = cancelGradientOverlayAxisDrag(state, viewModel);
    const bool center = cancelGradientOverlayCenterDrag(state, viewModel);
    return midpoint || stop || axis || center;
}

bool canRunHiddenShortcut(const ImageEditorViewModel& viewModel, bool isTextInputFocused)
{
    return !isMovingLayers(viewModel) && !viewModel.isPathAnchorMoveUndoTransactionActive && !isTextInputFocused;
}

void endPenAnchorConversionGesture(ImageEditorViewState& state)
{
    state.isPenAnchorConversionGestureActive = false;
    state.penAnchorConversionAction.reset();
    state.penAnchorConversionTarget.reset();
    state.isPenAnchorConversionGestureBlocked = false;
}

void resetForToolChange(ImageEditorViewState& state, ImageEditorTool newTool)
{
    if (state.isPenAnchorConversionGestureActive) {
        state.isPathAnchorDragCancelled = true;
        endPenAnchorConversionGesture(state);
    }
    state.penAnchorDeletionGestureState = ImageEditorPenAnchorDeletionState::none;
    if (newTool != ImageEditorTool::marquee)
        state.isMarqueeShapeMenuPresented = false;

    state.patchPreviewImage.reset();
    state.patchRawDragEnd.reset();
    state.patchDragConstraintAxis.reset();
    state.isDrawingPatchSelection = false;
    state.isPatchGestureBlocked = false;
    state.lastPatchPreviewUpdateTime = 0;

    state.dragStart.reset();
    state.dragEnd.reset();
    state.marqueeDragIntent.reset();
    state.primaryToolViewStart.reset();
    state.dragPoints.clear();
    state.brushStrokeSamples.clear();

    state.isTemporaryEyedropperGestureActive = false;
    state.eyedropperGestureTarget.reset();
    state.eyedropperSamplingRing.reset();
    state.isEraserHistoryGestureActive = false;
    state.activeBrushPressure.reset();
    state.activeBrushTilt.reset();

    state.paintAirbrushStroke = ImageEditorToneAirbrushStroke();
    state.toneAirbrushStroke = ImageEditorToneAirbrushStroke();

    if (newTool == ImageEditorTool::crop)
        return;
    clearCropInteraction(state);
}

void handleSelectedLayerIDsChange(ImageEditorViewState& state, ImageEditorViewModel& viewModel, const QLocale& locale)
{
    state.layerNameDraft = viewModel.selectedLayerName();
    refreshFigmaComponentPropertyDrafts(state, viewModel);
    refreshFigmaSizeConstraintDrafts(state, viewModel, locale);
    endTransformReferencePointDrag(viewModel);
    resetTransformReferencePoint(viewModel);
    state.isMovingTransformReferencePoint = false;
    state.isTransformReferencePointDragCancelled = false;
    state.selectedGradientOverlayStopIndex.reset();
    state.selectedGradientOverlayMidpointIndex.reset();
}

void handlePathAnchorMoveTransactionChange(ImageEditorViewState& state, bool isTransactionActive)
{
    if (!isTransactionActive && state.isMovingPathAnchor)
        state.isPathAnchorDragCancelled = true;
}

void handleFilterPanelPresentationRequest(ImageEditorViewState& state)
{
    state.isFiltersDockExpanded = true;
}

void refreshFigmaComponentPropertyDrafts(ImageEditorViewState& state, const ImageEditorViewModel& viewModel)
{
    state.figmaComponentPropertyDrafts.clear();
    for (const auto& [name, property] : selectedLayerNiltFigmaComponentProperties(viewModel)) {
        if (property.type == u"TEXT")
            state.figmaComponentPropertyDrafts[name] = property.value;
    }
}

void refreshFigmaSizeConstraintDrafts(ImageEditorViewState& state, const ImageEditorViewModel& viewModel,
                                      const QLocale& locale)
{
    const std::optional<NiltFigmaSizeConstraints> constraints = selectedLayerNiltFigmaSizeConstraints(viewModel);
    QLocale numbers = locale;
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    for (const NiltFigmaSizeConstraintField field : allCases<NiltFigmaSizeConstraintField>()) {
        const std::optional<double> value = constraints ? constraints->value(field) : std::nullopt;
        if (!value) {
            state.figmaSizeConstraintDrafts[field] = QString();
            continue;
        }
        // Up to two fraction digits, without trailing zeros.
        QString text = numbers.toString(*value, 'f', 2);
        const QString decimal = numbers.decimalPoint();
        if (text.contains(decimal)) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(decimal))
                text.chop(decimal.size());
        }
        state.figmaSizeConstraintDrafts[field] = text.isEmpty() ? QString::number(*value) : text;
    }
}

} // namespace nilt::ImageEditorWorkspaceHooks
