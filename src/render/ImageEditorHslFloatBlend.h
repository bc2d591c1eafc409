#pragma once

#include "document/styles/ImageEditorBlendMode.h"

#include <cstdint>

// The float forms of the hue, saturation, color and luminosity modes, over
// opaque backdrops only: ImageEditorHslBlendKernel's helpers, which check
// the processor before calling and blend in the formula's doubles whatever
// these leave.
namespace nilt::ImageEditorHslFloatBlend {

// Each blends whole groups from the start of the run while the group's
// backdrop is opaque and its bytes are sure to be the formula's, and returns
// how many pixels it did (a multiple of the group): it stops at the first
// group it leaves to the doubles, at `count` or short of it. `opacity` is
// already clamped to (0, 1]; `mode` is one of the four.

// Sixteen pixels on AVX-512; `nearHalf` tells whether it stopped at a group
// with a lane near a half (or a clamped straight colour), not at a
// backdrop that is not opaque.
int blendSixteens(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                  bool& nearHalf);

// Eight pixels on AVX2 with FMA.
int blendEights(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity);

// Four pixels on SSE4.1.
int blendFours(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity);

} // namespace nilt::ImageEditorHslFloatBlend
