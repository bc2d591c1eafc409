#pragma once

#include "input/ImageEditorCommandDispatchGates.h"

namespace nilt {

class ImageEditorViewModel;

// The gated commands of the Layer, Select, View and Window menus whose keys
// the window's key monitor also hears. Both call these, so a key press seen
// by both runs the command once; a pointer choice carries no key event and
// always runs.

// Moves the selected layers among the rows the layers panel lists.
void performLayerOrderCommand(ImageEditorViewModel& viewModel, ImageEditorLayerOrderCommandAction action);
void performLayerMergeCommand(ImageEditorViewModel& viewModel, ImageEditorLayerMergeCommandAction action);
// Feather, like the other modify commands, takes the options bar's amount.
void performSelectionCommand(ImageEditorViewModel& viewModel, ImageEditorSelectionCommandAction action);
void performQuickMaskToggle(ImageEditorViewModel& viewModel);
void performCanvasAidCommand(ImageEditorViewModel& viewModel, ImageEditorCanvasAidCommandAction action);
void performPanelToggle(ImageEditorViewModel& viewModel, ImageEditorPanelToggleAction action);

} // namespace nilt
