#pragma once

#include "document/ImageEditorAdjustment.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"

#include <QImage>

#include <optional>

namespace nilt {

// The seven colour kinds (vibrance, hue/saturation, colour balance, black &
// white, channel mixer, photo filter, selective colour) over a bitmap.
// `settings` is the normalised copy of `stored`; vibrance looks at the stored
// record to decide whether the clamped amount drives it. Nothing for any
// other kind or when no bitmap can be made.
std::optional<QImage> colorAdjusted(const QImage& bitmap, ImageEditorAdjustment kind,
                                    const ImageEditorAdjustmentSettings& stored,
                                    const ImageEditorAdjustmentSettings& settings, double clampedAmount);

} // namespace nilt
