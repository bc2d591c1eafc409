/*
 * Switches tools, by command or by shortcut key, and shows or hides the workspace panels as
 * groups. Every tool change here goes through one function that ends pending work before the new
 * tool is stored. The group toggles first ask whether anything in the group is visible, then set
 * all its flags to the same value. The input mode at the end is derived from the sidebar tab and
 * the tool, and is not stored.
 */
#include "panels/ImageEditorWorkspaceCommands.h"

#include "document/ImageEditorToolShortcutGroup.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/layers/ImageEditorSelectedComponentBounds.h"
#include "editor/selection/ImageEditorPixelSelectionMove.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "editor/work/ImageEditorReleasedWorkLanding.h"
#include "panels/NiltWorkspaceInputMode.h"
#include "platform/L10n.h"

namespace nilt {

void selectTool(ImageEditorViewModel& viewModel, ImageEditorTool tool)
{
    // The outgoing tool's pending work ends before the switch: an anchor
    // drag is rolled back, a move of selected pixels is kept. The root
    // view's tool-change handler drops the view's own gesture state.
    if (tool != viewModel.tool.selectedTool.get()) {
        // A released move's or turn's pixels (a run of nudges too) land with
        // the tool that made them.
        finishLayerTurnBeingMade(viewModel);
        cancelPathAnchorMove(viewModel);
        commitPixelSelectionMove(viewModel);
    }
    // A smart filter mask is painted only with the brushes.
    if (tool != ImageEditorTool::brush && tool != ImageEditorTool::pencil && tool != ImageEditorTool::eraser)
        viewModel.readouts.editingSmartFilterMaskID = std::nullopt;
    // Stored only now, so the finishing steps above still ran with the outgoing tool selected.
    // Choosing the current tool again skips those steps but still refreshes the status.
    viewModel.tool.selectedTool = tool;
    // The pen's own message appears only while no anchors are pending; returning to a path already
    // begun gives the ordinary ready status.
    if (tool == ImageEditorTool::pen && viewModel.readouts.pendingPenPathAnchors.get().empty())
        setStatus(viewModel, "imageEditor.status.penReady");
    else
        viewModel.resetStatusToReady();
}

void selectToolForShortcutKey(ImageEditorViewModel& viewModel, QStringView key)
{
    // Picks the group's first tool whichever one is current. A key without a group does nothing,
    // and a group must hold at least one tool.
    if (const auto group = ImageEditorToolShortcutGroup::group(key))
        selectTool(viewModel, group->tools.front());
}

void cycleToolForShortcutKey(ImageEditorViewModel& viewModel, QStringView key)
{
    // Here the result depends on the current tool, so repeated presses can step through the group.
    if (const auto group = ImageEditorToolShortcutGroup::group(key))
        selectTool(viewModel, group->toolAfter(viewModel.tool.selectedTool.get()));
}

bool isRightDockVisible(const ImageEditorViewModel& viewModel)
{
    const auto& workspace = viewModel.workspace;
    // One visible panel is enough to count the dock as visible.
    return workspace.isNavigatorPanelVisible || workspace.isHistoryPanelVisible || workspace.isLayersPanelVisible
           || workspace.isPropertiesPanelVisible || workspace.isHotspotsPanelVisible || workspace.isSlicesPanelVisible;
}

bool areWorkspacePanelsVisible(const ImageEditorViewModel& viewModel)
{
    // The status bar is not counted, and the group toggle leaves it alone.
    return viewModel.workspace.areToolsPanelVisible || viewModel.workspace.isOptionsBarVisible
           || isRightDockVisible(viewModel);
}

namespace {

void setRightDockPanelsVisible(ImageEditorViewModel& viewModel, bool visible)
{
    // These must be the same six flags that isRightDockVisible reads. If one were left out here,
    // hiding could leave the dock counted as visible, and the next toggle would hide again instead
    // of showing.
    auto& workspace = viewModel.workspace;
    workspace.isNavigatorPanelVisible = visible;
    workspace.isHistoryPanelVisible = visible;
    workspace.isLayersPanelVisible = visible;
    workspace.isPropertiesPanelVisible = visible;
    workspace.isHotspotsPanelVisible = visible;
    workspace.isSlicesPanelVisible = visible;
}

} // namespace

void toggleWorkspacePanels(ImageEditorViewModel& viewModel)
{
    // Decided before any flag is written. With only the history panel open, the first call hides
    // it and the second shows everything, hotspots and slices included; the earlier mix is not
    // remembered.
    const bool show = !areWorkspacePanelsVisible(viewModel);
    viewModel.workspace.areToolsPanelVisible = show;
    viewModel.workspace.isOptionsBarVisible = show;
    setRightDockPanelsVisible(viewModel, show);
    setStatus(viewModel, show ? "imageEditor.status.workspacePanelsShown" : "imageEditor.status.workspacePanelsHidden");
}

void toggleRightDockPanels(ImageEditorViewModel& viewModel)
{
    const bool show = !isRightDockVisible(viewModel);
    setRightDockPanelsVisible(viewModel, show);
    setStatus(viewModel, show ? "imageEditor.status.rightDockPanelsShown" : "imageEditor.status.rightDockPanelsHidden");
}

NiltWorkspaceInputMode workspaceInputMode(const ImageEditorViewModel& viewModel)
{
    // The component kind is filled in only while the components tab is shown; the selected tool is
    // passed along in both cases.
    if (viewModel.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::components)
        return {NiltWorkspaceInputMode::Case::componentLibrary, viewModel.tool.selectedTool.get(),
                selectedComponentKind(viewModel)};
    return {NiltWorkspaceInputMode::Case::tool, viewModel.tool.selectedTool.get(), std::nullopt};
}

} // namespace nilt
