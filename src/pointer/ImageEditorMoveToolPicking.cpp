/*
 * Answers from live view model settings; auto-select is consulted only when the components tab is
 * not the selected one.
 */
#include "pointer/ImageEditorMoveToolPicking.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"

namespace nilt {

bool isMoveToolPickingEnabled(const ImageEditorViewModel& viewModel)
{
    return viewModel.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::components
           || viewModel.tool.isMoveToolAutoSelectEnabled.get();
}

} // namespace nilt
