#pragma once

#include "document/ImageEditorTool.h"

#include <QStringView>

namespace nilt {

class ImageEditorViewModel;

// Makes `tool` the selected tool.
void selectTool(ImageEditorViewModel& viewModel, ImageEditorTool tool);
// The tool letters: the first tool of the key's group; Shift steps to the
// group's next tool after the selected one (the first when the selected
// tool is not in the group). A key of no group does nothing.
void selectToolForShortcutKey(ImageEditorViewModel& viewModel, QStringView key);
void cycleToolForShortcutKey(ImageEditorViewModel& viewModel, QStringView key);
// Any of the six dock panels is shown.
[[nodiscard]] bool isRightDockVisible(const ImageEditorViewModel& viewModel);

} // namespace nilt
