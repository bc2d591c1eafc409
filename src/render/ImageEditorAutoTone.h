#pragma once

#include "platform/PlatformImage.h"

#include <optional>

// The four one-step tone corrections of the Image menu. Each measures the
// image's own histogram over its visible pixels (alpha above 0), on their
// straight colour, and rewrites every visible pixel premultiplied by its own
// alpha. When there is nothing to correct the input itself comes back; when
// the image has no bitmap, nothing.
namespace nilt::ImageEditorAutoTone {

[[nodiscard]] std::optional<PlatformImage> autoLevelsCorrected(const PlatformImage& image);
[[nodiscard]] std::optional<PlatformImage> autoContrastCorrected(const PlatformImage& image);
[[nodiscard]] std::optional<PlatformImage> autoColorCorrected(const PlatformImage& image);
[[nodiscard]] std::optional<PlatformImage> equalized(const PlatformImage& image);

} // namespace nilt::ImageEditorAutoTone
