#pragma once

#include <QString>

namespace nilt {

class ImageEditorViewModel;

// The patch tool's pattern settings as the options bar edits them. Each
// write replaces the pattern and publishes it; an unchanged value writes
// nothing.

// Turning linking on copies the horizontal scale into the vertical one.
void setPatchPatternLinksAxisScales(ImageEditorViewModel& viewModel, bool links);
// 0.25...4 (non-finite: 1); with linked axes the other axis follows.
void setPatchPatternScaleX(ImageEditorViewModel& viewModel, double scale);
void setPatchPatternScaleY(ImageEditorViewModel& viewModel, double scale);
void resetPatchPatternOffset(ImageEditorViewModel& viewModel);
// Both axis scales 1, no angle, no flip and no offset; the motif scale and
// the linking play no part.
[[nodiscard]] bool isPatchPatternTransformDefault(const ImageEditorViewModel& viewModel);
void resetPatchPatternTransform(ImageEditorViewModel& viewModel);
// The pattern menu's label: kind, blend mode, repeat, scale, angle and
// opacity in percent.
[[nodiscard]] QString patchPatternSummary(const ImageEditorViewModel& viewModel);

} // namespace nilt
