#pragma once

#include "document/styles/ImageEditorBlendMode.h"

#include <cstdint>

namespace nilt::ImageEditorHslBlendKernel {

// The hue, saturation, color and luminosity modes four pixels at a time on
// processors with AVX2 (chosen at run time), every operation the per-pixel
// formula's own in the same order, so the bytes are the same. Composites the
// leading whole groups of four source pixels over the backdrop in place and
// returns how many pixels it did: 0 for other modes or without AVX2, the
// rest being the caller's. `opacity` is already clamped to (0, 1].
int blendLeadingPixels(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count,
                       double opacity);

} // namespace nilt::ImageEditorHslBlendKernel
