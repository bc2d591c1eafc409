#pragma once

namespace nilt {

class ImageEditorViewModel;

// Flip, quarter turns and scaling of the pixels under the selection, on
// every selected pixel layer at once, carrying the selection along; one
// undo step and history entry when anything changed. A command that is not
// available does nothing and says nothing.
[[nodiscard]] bool canFlipSelectedPixels(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canScaleSelectedPixels(const ImageEditorViewModel& viewModel);
// Quarter turns also need every target's image spread evenly over its
// frame.
[[nodiscard]] bool canRotateSelectedPixelsQuarterTurn(const ImageEditorViewModel& viewModel);

void flipSelectedPixels(ImageEditorViewModel& viewModel, bool horizontal);
void rotateSelectedPixels(ImageEditorViewModel& viewModel, long long quarterTurns);
void scaleSelectedPixels(ImageEditorViewModel& viewModel, double factor, const char* historyKey, const char* statusKey);

void flipSelectedPixelsHorizontally(ImageEditorViewModel& viewModel);
void flipSelectedPixelsVertically(ImageEditorViewModel& viewModel);
void rotateSelectedPixelsClockwise(ImageEditorViewModel& viewModel);
void rotateSelectedPixelsCounterclockwise(ImageEditorViewModel& viewModel);
void rotateSelectedPixels180(ImageEditorViewModel& viewModel);
void scaleSelectedPixelsUp(ImageEditorViewModel& viewModel);
void scaleSelectedPixelsDown(ImageEditorViewModel& viewModel);

} // namespace nilt
