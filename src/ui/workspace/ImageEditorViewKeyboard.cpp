// The root view's keyboard side: the shortcut performer, the command entry
// points the menus share with the keys, the hidden single keys, Delete and
// the arrow nudges, and giving the keys back to the editor.
#include "ui/workspace/ImageEditorView.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "app/NiltDocumentReplacementCoordinator.h"
#include "commands/NiltGatedCommands.h"
#include "commands/NiltGatedEditorCommands.h"
#include "editor/ImageEditorInputSteps.h"
#include "editor/ImageEditorStatus.h"
#include "ui/workspace/ImageEditorViewRemainingShortcuts.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "export/ImageEditorExportOperations.h"
#include "filters/ImageEditorDestructiveFilters.h"
#include "canvas/crop/ImageEditorCropGeometry.h"
#include "canvas/crop/ImageEditorCropGuideKind.h"
#include "input/ImageEditorCanvasDeletePolicies.h"
#include "input/ImageEditorCommandDispatchGates.h"
#include "input/ImageEditorHiddenShortcutButtons.h"
#include "input/ImageEditorKeyboardPolicies.h"
#include "input/ImageEditorKeyboardShortcutAction.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"
#include "layers/ImageEditorLayerEditingState.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerMergeCommands.h"
#include "layers/ImageEditorLayerMergeDown.h"
#include "layers/ImageEditorLayerNudge.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "paint/ImageEditorGradientOverlayCanvasGeometry.h"
#include "paint/ImageEditorGradientOverlayKeyboardPolicies.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "paint/ImageEditorToolOptionShortcuts.h"
#include "panels/ImageEditorInfoReadouts.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorCanvasAidToggles.h"
#include "selection/ImageEditorHistoryFill.h"
#include "selection/ImageEditorPixelSelectionMoves.h"
#include "selection/ImageEditorQuickMask.h"
#include "selection/ImageEditorSelectionFill.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "selection/ImageEditorSelectionModifyCommands.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "canvas/ImageEditorMaskPreviews.h"
#include "ui/workspace/NiltClipboardCache.h"
#include "ui/workspace/ImageEditorKeyboardShortcutMonitor.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorPathAvailability.h"
#include "vector/ImageEditorPenPathFinishing.h"
#include "workspace/ImageEditorWorkspaceHooks.h"

#include <QApplication>
#include <variant>

namespace nilt {
namespace {

namespace Hooks = ImageEditorWorkspaceHooks;
using Signature = std::optional<ImageEditorKeyboardShortcutEventSignature>;

// A text field or text view of the active window has the keys (no active
// window: none has).
bool keyboardFocusIsTextInput()
{
    const QWidget* window = QApplication::activeWindow();
    return isTextInputWidget(window ? window->focusWidget() : nullptr);
}

// The tools whose Delete removes the selected path anchor first.
bool isPathAnchorDeleteTool(ImageEditorTool tool)
{
    return tool == ImageEditorTool::pen || tool == ImageEditorTool::directSelection;
}

// The answer depends on the stylus proximity in the view state as well as on the view model, so it
// can change without a new tool being picked.
ImageEditorTool effectiveCanvasTool(const ImageEditorView& view)
{
    return ImageEditorStylusToolOverride::effectiveTool(view.viewModel(), view.state().stylusProximity);
}

// The Gradient Overlay's handles are on the canvas: the tools tab, the move
// tool, extras shown and a layer whose overlay can be edited there.
bool isGradientOverlayEditedOnCanvas(const ImageEditorView& view)
{
    const ImageEditorViewModel& viewModel = view.viewModel();
    // The && chain stops at the first failed test, so the overlay geometry, which has to be worked
    // out, is asked for last.
    return viewModel.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::tools
           && effectiveCanvasTool(view) == ImageEditorTool::move && viewModel.document.get().areExtrasVisible
           && gradientOverlayCanvasGeometry(viewModel).has_value();
}

// Runs `command` when the gate lets the key event in hand through.
template <typename Gate, typename Action, typename Command>
void gated(Action action, Command&& command)
{
    // The signature is read from the event being handled at this moment, so a gated command has to
    // be called while that event is still in hand, not from a later callback. The command runs
    // before gated() returns, or not at all.
    if (Gate::shouldDispatch(action, ImageEditorKeyboardShortcutEventSignature::current()))
        command();
}

} // namespace

// --- the shortcut performer ---------------------------------------------------

void ImageEditorView::performKeyboardShortcutAction(const ImageEditorKeyboardShortcutAction& action)
{
    using Case = ImageEditorKeyboardShortcutActionCase;
    using Disposition = ImageEditorLiveMoveShortcutPolicy::Disposition;
    ImageEditorViewModel& viewModel = *viewModel_;
    // The policy is asked before the switch, with whether layers are being moved and whether an
    // anchor move has its undo transaction open. An ignored action leaves state, document and
    // status text as they were.
    if (ImageEditorLiveMoveShortcutPolicy::disposition(action, isMovingLayers(viewModel),
                                                       viewModel.isPathAnchorMoveUndoTransactionActive)
        == Disposition::ignore)
        return;

    // Every case returns by itself, and kinds without a case end in the default. A kind newly
    // added to the enum therefore goes to performRemainingShortcutAction without a compiler
    // warning here.
    switch (action.kind) {
    // Undo and redo go through the view's own method and not straight to the view model: that
    // method asks the history gate and first deals with a pen press or an anchor move under way.
    case Case::undo:
        performHistoryCommand(HistoryCommand::undo);
        return;
    case Case::redo:
        performHistoryCommand(HistoryCommand::redo);
        return;
    // The file and zoom kinds map one to one to a command action, and their methods ask a gate of
    // their own, so no gate is asked in this switch.
    case Case::newCanvas:
        performFileCommand(ImageEditorFileCommandAction::createCanvas);
        return;
    case Case::openProject:
        performFileCommand(ImageEditorFileCommandAction::openProject);
        return;
    case Case::saveProject:
        performFileCommand(ImageEditorFileCommandAction::saveProject);
        return;
    case Case::exportDocument:
        performFileCommand(ImageEditorFileCommandAction::exportDocument);
        return;
    case Case::openFigmaLinkImport:
        performFileCommand(ImageEditorFileCommandAction::importFigmaLink);
        return;
    case Case::zoomIn:
        performZoomCommand(ImageEditorZoomCommandAction::zoomIn);
        return;
    case Case::zoomOut:
        performZoomCommand(ImageEditorZoomCommandAction::zoomOut);
        return;
    case Case::actualPixels:
        performZoomCommand(ImageEditorZoomCommandAction::actualPixels);
        return;
    case Case::fitOnScreen:
        performZoomCommand(ImageEditorZoomCommandAction::fitOnScreen);
        return;
    // This is view state, not document state, so the toggle goes through updateState and leaves
    // the view model alone.
    case Case::toggleCroppedAreaVisibility:
        updateState([](ImageEditorViewState& state) { state.showsCroppedArea = !state.showsCroppedArea; });
        return;
    case Case::swapCropOrientation:
        swapPendingCropOrientation();
        return;
    case Case::cycleCropGuide: {
        // Without a pending crop the key does nothing: the guide kind stays and no status text
        // appears.
        if (!state_.pendingCropRect)
            return;
        // The next kind is worked out once, before the update, so that the stored kind and the one
        // named in the status text are the same.
        const ImageEditorCropGuideKind kind = next(state_.cropGuideKind);
        updateState([kind](ImageEditorViewState& state) { state.cropGuideKind = kind; });
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.cropGuideChanged"),
                                              L10n::string(titleKey(kind))));
        return;
    }
    case Case::showLayersPanel:
        // Two owners are involved: the panel's visibility belongs to the workspace, the chosen tab
        // to the view state. Both are set and not toggled, so a second press leaves the layers tab
        // showing.
        viewModel.workspace.isLayersPanelVisible = true;
        updateState(
            [](ImageEditorViewState& state) { state.selectedLayerPanelTab = ImageEditorLayerPanelTab::layers; });
        return;
    case Case::showInfoSummary:
        setStatusText(viewModel, infoPanelSummary(viewModel));
        return;
    case Case::newLayer:
        performNewLayerCommand();
        return;
    case Case::duplicateSelectionOrLayer:
        performLayerDuplicateCommand();
        return;
    case Case::groupSelectedLayer:
        performGroupCommand();
        return;
    case Case::ungroupSelectedLayers:
        performUngroupCommand();
        return;
    case Case::mergeVisible:
        performLayerMergeCommand(viewModel, ImageEditorLayerMergeCommandAction::mergeVisible);
        return;
    case Case::mergeDown:
        performLayerMergeCommand(viewModel, ImageEditorLayerMergeCommandAction::mergeDown);
        return;
    case Case::stampVisible:
        performLayerMergeCommand(viewModel, ImageEditorLayerMergeCommandAction::stampVisible);
        return;
    case Case::layerTop:
        performLayerOrderCommand(viewModel, ImageEditorLayerOrderCommandAction::top);
        return;
    case Case::layerUp:
        performLayerOrderCommand(viewModel, ImageEditorLayerOrderCommandAction::up);
        return;
    case Case::layerDown:
        performLayerOrderCommand(viewModel, ImageEditorLayerOrderCommandAction::down);
        return;
    case Case::layerBottom:
        performLayerOrderCommand(viewModel, ImageEditorLayerOrderCommandAction::bottom);
        return;
    case Case::navigateLayerSelection:
        // get_if gives null when the payload holds another alternative. The action is then dropped
        // quietly, where std::get would throw.
        if (const auto* navigation = std::get_if<ImageEditorLayerSelectionNavigation>(&action.payload))
            navigateLayerSelection(viewModel, *navigation);
        return;
    case Case::toneRange:
        // As with the layer navigation, a payload of another type means that nothing is applied.
        if (const auto* range = std::get_if<ImageEditorToneRange>(&action.payload))
            applyToneRangeShortcut(viewModel, *range);
        return;
    case Case::spongeMode:
        if (const auto* mode = std::get_if<ImageEditorSpongeMode>(&action.payload))
            applySpongeModeShortcut(viewModel, *mode);
        return;
    case Case::toggleRulers:
        performCanvasAidCommand(viewModel, ImageEditorCanvasAidCommandAction::rulers);
        return;
    case Case::toggleGuides:
        performCanvasAidCommand(viewModel, ImageEditorCanvasAidCommandAction::guides);
        return;
    case Case::toggleGuideSnapping:
        performCanvasAidCommand(viewModel, ImageEditorCanvasAidCommandAction::guideSnapping);
        return;
    case Case::toggleGuidesLocked:
        performCanvasAidCommand(viewModel, ImageEditorCanvasAidCommandAction::guidesLocked);
        return;
    case Case::toggleGrid:
        performCanvasAidCommand(viewModel, ImageEditorCanvasAidCommandAction::grid);
        return;
    case Case::toggleTransformControls:
        performTransformControlsCommand(viewModel);
        return;
    case Case::toggleWorkspaceChrome:
        performPanelToggle(viewModel, ImageEditorPanelToggleAction::workspaceChrome);
        return;
    // Selection and quick mask: one request per key event.
    case Case::clearSelection:
        performSelectionCommand(viewModel, ImageEditorSelectionCommandAction::clear);
        return;
    case Case::invertSelection:
        performSelectionCommand(viewModel, ImageEditorSelectionCommandAction::invert);
        return;
    case Case::selectAll:
        performSelectionCommand(viewModel, ImageEditorSelectionCommandAction::selectAll);
        return;
    case Case::reselectSelection:
        performSelectionCommand(viewModel, ImageEditorSelectionCommandAction::reselect);
        return;
    case Case::featherSelection:
        performSelectionCommand(viewModel, ImageEditorSelectionCommandAction::feather);
        return;
    case Case::openSelectionFill:
        performSelectionFillCommand(viewModel, ImageEditorSelectionFillCommandAction::dialog);
        return;
    case Case::fillSelection:
        performSelectionFillCommand(viewModel, ImageEditorSelectionFillCommandAction::foreground);
        return;
    case Case::fillSelectionPreservingTransparency:
        performSelectionFillCommand(viewModel, ImageEditorSelectionFillCommandAction::foregroundPreservingTransparency);
        return;
    case Case::fillSelectionBackground:
        performSelectionFillCommand(viewModel, ImageEditorSelectionFillCommandAction::background);
        return;
    case Case::fillSelectionBackgroundPreservingTransparency:
        performSelectionFillCommand(viewModel, ImageEditorSelectionFillCommandAction::backgroundPreservingTransparency);
        return;
    case Case::toggleQuickMask:
        performQuickMaskToggle(viewModel);
        return;
    case Case::toggleQuickMaskGrayscalePreview:
        toggleQuickMaskGrayscalePreview(viewModel);
        return;
    case Case::toggleLayerMaskRubylith:
        ImageEditorMaskPreviews::toggleSelectedLayerMaskRubylith(viewModel);
        return;
    case Case::applyLastFilter:
        repeatLastFilter(viewModel);
        return;
    case Case::toggleRightDock:
        performPanelToggle(viewModel, ImageEditorPanelToggleAction::rightDock);
        return;
    case Case::cutSelectionClipboard:
        performClipboardCommand(ImageEditorClipboardCommandAction::cutSelection);
        return;
    case Case::copySelectionClipboard:
        performClipboardCommand(ImageEditorClipboardCommandAction::copySelection);
        return;
    case Case::copyMergedClipboard:
        performClipboardCommand(ImageEditorClipboardCommandAction::copyMerged);
        return;
    case Case::copySelectedLayersClipboard:
        performClipboardCommand(ImageEditorClipboardCommandAction::copySelectedLayers);
        return;
    case Case::pasteClipboardLayer:
        performClipboardCommand(ImageEditorClipboardCommandAction::pasteAsLayer);
        return;
    case Case::pasteClipboardInPlaceLayer:
        performClipboardCommand(ImageEditorClipboardCommandAction::pasteInPlace);
        return;
    case Case::pasteClipboardIntoSelection:
        performClipboardCommand(ImageEditorClipboardCommandAction::pasteIntoSelection);
        return;
    case Case::cutSelectionToLayer:
        performCutToLayerCommand();
        return;
    case Case::fillSelectionHistory:
        performSelectionFillCommand(viewModel, ImageEditorSelectionFillCommandAction::history);
        return;
    case Case::fillSelectionHistoryPreservingTransparency:
        performSelectionFillCommand(viewModel, ImageEditorSelectionFillCommandAction::historyPreservingTransparency);
        return;
    // Image Size and Canvas Size: the menu's key is heard here too; the gate
    // lets the pair run once.
    case Case::resizeImage:
        performImageGeometryCommand(viewModel, ImageEditorImageGeometryCommandAction::resizeImage);
        return;
    case Case::resizeCanvas:
        performImageGeometryCommand(viewModel, ImageEditorImageGeometryCommandAction::resizeCanvas);
        return;
    // The remaining actions get the whole view, not just the view model, so they can reach the
    // view state and the command methods too.
    default:
        performRemainingShortcutAction(*this, action);
        return;
    }
}

// --- command entry points --------------------------------------------------------

void ImageEditorView::performHistoryCommand(HistoryCommand command)
{
    // The gate is told the event but not whether this is undo or redo, so both directions share
    // one record of what was handled.
    if (!ImageEditorHistoryCommandDispatchGate::shouldDispatch(ImageEditorKeyboardShortcutEventSignature::current()))
        return;
    ImageEditorViewModel& viewModel = *viewModel_;
    // A pen press still under way takes the undo as "forget this press".
    if (effectiveCanvasTool() == ImageEditorTool::pen && state_.isPenPointerSequenceActive
        && !state_.isMovingPathAnchor) {
        // In this case the press is marked as cancelled and the method returns before undo or redo
        // is reached. Redo is treated the same way, since the command has not been looked at yet.
        // A press that moves an existing anchor is excluded here and handled by the next test.
        updateState([](ImageEditorViewState& state) { state.isPathAnchorDragCancelled = true; });
        return;
    }
    // Here the drag is marked as cancelled, but unlike the pen press above the command still runs
    // afterwards. The flag has to be raised first, so that the drag is already marked when the
    // undo or redo changes the path.
    if (viewModel.isPathAnchorMoveUndoTransactionActive || viewModel.hasPendingPenPathHistory())
        updateState([](ImageEditorViewState& state) { state.isPathAnchorDragCancelled = true; });
    if (command == HistoryCommand::undo)
        undoAsInputAsks(viewModel);
    else
        redoAsInputAsks(viewModel);
}

// Used by both the menus and the shortcut performer. Work that replaces the document passes
// through the replacement coordinator, while saving, exporting and the link import start directly.
void ImageEditorView::performFileCommand(ImageEditorFileCommandAction action)
{
    gated<ImageEditorFileCommandDispatchGate>(action, [this, action] {
        // The callbacks below capture this reference by reference, which binds them to the view
        // model object and not to the local name. They can run after this method has returned, as
        // long as the view model itself still exists.
        ImageEditorViewModel& viewModel = *viewModel_;
        switch (action) {
        case ImageEditorFileCommandAction::createCanvas:
            // A new canvas replaces this window's document: unsaved changes
            // are asked about before the sheet shows.
            NiltDocumentReplacementCoordinator::shared().requestReplacement(
                viewModel, [&viewModel] { viewModel.documentLevel.isNewCanvasSheetPresented = true; });
            return;
        case ImageEditorFileCommandAction::openProject:
            // The panel is handed a wrapper instead of being followed by a call: whatever step it
            // passes in is moved on to the coordinator, which decides when that step runs. Calling
            // the step directly would bypass the question about unsaved changes.
            presentOpenProjectPanel(viewModel, [&viewModel](std::function<void()> perform) {
                NiltDocumentReplacementCoordinator::shared().requestReplacement(viewModel, std::move(perform));
            });
            return;
        case ImageEditorFileCommandAction::saveProject:
            saveProject(viewModel);
            return;
        case ImageEditorFileCommandAction::importFigmaLink:
            // The field starts with the link the clipboard holds, if any.
            presentFigmaLinkImport(clipboardPasteRoute(NiltClipboardCache::shared().snapshot()).linkText,
                                   viewportCenterCanvasPoint(viewModel));
            return;
        case ImageEditorFileCommandAction::exportDocument:
            presentExportSheet(viewModel);
            return;
        }
    });
}

void ImageEditorView::performZoomCommand(ImageEditorZoomCommandAction action)
{
    // The gate is asked with the action as well as the event. The names called inside are the free
    // zoom functions that take a view model, not this method again, so one press makes one zoom
    // step.
    gated<ImageEditorZoomCommandDispatchGate>(action, [this, action] {
        ImageEditorViewModel& viewModel = *viewModel_;
        switch (action) {
        case ImageEditorZoomCommandAction::zoomIn:
            zoomIn(viewModel);
            return;
        case ImageEditorZoomCommandAction::zoomOut:
            zoomOut(viewModel);
            return;
        case ImageEditorZoomCommandAction::actualPixels:
            zoomToActualPixels(viewModel);
            return;
        case ImageEditorZoomCommandAction::fitOnScreen:
            zoomToFitOnScreen(viewModel);
            return;
        }
    });
}

// Runs one of the single-key shortcuts and tells whether the key was taken. False comes back just
// when the hook refuses it. True does not promise a change: a nudge that its own gate turns down
// still counts as taken.
bool ImageEditorView::pressHiddenShortcutButton(const ImageEditorHiddenShortcutButton& button)
{
    using Kind = ImageEditorHiddenShortcutButton::Kind;
    ImageEditorViewModel& viewModel = *viewModel_;
    // Two windows are checked because the active one need not be the one holding this view, and
    // there may be no active window at all. A text field focused in either counts as typing, so
    // that a letter meant for the field does not switch tools.
    const bool isTyping = keyboardFocusIsTextInput() || isTextInputWidget(window()->focusWidget());
    if (!Hooks::canRunHiddenShortcut(viewModel, isTyping))
        return false;
    switch (button.kind) {
    case Kind::selectTool:
        selectToolForShortcutKey(viewModel, button.key);
        break;
    case Kind::cycleTool:
        cycleToolForShortcutKey(viewModel, button.key);
        break;
    case Kind::brushSize:
        adjustBrushSize(viewModel, button.amount);
        break;
    case Kind::brushHardness:
        adjustBrushHardness(viewModel, button.amount);
        break;
    case Kind::opacityDigit:
        // The digit travels in the same amount field that carries the brush steps, hence the
        // conversion to int, which would drop a fraction.
        setToolOpacityFromDigit(viewModel, int(button.amount));
        break;
    // Both zoom keys call the free functions directly, without the gate that performZoomCommand
    // asks.
    case Kind::zoomOut:
        zoomOut(viewModel);
        break;
    case Kind::zoomIn:
        zoomIn(viewModel);
        break;
    case Kind::nudge:
        // Asks the nudge gate itself: the monitor's arrows and these are one
        // nudge per key event.
        nudgeSelection(button.offset);
        break;
    }
    return true;
}

// --- Delete -------------------------------------------------------------------------

bool ImageEditorView::deleteSelectedObject(const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature)
{
    // An event that was already handled is reported as taken but deletes nothing more. Without
    // this test one key press arriving by two routes could delete an anchor first and then the
    // layer that holds it.
    if (ImageEditorDeleteCommandDispatchGate::isRepeat(signature))
        return true;
    ImageEditorViewModel& viewModel = *viewModel_;
    // Each successful branch ends through this helper, so the event is remembered exactly when
    // something was done. The branches that return false skip it, which leaves the event open for
    // another route to try.
    const auto handled = [&signature] {
        ImageEditorDeleteCommandDispatchGate::rememberHandled(signature);
        return true;
    };

    // From here on the first step that applies ends the method, so one press does one thing. The
    // reset leaves pendingCropRect set to the canvas and does not clear it, so as long as a crop
    // is pending this line takes each new Delete and nothing below is reached. The || also keeps
    // one press from resetting the crop and cancelling an anchor move together.
    if (resetPendingCropToCanvas() || cancelPathAnchorMoveIfActive())
        return handled();
    // This updateState passes on the result of its callback: true means that a running gradient
    // drag was cancelled, which uses up the key. The selected stop is then not deleted until
    // another press.
    if (updateState([&](ImageEditorViewState& state) { return Hooks::cancelGradientOverlayDrags(state, viewModel); }))
        return handled();
    // The same test as in performHistoryCommand: Delete during a pen press drops that press and
    // leaves the path's earlier anchors alone.
    if (effectiveCanvasTool() == ImageEditorTool::pen && state_.isPenPointerSequenceActive
        && !state_.isMovingPathAnchor) {
        updateState([](ImageEditorViewState& state) { state.isPathAnchorDragCancelled = true; });
        return handled();
    }
    // A path still being drawn loses its last anchor before any selected object is considered.
    if (removeLastPendingPenAnchor(viewModel))
        return handled();
    // The steps above back out of something unfinished and may run during a layer move. Those
    // below remove things from the document, so they wait until the move is over. The key is
    // reported as not taken.
    if (isMovingLayers(viewModel))
        return false;
    // Tried in this order, with the first success ending the chain. Gradient handles come before
    // anchors and layers because they sit on a selected layer: deleting the layer first would take
    // the whole gradient with it.
    if (deleteSelectedGradientOverlayStop() || deleteSelectedGradientOverlayMidpoint()
        || deleteSelectedShapeGradientStop())
        return handled();
    // Both tests are needed: with another tool in effect, an anchor that is still selected does
    // not catch the key, and Delete goes on to the objects, pixels or layers below.
    if (isPathAnchorDeleteTool(effectiveCanvasTool()) && canDeleteSelectedPathAnchor(viewModel)) {
        deleteSelectedPathAnchor(viewModel);
        return handled();
    }
    // The nilt:: prefix names the free function even if the class has a member of the same name,
    // which would otherwise hide it.
    if (deleteSelectedDeliveryObject(viewModel) || nilt::deleteSelectedCanvasObject(viewModel))
        return handled();
    if (viewModel.document.get().selection.has_value()) {
        // A selection decides alone: its pixels or nothing, never the layers.
        if (!canClearSelectionPixels(viewModel))
            return false;
        // Pixels come before layers: with a selection drawn on a selected layer, Delete clears the
        // pixels inside the selection and the layer itself stays.
        clearSelectionPixels(viewModel);
        return handled();
    }
    // The second call's own result decides. If the layers were deletable but none was deleted, the
    // key falls through as not taken and the event is not remembered.
    if (canDeleteSelectedLayers(viewModel) && deleteSelectedLayers(viewModel))
        return handled();
    return false;
}

// Widens the pending crop back to the whole canvas without leaving the crop. It returns true
// whenever a crop is pending, even if the rectangle already covers the canvas.
bool ImageEditorView::resetPendingCropToCanvas()
{
    if (!state_.pendingCropRect)
        return false;
    const QRectF canvas = ImageEditorCropGeometry::canvasBounds(viewModel_->document.get().canvasSize);
    // The handle and the start data of a drag describe the old rectangle. They are cleared in the
    // same update, so that a drag still under way cannot carry on from a rectangle that has been
    // replaced.
    updateState([&canvas](ImageEditorViewState& state) {
        state.pendingCropRect = canvas;
        state.activeCropHandle.reset();
        state.cropInteractionStartPoint.reset();
        state.cropInteractionOriginalRect.reset();
    });
    return true;
}

// Shared by Delete and the arrow keys, which both treat true as "the key is used up". Either sign
// of a move is enough: the view's own flag or the open undo transaction in the view model.
bool ImageEditorView::cancelPathAnchorMoveIfActive()
{
    if (!state_.isMovingPathAnchor && !viewModel_->isPathAnchorMoveUndoTransactionActive)
        return false;
    // The view state is marked first, then the view model is told to cancel. Both are needed,
    // because cancelPathAnchorMove gets just the view model while the flag lives in the view
    // state.
    updateState([](ImageEditorViewState& state) { state.isPathAnchorDragCancelled = true; });
    cancelPathAnchorMove(*viewModel_);
    return true;
}

// Answers for the Edit menu whether Delete has an object to work on, without changing anything. It
// gathers the same conditions that deleteSelectedObject tests, so a new kind of deletable object
// has to be added in both places. The crop reset and the cancelling of drags are not among the
// inputs.
bool ImageEditorView::canDeleteSelectedObject() const
{
    const ImageEditorViewModel& viewModel = *viewModel_;
    ImageEditorEditMenuDeleteAvailabilityPolicy::Inputs inputs;
    // The same pair of tests as in deleteSelectedObject: the tool in effect and an anchor that can
    // be deleted.
    inputs.pathAnchorDeletable =
        isPathAnchorDeleteTool(effectiveCanvasTool()) && canDeleteSelectedPathAnchor(viewModel);
    // One context stands for both the gradient overlay's stop and its midpoint, which
    // deleteSelectedObject tries one after the other.
    inputs.ownedContext = gradientOverlayDeleteContext();
    inputs.shapeStopDeletable = canDeleteSelectedShapeGradientStop();
    inputs.sliceOrHotspotDeletable = hasSelectedDeliveryObject(viewModel);
    inputs.componentObjectDeletable = canDeleteSelectedCanvasObject(viewModel);
    // The three facts are joined into one action, so that the policy can weigh the selection
    // against the layers. deleteSelectedObject makes that choice too: with a selection present,
    // deletable layers do not count.
    inputs.documentAction = ImageEditorContextualDocumentDeletePolicy::action(
        viewModel.document.get().selection.has_value(), canClearSelectionPixels(viewModel),
        canDeleteSelectedLayers(viewModel));
    return ImageEditorEditMenuDeleteAvailabilityPolicy::isAvailable(inputs);
}

// --- arrows, Tab, Home and End --------------------------------------------------

void ImageEditorView::nudgeSelection(QSizeF offset)
{
    const double dx = offset.width();
    const double dy = offset.height();
    // The gate gets the offset along with the event and is asked before anything else. A refused
    // nudge therefore does not cancel a drag either.
    if (!ImageEditorNudgeCommandDispatchGate::shouldDispatch(ImageEditorKeyboardShortcutEventSignature::current(), dx,
                                                             dy))
        return;
    // An arrow pressed during an anchor move or a gradient drag just ends it. The nudge itself is
    // not carried out, so the object goes back without an extra step.
    if (cancelPathAnchorMoveIfActive())
        return;
    if (updateState(
            [this](ImageEditorViewState& state) { return Hooks::cancelGradientOverlayDrags(state, *viewModel_); }))
        return;
    // True also comes back when the selected handle could not move, which keeps the arrow from
    // reaching the layer beneath it.
    if (moveSelectedGradientOverlayHandle(dx, dy))
        return;
    // Pixels that can be moved go before the selection outline, which is tried further down. In
    // the other order the outline would slide away from the pixels it encloses.
    if (canMoveSelectedPixels(*viewModel_)) {
        nudgeSelectedPixels(*viewModel_, offset);
        return;
    }
    if (nudgeSelectedDeliveryObject(*viewModel_, dx, dy))
        return;
    // A selection takes the nudge itself, except with the move tool, whose
    // nudge moves what lies under it.
    if (viewModel_->document.get().selection && effectiveCanvasTool() != ImageEditorTool::move) {
        // This moves the selection itself. With the move tool the test above fails and the key
        // goes on, in the end to the selected layers.
        moveSelection(*viewModel_, dx, dy);
        return;
    }
    // The path tools nudge the selected anchor of the one selected path.
    const ImageEditorTool tool = viewModel_->tool.selectedTool.get();
    // All three conditions must hold. With the pen tool and a single path but no selected anchor,
    // for example, the test fails and the arrow nudges the selected layers instead.
    if ((tool == ImageEditorTool::pen || tool == ImageEditorTool::directSelection) && singlePathLayerIndex(*viewModel_)
        && selectedPathAnchor(*viewModel_)) {
        nudgeSelectedPathAnchor(*viewModel_, dx, dy);
        return;
    }
    // The last resort, reached when nothing more specific has taken the key.
    nudgeSelectedLayersMappingMasksLater(*viewModel_, dx, dy);
}

// Moves the pending crop by the offset and tells whether there was one to move. Unlike
// nudgeSelection it asks no gate, so each call moves the rectangle again.
bool ImageEditorView::nudgePendingCrop(QSizeF offset)
{
    if (!state_.pendingCropRect)
        return false;
    // The nudge is computed as a drag of the move handle over the distance of the offset, so the
    // keyboard follows the same geometry rules as the pointer. The canvas size and the minimum
    // side are passed for that reason.
    const QRectF moved = ImageEditorCropGeometry::draggedRect(
        ImageEditorCropHandle::move, false, *state_.pendingCropRect, offset, viewModel_->document.get().canvasSize,
        ImageEditorCropGeometry::defaultDragMinimumSide);
    updateState([&moved](ImageEditorViewState& state) { state.pendingCropRect = moved; });
    return true;
}

// Steps through the gradient overlay's stops and midpoints, forward or backward. False leaves the
// key to others: the handles are not on the canvas, or the policy has no next one to offer.
bool ImageEditorView::selectNextCanvasHandle(bool backward)
{
    // A running handle drag ends first and takes the key.
    if (updateState(
            [this](ImageEditorViewState& state) { return Hooks::cancelGradientOverlayDrags(state, *viewModel_); }))
        return true;
    if (!isGradientOverlayEditedOnCanvas(*this))
        return false;
    using Selection = ImageEditorGradientOverlayCanvasHandleSelection;
    // The two optional indices are folded into one value for the policy. A stop wins if both were
    // set, and with neither set the value stays empty, so the policy picks where to begin.
    std::optional<Selection> current;
    if (state_.selectedGradientOverlayStopIndex)
        current = Selection{Selection::Kind::stop, *state_.selectedGradientOverlayStopIndex};
    else if (state_.selectedGradientOverlayMidpointIndex)
        current = Selection{Selection::Kind::midpoint, *state_.selectedGradientOverlayMidpointIndex};
    const std::optional<Selection> next = ImageEditorGradientOverlayCanvasHandleSelectionPolicy::next(
        current, activeGradientOverlayStopCount(*viewModel_), gradientOverlayCanvasReverse(*viewModel_), backward);
    // The current selection is left alone here, so running out of handles does not deselect the
    // last one.
    if (!next)
        return false;
    // Both indices are written in one update, one set and the other emptied, so that at most one
    // handle is selected. If the next handle is midpoint 1, the stop index becomes empty and the
    // midpoint index 1.
    updateState([&next](ImageEditorViewState& state) {
        const bool isStop = next->kind == Selection::Kind::stop;
        state.selectedGradientOverlayStopIndex = isStop ? std::optional<int>(next->index) : std::nullopt;
        state.selectedGradientOverlayMidpointIndex = isStop ? std::nullopt : std::optional<int>(next->index);
    });
    return true;
}

// Home and End use the path of the arrows with a large horizontal offset: a fraction of 1 becomes
// dx = 100 and dy = 0. A running gradient drag is ended first and takes the key. With no handle
// selected the result is false.
bool ImageEditorView::moveSelectedCanvasHandleToBoundary(double fraction)
{
    if (updateState(
            [this](ImageEditorViewState& state) { return Hooks::cancelGradientOverlayDrags(state, *viewModel_); }))
        return true;
    return moveSelectedGradientOverlayHandle(fraction * 100, 0);
}

bool ImageEditorView::moveSelectedGradientOverlayHandle(double dx, double dy)
{
    // A selected handle takes the key, even when it cannot move: an end
    // stop stays, and an up or down arrow only keeps the layer still.
    // The context is of the selected stop, else of the selected midpoint,
    // each only while it is one of the handles on the canvas.
    if (gradientOverlayDeleteContext() == ImageEditorDeleteMenuOwnedContext::absent)
        return false;
    // The offset is turned into a change along the gradient. An offset that gives no nudge returns
    // true below, so the key is still used up.
    const auto action = ImageEditorGradientOverlayStopKeyboardAction::forArrowOffset(dx, dy);
    if (!action.isNudge)
        return true;
    // The stop is looked at before the midpoint, the same order in which the delete context is
    // decided, so both speak of the same handle.
    if (const std::optional<int> stop = state_.selectedGradientOverlayStopIndex)
        nudgeGradientOverlayStop(*viewModel_, *stop, action.delta);
    else if (const std::optional<int> midpoint = state_.selectedGradientOverlayMidpointIndex)
        nudgeGradientOverlayMidpoint(*viewModel_, *midpoint, action.delta);
    return true;
}

// Without a pending crop this does nothing and gives no sign of it to the caller.
void ImageEditorView::swapPendingCropOrientation()
{
    if (!state_.pendingCropRect)
        return;
    const QRectF swapped = ImageEditorCropGeometry::rectWithSwappedOrientation(*state_.pendingCropRect,
                                                                               viewModel_->document.get().canvasSize);
    // As in resetPendingCropToCanvas, the drag data goes together with the old rectangle.
    // Otherwise the next pointer move could bring back the orientation from before the swap.
    updateState([&swapped](ImageEditorViewState& state) {
        state.pendingCropRect = swapped;
        state.activeCropHandle.reset();
        state.cropInteractionStartPoint.reset();
        state.cropInteractionOriginalRect.reset();
    });
}

// --- keyboard focus ------------------------------------------------------------------

void ImageEditorView::restoreEditorKeyboardFocus(std::optional<bool> hasSelectedLayers)
{
    // Qt has no active window while the application is in the background. This view's own window
    // then stands in, so the focus is already right when the user returns.
    QWidget* keyWindow = QApplication::activeWindow();
    if (!keyWindow)
        keyWindow = window();
    // A value given by the caller wins over the document's selection. The document is read in
    // either case, because value_or evaluates its argument first.
    const bool layersSelected = hasSelectedLayers.value_or(!viewModel_->document.get().selectedLayerIDs.empty());
    // Focus is left where it is when no layer is selected, and while the canvas text editor, an
    // inline layer name or a Figma size field is being edited. Taking it then would cut off the
    // typing.
    if (!keyWindow || !layersSelected || state_.isCanvasTextEditorFocused || state_.focusedInlineLayerNameID
        || state_.focusedFigmaSizeConstraintField)
        return;
    // The editor view is the window's key responder: with it focused the
    // key monitor's keys are no text field's.
    if (keyWindow == window())
        setFocus(Qt::OtherFocusReason);
}

} // namespace nilt
