#pragma once

#include "document/ImageEditorAdjustment.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "platform/PlatformImage.h"

#include <optional>

namespace nilt {

// The one place where an adjustment changes pixels: a new image of the
// input's point size and pixel size, or nothing when the input has no bitmap
// or no bitmap can be made. Settings are read from their normalised copy;
// vibrance and exposure also look at the stored record to decide whether the
// amount drives them. The amount is clamped to −1…1, except for posterize.
[[nodiscard]] std::optional<PlatformImage> applyAdjustment(const PlatformImage& image, ImageEditorAdjustment kind,
    const ImageEditorAdjustmentSettings& settings = {}, double amount = 1);

// The level count (2…32) posterize uses for an amount; the panels show it.
int posterizeLevelCount(double amount);

// min(amount, 1) raised to at least −1.
double clampedAdjustmentAmount(double amount);

} // namespace nilt
