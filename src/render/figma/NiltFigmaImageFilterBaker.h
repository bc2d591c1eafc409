#pragma once

#include "document/figma/NiltFigmaPlanImageFilters.h"
#include "platform/PlatformImage.h"

// The seven image adjustments a Figma image fill can carry, baked into the
// fill's pixels each time the layer's content is produced.
namespace nilt::NiltFigmaImageFilterBaker {

// The image with exposure, contrast, saturation, temperature, tint, shadows
// and highlights applied to every pixel's straight colour (transparent pixels
// are skipped; alpha never changes). The image itself when every value is 0
// or it has no bitmap. The result has the input's point size.
[[nodiscard]] PlatformImage bake(const NiltFigmaPlanImageFilters& filters, const PlatformImage& image);

} // namespace nilt::NiltFigmaImageFilterBaker
