#pragma once

#include "input/ImageEditorCommandDispatchGates.h"

namespace nilt {

class ImageEditorViewModel;

// The gated handlers that need no window: the menus and the key monitor
// both call these, so one key press seen by both runs the command once.
void performSelectionFillCommand(ImageEditorViewModel& viewModel, ImageEditorSelectionFillCommandAction action);
void performTransformControlsCommand(ImageEditorViewModel& viewModel);
// Canvas Size applies the target size and anchor the view model holds;
// Image Size waits for its resampling and does nothing yet.
void performImageGeometryCommand(ImageEditorViewModel& viewModel, ImageEditorImageGeometryCommandAction action);
// Desaturate, Invert and the automatic tone and colour corrections.
void performPixelCorrectionCommand(ImageEditorViewModel& viewModel, ImageEditorPixelCorrectionCommandAction action);

} // namespace nilt
