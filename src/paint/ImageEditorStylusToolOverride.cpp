/*
 * Decides which tool a canvas gesture gets from the sidebar tab, the selected tool and the stylus
 * end, the view model overload feeding the plain three-value rule.
 */
#include "paint/ImageEditorStylusToolOverride.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

ImageEditorTool ImageEditorStylusToolOverride::effectiveTool(ImageEditorTool tool, NiltLeftSidebarTab tab,
                                                             bool isEraserNear)
{
    if (isEraserNear && tab == NiltLeftSidebarTab::tools)
        return ImageEditorTool::eraser;
    return tool;
}

ImageEditorTool ImageEditorStylusToolOverride::effectiveTool(const ImageEditorViewModel& viewModel,
                                                             ImageEditorStylusProximity proximity)
{
    // On the components tab the tool is already move, and the tab is passed on too, so a near
    // eraser does not replace it.
    return effectiveTool(activeCanvasTool(viewModel), viewModel.workspace.selectedLeftSidebarTab.get(),
                         isEraser(proximity));
}

ImageEditorTool activeCanvasTool(const ImageEditorViewModel& viewModel)
{
    if (viewModel.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::components)
        return ImageEditorTool::move;
    return viewModel.tool.selectedTool.get();
}

} // namespace nilt
