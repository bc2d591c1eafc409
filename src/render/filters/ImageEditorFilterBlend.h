#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "platform/PlatformImage.h"

#include <optional>

namespace nilt {

// Mixes a processed image back into its base image: per pixel, by the weight
// mask alpha / 255 × opacity (no mask: full weight), in a blend mode.
// `normal` interpolates the premultiplied bytes, alpha included; `dissolve`
// replaces the pixels its position pattern picks; every other mode moves the
// base towards the mode's blend of the two straight colours, premultiplied by
// the base's alpha, so the base's alpha never changes. `opacity` is expected
// in 0...1. Nothing when an image or the mask has no bitmap or the two images
// differ in pixel size. The result has the base's point size.
std::optional<PlatformImage> blendProcessedImage(const PlatformImage& base, const PlatformImage& processed,
                                                 const std::optional<PlatformImage>& mask, ImageEditorBlendMode mode,
                                                 double opacity);

} // namespace nilt
