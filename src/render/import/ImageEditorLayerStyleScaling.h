#pragma once

#include "document/styles/ImageEditorLayerStyle.h"

namespace nilt {

// A copy of the style for an image resized by `factor`: every effect width,
// blur, spread, choke, distance, size and offset multiplied by it; colours,
// angles, opacities and the gradient overlay's scale stay.
[[nodiscard]] ImageEditorLayerStyle scaled(const ImageEditorLayerStyle& style, double factor);

} // namespace nilt
