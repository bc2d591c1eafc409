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
// The tools panel, the options bar or a dock panel is shown.
[[nodiscard]] bool areWorkspacePanelsVisible(const ImageEditorViewModel& viewModel);
// Tab and Shift-Tab: hide every panel around the canvas (or the dock's six)
// when any is shown, else show them all, and say which in the status line.
// The caller asks the panel-toggle gate first.
void toggleWorkspacePanels(ImageEditorViewModel& viewModel);
void toggleRightDockPanels(ImageEditorViewModel& viewModel);

} // namespace nilt
