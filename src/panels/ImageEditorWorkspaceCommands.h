#pragma once

#include "document/ImageEditorTool.h"

namespace nilt {

class ImageEditorViewModel;

// Makes `tool` the selected tool.
void selectTool(ImageEditorViewModel& viewModel, ImageEditorTool tool);
// Any of the six dock panels is shown.
[[nodiscard]] bool isRightDockVisible(const ImageEditorViewModel& viewModel);

} // namespace nilt
