#pragma once

#include "editor/paint/ImageEditorSpongeMode.h"
#include "editor/paint/ImageEditorToneRange.h"

class QString;

namespace nilt {

class ImageEditorViewModel;

// The options the single keys change: the bracket keys step the brush size
// and hardness, the digit keys set the tool opacity, Option-Shift letters
// pick the tone range and sponge mode. Each reports in the status line.

// The brush size plus `delta`, kept within 1...96.
void adjustBrushSize(ImageEditorViewModel& viewModel, double delta);
// The hardness plus `delta`, kept within 0...1.
void adjustBrushHardness(ImageEditorViewModel& viewModel, double delta);
// 10 % per digit, 100 % for 0.
void setToolOpacityFromDigit(ImageEditorViewModel& viewModel, int digit);
// The percentage kept within 5...100.
void setToolOpacityPercent(ImageEditorViewModel& viewModel, double percent);
// The percentage kept within 0...100.
void setToolHardnessPercent(ImageEditorViewModel& viewModel, double percent);
// The range or mode, only while the canvas works with a tool that has it;
// false, changing nothing, otherwise.
bool applyToneRangeShortcut(ImageEditorViewModel& viewModel, ImageEditorToneRange range);
bool applySpongeModeShortcut(ImageEditorViewModel& viewModel, ImageEditorSpongeMode mode);
// The status text that sums up the current tool's options.
[[nodiscard]] QString optionsPanelSummary(const ImageEditorViewModel& viewModel);

} // namespace nilt
