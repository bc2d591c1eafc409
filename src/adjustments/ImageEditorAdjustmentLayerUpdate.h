#pragma once

#include "document/adjustments/ImageEditorAdjustmentSettings.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Writes an amount, a settings record or both into every selected adjustment
// layer whose pixels are not locked in its hierarchy, as one undo step, and
// reloads the adjustment controls. Posterize amounts are level counts
// (rounded, 2...32), every other amount is clamped to -1...1; an amount that
// is not a number counts as not given. Settings are normalised first. A layer
// changes only when its amount or its normalised settings would differ.
// Returns how many layers changed; 0 leaves everything as it was, with no
// status text.
int updateSelectedAdjustmentLayers(ImageEditorViewModel& viewModel, std::optional<double> amount,
                                   const std::optional<ImageEditorAdjustmentSettings>& settings);

} // namespace nilt
