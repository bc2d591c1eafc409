/*
 * Switches the left sidebar's tab, ending the work pending on the canvas before the new tab is
 * stored.
 */
#include "panels/ImageEditorLeftSidebarCommands.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorPixelSelectionMove.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"

namespace nilt {

void selectLeftSidebarTab(ImageEditorViewModel& viewModel, NiltLeftSidebarTab tab)
{
    // Choosing the tab already shown leaves an anchor drag or pixel move under way.
    if (tab != viewModel.workspace.selectedLeftSidebarTab.get()) {
        cancelPathAnchorMove(viewModel);
        commitPixelSelectionMove(viewModel);
    }
    if (tab == NiltLeftSidebarTab::components)
        viewModel.readouts.editingSmartFilterMaskID = std::nullopt;
    viewModel.workspace.selectedLeftSidebarTab = tab;
}

} // namespace nilt
