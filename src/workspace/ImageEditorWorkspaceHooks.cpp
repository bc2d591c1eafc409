/*
 * Carries out key presses and change notifications by editing the window's view state and the view
 * model, often to end a gesture that is half done. The handlers that answer a key test their
 * conditions first, so that false leaves the key for someone else. The four gradient overlay
 * cancels share one routine, cancelDrag, steered by a constant that names the fields and model
 * functions of each kind of drag. The draft functions rebuild the text fields from the selected
 * layer, and the selection handler runs them as well.
 */
#include "workspace/ImageEditorWorkspaceHooks.h"

#include "canvas/ImageEditorCropOptionsEdits.h"
#include "editor/ImageEditorHistoryEntryDeletion.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "editor/paint/ImageEditorGradientOverlayEdits.h"
#include "figma/ImageEditorSelectedLayerFigmaQueries.h"
#include "canvas/crop/ImageEditorCanvasCrop.h"
#include "input/ImageEditorCanvasGestureResets.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "layers/ImageEditorLayerEditingState.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "platform/EnumNames.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "vector/ImageEditorPenPathFinishing.h"
#include "workspace/state/ImageEditorViewState.h"

#include <utility>

namespace nilt::ImageEditorWorkspaceHooks {
namespace {

// Dropping the box and ending the crop drag belong together: confirming, cancelling and changing
// to another tool all come through here.
void clearCropInteraction(ImageEditorViewState& state)
{
    state.pendingCropRect.reset();
    ImageEditorCropOptionsEdits::endCropDrag(state);
}

// Where one kind of Gradient Overlay drag keeps its start and the start of
// a cancelled one, and what cancels its edit.
struct GradientOverlayDrag {
    // Pointers to members, so one routine can work on four different pairs of fields; the state
    // they belong to is supplied at each use.
    std::optional<QPointF> ImageEditorViewState::*startLocation;
    std::optional<QPointF> ImageEditorViewState::*cancelledStartLocation;
    bool (*cancelEdit)(ImageEditorViewModel&);
    // Asked when the view's own marker says that no drag runs.
    bool (*isEditing)(const ImageEditorViewModel&);
};

constexpr GradientOverlayDrag midpointDrag{&ImageEditorViewState::gradientOverlayMidpointDragStartLocation,
                                           &ImageEditorViewState::cancelledGradientOverlayMidpointDragStartLocation,
                                           cancelGradientOverlayMidpointEdit, isEditingGradientOverlayMidpoint};
constexpr GradientOverlayDrag stopDrag{&ImageEditorViewState::gradientOverlayStopDragStartLocation,
                                       &ImageEditorViewState::cancelledGradientOverlayStopDragStartLocation,
                                       cancelGradientOverlayStopEdit, isEditingGradientOverlayStop};
constexpr GradientOverlayDrag axisDrag{&ImageEditorViewState::gradientOverlayAxisDragStartLocation,
                                       &ImageEditorViewState::cancelledGradientOverlayAxisDragStartLocation,
                                       cancelGradientOverlayAxisEdit, isEditingGradientOverlayAxis};
constexpr GradientOverlayDrag centerDrag{&ImageEditorViewState::gradientOverlayCenterDragStartLocation,
                                         &ImageEditorViewState::cancelledGradientOverlayCenterDragStartLocation,
                                         cancelGradientOverlayCenterEdit, isEditingGradientOverlayCenter};

// `wasActive`: the view's drag ran until its marker was just cleared. The
// view model's open edit counts too, so an edit the view lost track of is
// still ended.
bool cancelDrag(bool wasActive, const GradientOverlayDrag& drag, ImageEditorViewState& state,
                ImageEditorViewModel& viewModel)
{
    // Nothing is touched on this way out, so a start location remembered from an earlier cancel
    // stays as it was.
    if (!wasActive && !drag.isEditing(viewModel))
        return false;
    // The copy has to come before the reset, or the remembered start would be empty and the rest
    // of the drag could not be told apart from a new one.
    state.*drag.cancelledStartLocation = state.*drag.startLocation;
    (state.*drag.startLocation).reset();
    // The view state is already settled when the model drops its edit.
    drag.cancelEdit(viewModel);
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
    // Cleared only after the crop has read the box.
    clearCropInteraction(state);
    // The key counts as used once there was a box, whatever the crop made of it.
    return true;
}

bool cancelPendingCrop(ImageEditorViewState& state)
{
    if (!state.pendingCropRect)
        return false;
    clearCropInteraction(state);
    return true;
}

// Uses the key in two cases: a path was finished, or a pen press was under way. The second holds
// even when there was no path to finish.
bool finishPendingPenPath(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    // The tool in effect depends on the stylus as well as on the view model, so it can differ from
    // the selected tool.
    const ImageEditorTool tool = ImageEditorStylusToolOverride::effectiveTool(viewModel, state.stylusProximity);
    // An anchor being moved counts as idle here even while the pen's pointer sequence is active,
    // so this call does not mark that move as cancelled.
    const bool isIdle = state.isMovingPathAnchor || !(tool == ImageEditorTool::pen && state.isPenPointerSequenceActive);
    if (!isIdle)
        state.isPathAnchorDragCancelled = true;
    // Called before the return and kept in a local: written inside the || below, it would be
    // skipped whenever a press was under way, and the path would stay open.
    const bool finished = nilt::finishPendingPenPath(viewModel);
    return !isIdle || finished;
}

bool enterSelectedGroup(const ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    // Any of these refusals leaves the key unused: another sidebar tab, a tool other than Move, or
    // a canvas interaction still running.
    if (viewModel.workspace.selectedLeftSidebarTab.get() != NiltLeftSidebarTab::tools
        || viewModel.tool.selectedTool.get() != ImageEditorTool::move
        || isCanvasInteractionInProgress(viewModel, state))
        return false;
    return nilt::enterSelectedGroup(viewModel);
}

bool deleteSelectedHistory(const ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    // The panel must be visible and its dock expanded, so the key acts only on a list that is
    // open. Whether the entry can be deleted is asked beforehand, because the deletion's own
    // outcome is not looked at.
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
    // Shift+Ctrl+Alt comes out as Shift+Alt, and Ctrl alone as no modifier.
    return flags & (Qt::ShiftModifier | Qt::AltModifier);
}

bool cancelGradientOverlayMidpointDrag(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    // Read and cleared in one step, so the marker is already gone when the model's cancel runs.
    const bool wasActive = std::exchange(state.activeGradientOverlayMidpointIndex, std::nullopt).has_value();
    return cancelDrag(wasActive, midpointDrag, state, viewModel);
}

// Either of two signs marks a running stop drag: the active index or the start location. Both are
// read before cancelDrag, which resets the start.
bool cancelGradientOverlayStopDrag(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    // A press whose begin was refused counts as a drag as well.
    const bool wasActive = std::exchange(state.activeGradientOverlayStopIndex, std::nullopt).has_value()
                           || state.gradientOverlayStopDragStartLocation.has_value();
    if (!cancelDrag(wasActive, stopDrag, state, viewModel))
        return false;
    // These flags exist for the stop drag alone and cancelDrag does not know them, so they are
    // cleared here, and only once a drag was cancelled.
    state.gradientOverlayStopDragDuplicates = false;
    state.isGradientOverlayStopDuplicateDragBlocked = false;
    state.isGradientOverlayStopDragRemovalPreview = false;
    return true;
}

bool cancelGradientOverlayAxisDrag(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    // A plain flag marks this drag, where midpoints and stops keep an index. It is cleared while
    // the arguments are evaluated, before cancelDrag starts.
    return cancelDrag(std::exchange(state.isGradientOverlayAxisDragActive, false), axisDrag, state, viewModel);
}

bool cancelGradientOverlayCenterDrag(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    return cancelDrag(std::exchange(state.isGradientOverlayCenterDragActive, false), centerDrag, state, viewModel);
}

bool cancelGradientOverlayDrags(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    // Every one runs, whatever the others answered.
    const bool midpoint = cancelGradientOverlayMidpointDrag(state, viewModel);
    const bool stop = cancelGradientOverlayStopDrag(state, viewModel);
    const bool axis = cancelGradientOverlayAxisDrag(state, viewModel);
    const bool center = cancelGradientOverlayCenterDrag(state, viewModel);
    // The answers are joined only now, since || between the calls themselves would stop at the
    // first that cancelled.
    return midpoint || stop || axis || center;
}

bool canRunHiddenShortcut(const ImageEditorViewModel& viewModel, bool isTextInputFocused)
{
    return !isMovingLayers(viewModel) && !viewModel.isPathAnchorMoveUndoTransactionActive && !isTextInputFocused;
}

void endPenAnchorConversionGesture(ImageEditorViewState& state)
{
    // A reset, whereas a tool change calls the cancel of the same gesture.
    ImageEditorCanvasGestureResets::resetPenAnchorConversionGesture(state);
}

// Works on the view state alone: an edit open in the view model is not ended here.
void resetForToolChange(ImageEditorViewState& state, ImageEditorTool newTool)
{
    namespace Resets = ImageEditorCanvasGestureResets;
    Resets::cancelPenAnchorConversionGesture(state);
    state.penAnchorDeletionGestureState = ImageEditorPenAnchorDeletionState::none;
    if (newTool != ImageEditorTool::marquee)
        state.isMarqueeShapeMenuPresented = false;

    Resets::clearPatchGesture(state);

    // Positions and samples gathered under the old tool would otherwise still be there when the
    // new tool's first drag begins.
    state.dragStart.reset();
    state.dragEnd.reset();
    state.marqueeDragIntent.reset();
    state.primaryToolViewStart.reset();
    state.dragPoints.clear();
    state.brushStrokeSamples.clear();

    Resets::clearStrokeLatches(state);
    state.activeBrushTilt.reset();

    // Fresh objects replace both airbrush strokes, so nothing they had gathered carries over.
    state.paintAirbrushStroke = ImageEditorToneAirbrushStroke();
    state.toneAirbrushStroke = ImageEditorToneAirbrushStroke();

    // Everything above is cleared for the crop tool too; only the pending box and the crop drag
    // are spared, so this test has to stay below the other resets.
    if (newTool == ImageEditorTool::crop)
        return;
    clearCropInteraction(state);
}

void handleSelectedLayerIDsChange(ImageEditorViewState& state, ImageEditorViewModel& viewModel, const QLocale& locale)
{
    // Refilled from the new selection, so text typed for the previous layer but not committed does
    // not appear on this one.
    state.layerNameDraft = viewModel.selectedLayerName();
    refreshFigmaComponentPropertyDrafts(state, viewModel);
    refreshFigmaSizeConstraintDrafts(state, viewModel, locale);
    // The drag is ended before the point is reset, so the reset does not happen in the middle of a
    // drag. The view's two flags for it follow.
    endTransformReferencePointDrag(viewModel);
    resetTransformReferencePoint(viewModel);
    state.isMovingTransformReferencePoint = false;
    state.isTransformReferencePointDragCancelled = false;
    // These indices count handles of the layer selected before; on another layer they could name
    // an unrelated handle or none.
    state.selectedGradientOverlayStopIndex.reset();
    state.selectedGradientOverlayMidpointIndex.reset();
}

void handlePathAnchorMoveTransactionChange(ImageEditorViewState& state, bool isTransactionActive)
{
    // A transaction that closes while the view still moves an anchor was ended from outside the
    // drag, so the rest of that drag is marked as cancelled. One that opens, or closes with no
    // anchor moving, changes nothing.
    if (!isTransactionActive && state.isMovingPathAnchor)
        state.isPathAnchorDragCancelled = true;
}

void handleFilterPanelPresentationRequest(ImageEditorViewState& state) { state.isFiltersDockExpanded = true; }

void handlePropertiesRevealRequest(ImageEditorViewState& state) { state.isPropertiesDockExpanded = true; }

void refreshFigmaComponentPropertyDrafts(ImageEditorViewState& state, const ImageEditorViewModel& viewModel)
{
    // Emptied first, so property names of the previous layer do not linger. Properties of other
    // types get no draft at all.
    state.figmaComponentPropertyDrafts.clear();
    for (const auto& [name, property] : selectedLayerNiltFigmaComponentProperties(viewModel)) {
        if (property.type == u"TEXT")
            state.figmaComponentPropertyDrafts[name] = property.value;
    }
}

void refreshFigmaSizeConstraintDrafts(ImageEditorViewState& state, const ImageEditorViewModel& viewModel,
                                      const QLocale& locale)
{
    // A layer without constraints is treated like one whose fields are all unset: each draft
    // becomes empty.
    const std::optional<NiltFigmaSizeConstraints> constraints = selectedLayerNiltFigmaSizeConstraints(viewModel);
    QLocale numbers = locale;
    // A draft must read back when it is committed, and the parser there refuses group separators:
    // 1234.5 has to appear as "1234.5", not "1,234.5".
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    for (const NiltFigmaSizeConstraintField field : allCases<NiltFigmaSizeConstraintField>()) {
        const std::optional<double> value = constraints ? constraints->value(field) : std::nullopt;
        if (!value) {
            // An unset field still gets an entry, which overwrites the text left from another
            // layer.
            state.figmaSizeConstraintDrafts[field] = QString();
            continue;
        }
        // Up to two fraction digits, without trailing zeros.
        QString text = numbers.toString(*value, 'f', 2);
        const QString decimal = numbers.decimalPoint();
        // Zeros are cut only behind a decimal separator, where the loop stops, so the whole part
        // keeps its own. With a point, 120 goes from "120.00" to "120." to "120", and 12.5 from
        // "12.50" to "12.5".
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
