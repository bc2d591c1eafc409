#pragma once

#include "document/ImageEditorTool.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "paint/ImageEditorStylusProximity.h"

namespace nilt {

class ImageEditorViewModel;

// Which tool a canvas gesture uses. Flipping a stylus to its eraser end
// erases for as long as that end stays near, whatever tool is chosen, but
// only while the tools tab is shown: the component library keeps its own
// pointer handling.
namespace ImageEditorStylusToolOverride {

ImageEditorTool effectiveTool(ImageEditorTool tool, NiltLeftSidebarTab tab, bool isEraserNear);
// The effective tool of the view model's active canvas tool and sidebar tab.
ImageEditorTool effectiveTool(const ImageEditorViewModel& viewModel, ImageEditorStylusProximity proximity);

} // namespace ImageEditorStylusToolOverride

// The tool the canvas works with: the move tool while the left sidebar shows
// the components tab, else the selected tool.
ImageEditorTool activeCanvasTool(const ImageEditorViewModel& viewModel);

} // namespace nilt
