#pragma once

#include <QString>

namespace nilt {

class ImageEditorViewModel;

// Fills the selected area of the selected pixel layer with the patch tool's
// own pattern, through the feathered selection, in its blend mode at the
// editor's opacity. True when the layer changed (one undo step).
bool patchSelectionWithPattern(ImageEditorViewModel& viewModel);

// The options bar's edits of the stored pattern, each published.
bool resetPatchPatternOffset(ImageEditorViewModel& viewModel);
bool setPatchPatternLinksAxisScales(ImageEditorViewModel& viewModel, bool links);
void setPatchPatternScaleX(ImageEditorViewModel& viewModel, double value);
void setPatchPatternScaleY(ImageEditorViewModel& viewModel, double value);
[[nodiscard]] bool isPatchPatternTransformIdentity(const ImageEditorViewModel& viewModel);
bool resetPatchPatternTransform(ImageEditorViewModel& viewModel);
// The pattern menu's label: kind, blend mode, repeat, scale, angle and
// opacity in percent.
[[nodiscard]] QString patchPatternSummary(const ImageEditorViewModel& viewModel);

} // namespace nilt
