#pragma once

#include "document/ImageEditorAdjustment.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "platform/PlatformImage.h"

#include <QImage>
#include <QRect>

#include <optional>

namespace nilt {

// The one place where an adjustment changes pixels: a new image of the
// input's point size and pixel size, or nothing when the input has no bitmap
// or no bitmap can be made. Settings are read from their normalised copy;
// vibrance and exposure also look at the stored record to decide whether the
// amount drives them. The amount is clamped to −1…1, except for posterize.
[[nodiscard]] std::optional<PlatformImage> applyAdjustment(const PlatformImage& image, ImageEditorAdjustment kind,
                                                           const ImageEditorAdjustmentSettings& settings = {},
                                                           double amount = 1);

// applyAdjustment's bitmap over `area` (pixels inside the image) alone, made
// from that area and what the kind reads around it (cut at the image's
// edges): the very same bytes, at a cost that follows the area. The image's
// bitmap must be a working bitmap of its point size. For the kinds whose
// output at a pixel depends on that pixel alone, and blur and sharpen, whose
// blur reads a bounded neighbourhood; nothing for a dithered gradient map
// (its grain follows the pixel's place in the image) and when rendering
// fails: the whole image is then the way.
[[nodiscard]] std::optional<QImage> adjustmentOutputInside(const PlatformImage& image, ImageEditorAdjustment kind,
                                                           const ImageEditorAdjustmentSettings& settings, double amount,
                                                           const QRect& area);

// The level count (2…32) posterize uses for an amount; the panels show it.
int posterizeLevelCount(double amount);

// min(amount, 1) raised to at least −1.
double clampedAdjustmentAmount(double amount);

} // namespace nilt
