#pragma once

#include "document/ImageEditorAdjustment.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "platform/PlatformImage.h"

#include <cstdint>
#include <optional>

namespace nilt {

// The step of an adjustment layer in the layer stack: the adjustment applied
// to the backdrop and let through as far as the mask's alpha (stretched over
// the backdrop) and the opacity (clamped to 0...1, NaN as 1) allow. The
// backdrop itself for an opacity of 0 (the adjustment is not run); nothing
// only when the adjustment itself fails; the backdrop when the mixing fails.
[[nodiscard]] std::optional<PlatformImage> applyAdjustmentLayer(const PlatformImage& backdrop,
                                                                ImageEditorAdjustment kind,
                                                                const ImageEditorAdjustmentSettings& settings,
                                                                const std::optional<PlatformImage>& mask, double amount,
                                                                double opacity);

// The transparency lock: the edited image with the alpha of the unedited one
// put back. Where the unedited pixel is transparent the result is clear;
// where the edit erased a pixel the unedited pixel returns; elsewhere the
// edit's straight colour at the unedited alpha. Both are drawn at the
// unedited image's point size; nothing when that size is not positive or a
// bitmap cannot be made.
[[nodiscard]] std::optional<PlatformImage> imagePreservingTransparency(const PlatformImage& edited,
                                                                       const PlatformImage& unedited);
// The same rule over one row of `width` premultiplied RGBA pixels, the
// edited row written in place.
void keepTransparencyInRow(std::uint8_t* edited, const std::uint8_t* unedited, int width);

} // namespace nilt
