/*
 * Answers which areas of the editor window are visible and how wide the left sidebar is, reading
 * the current workspace and view state on each call. Nothing is cached or changed here.
 */
#include "workspace/ImageEditorRootLayoutPolicy.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt::ImageEditorRootLayoutPolicy {

bool showsOptionsBar(const ImageEditorViewModel& viewModel) { return viewModel.workspace.isOptionsBarVisible.get(); }

bool showsLeftSidebar(const ImageEditorViewModel& viewModel) { return viewModel.workspace.areToolsPanelVisible.get(); }

// The width does not depend on whether the sidebar is shown, so showsLeftSidebar has to be asked
// separately. Every tab other than tools gets the wider 220.
int leftSidebarWidth(const ImageEditorViewModel& viewModel)
{
    return viewModel.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::tools ? toolsSidebarWidth
                                                                                         : componentsSidebarWidth;
}

bool showsRightDock(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state)
{
    return isRightDockVisible(viewModel) && state.isRightDockMounted;
}

bool showsStatusBar(const ImageEditorViewModel& viewModel) { return viewModel.workspace.isStatusBarVisible.get(); }

// The request flag is only read. If it stays set while another tab is open, the menu appears again
// once the tools tab returns.
bool showsMarqueeShapeMenu(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state)
{
    return state.isMarqueeShapeMenuPresented && viewModel.workspace.areToolsPanelVisible.get()
           && viewModel.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::tools;
}

} // namespace nilt::ImageEditorRootLayoutPolicy
