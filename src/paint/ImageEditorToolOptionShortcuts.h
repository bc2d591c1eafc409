#pragma once

class QString;

namespace nilt {

class ImageEditorViewModel;

// The options the single keys change: the bracket keys step the brush size
// and hardness, the digit keys set the tool opacity. Each reports the tool
// options in the status line.

// The brush size plus `delta`, kept within 1...96.
void adjustBrushSize(ImageEditorViewModel& viewModel, double delta);
// The hardness plus `delta`, kept within 0...1.
void adjustBrushHardness(ImageEditorViewModel& viewModel, double delta);
// 10 % per digit, 100 % for 0.
void setOpacityFromDigitKey(ImageEditorViewModel& viewModel, int digit);
// The percentage kept within 5...100.
void setOpacityPercent(ImageEditorViewModel& viewModel, double percent);
// The status text that sums up the current tool's options.
[[nodiscard]] QString optionsPanelSummary(const ImageEditorViewModel& viewModel);

} // namespace nilt
