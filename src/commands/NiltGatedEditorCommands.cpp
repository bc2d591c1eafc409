/*
 * Sends layer, selection, quick mask, canvas aid and panel commands to their operations after a
 * dispatch gate has let them through. Most functions ask through the passes helper, which pairs
 * the action with the current event's signature; the quick mask toggle has no action and asks its
 * gate itself. A refusal returns before the view model is used. The functions keep no state of
 * their own.
 */
#include "commands/NiltGatedEditorCommands.h"

#include "input/ImageEditorKeyboardShortcutEventSignature.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerMergeCommands.h"
#include "layers/ImageEditorLayerMergeDown.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "pointer/ImageEditorCanvasAidToggles.h"
#include "selection/ImageEditorQuickMask.h"
#include "selection/ImageEditorSelectionModifyCommands.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/ImageEditorWholeSelectionCommands.h"

namespace nilt {
namespace {

// The caller names the gate and the action type is deduced, so a gate that does not accept that
// action fails to compile. The signature is read at the moment of the call, so ask while the event
// is being handled; a deferred call would see whatever event is current by then.
template <typename Gate, typename Action>
bool passes(Action action)
{
    return Gate::shouldDispatch(action, ImageEditorKeyboardShortcutEventSignature::current());
}

} // namespace

void performLayerOrderCommand(ImageEditorViewModel& viewModel, ImageEditorLayerOrderCommandAction action)
{
    using Action = ImageEditorLayerOrderCommandAction;
    using Direction = ImageEditorVisibleLayerMove::Direction;
    if (!passes<ImageEditorLayerOrderCommandDispatchGate>(action))
        return;
    // The row order is read anew for every command, after the gate, so that moves follow what the
    // panel lists now. A list kept from an earlier command could be out of date once layers have
    // moved.
    const std::vector<QUuid> rows = layersPanelRowLayerIDs(viewModel);
    // Up and down share one function and differ only in direction, while top and bottom have their
    // own. All four take the same rows.
    switch (action) {
    case Action::top:
        moveSelectedLayersToTop(viewModel, rows);
        return;
    case Action::up:
        moveSelectedLayers(viewModel, rows, Direction::up);
        return;
    case Action::down:
        moveSelectedLayers(viewModel, rows, Direction::down);
        return;
    case Action::bottom:
        moveSelectedLayersToBottom(viewModel, rows);
        return;
    }
}

// Repeating a merge is not harmless. With A over B over C, one merge down joins A and B, and a
// second for the same key press would take in C as well.
void performLayerMergeCommand(ImageEditorViewModel& viewModel, ImageEditorLayerMergeCommandAction action)
{
    using Action = ImageEditorLayerMergeCommandAction;
    if (!passes<ImageEditorLayerMergeCommandDispatchGate>(action))
        return;
    switch (action) {
    case Action::mergeDown:
        mergeDown(viewModel);
        return;
    case Action::stampVisible:
        stampVisibleLayers(viewModel);
        return;
    case Action::mergeVisible:
        mergeVisibleLayers(viewModel);
        return;
    }
}

void performSelectionCommand(ImageEditorViewModel& viewModel, ImageEditorSelectionCommandAction action)
{
    using Action = ImageEditorSelectionCommandAction;
    if (!passes<ImageEditorSelectionCommandDispatchGate>(action))
        return;
    // Inverting twice would restore the first selection and feathering twice would soften it
    // twice, so both depend on the gate check above.
    switch (action) {
    case Action::selectAll:
        selectAll(viewModel);
        return;
    case Action::clear:
        clearSelection(viewModel);
        return;
    case Action::reselect:
        reselect(viewModel);
        return;
    case Action::invert:
        invertSelection(viewModel);
        return;
    case Action::feather:
        featherSelection(viewModel);
        return;
    }
}

void performQuickMaskToggle(ImageEditorViewModel& viewModel)
{
    if (ImageEditorQuickMaskCommandDispatchGate::shouldDispatch(ImageEditorKeyboardShortcutEventSignature::current()))
        toggleQuickMask(viewModel);
}

// Each action flips one aid and leaves the others to their own actions; locking guides and
// snapping to them are separate from showing them.
void performCanvasAidCommand(ImageEditorViewModel& viewModel, ImageEditorCanvasAidCommandAction action)
{
    using Action = ImageEditorCanvasAidCommandAction;
    if (!passes<ImageEditorCanvasAidCommandDispatchGate>(action))
        return;
    switch (action) {
    case Action::rulers:
        toggleRulers(viewModel);
        return;
    case Action::guides:
        toggleGuides(viewModel);
        return;
    case Action::guideSnapping:
        toggleGuideSnapping(viewModel);
        return;
    case Action::guidesLocked:
        toggleGuidesLocked(viewModel);
        return;
    case Action::grid:
        toggleGrid(viewModel);
        return;
    }
}

void performPanelToggle(ImageEditorViewModel& viewModel, ImageEditorPanelToggleAction action)
{
    if (!passes<ImageEditorPanelToggleDispatchGate>(action))
        return;
    // Whatever is not workspaceChrome lands in the else branch, so a new panel action would toggle
    // the right dock until it is given a branch of its own.
    if (action == ImageEditorPanelToggleAction::workspaceChrome)
        toggleWorkspacePanels(viewModel);
    else
        toggleRightDockPanels(viewModel);
}

} // namespace nilt
