#pragma once

#include "document/styles/ImageEditorBlendMode.h"

#include <cstdint>

namespace nilt {
struct ImageEditorOpacityWeights;
}

// The float forms of the hue, saturation, color and luminosity modes, over
// opaque backdrops only: ImageEditorHslBlendKernel's helpers, which check
// the processor before calling and blend in the formula's doubles whatever
// these leave.
namespace nilt::ImageEditorHslFloatBlend {

// The formula's doubles on `count` pixels (a multiple of 16), returning
// `count`: the kernel's own, for the lanes these leave.
using Doubles = int (*)(uint8_t* backdrop, const uint8_t* source, int count, double opacity);

// Each blends whole groups from the start of the run while the group's
// backdrop is opaque, the lanes whose floats might round otherwise than the
// formula's doubles gathered into `doubles`, and returns how many
// pixels it did (a multiple of the group): it stops at the first group whose
// backdrop is not opaque, or short of `count`. `opacity` is already clamped
// to (0, 1]; `mode` is one of the four.

// Sixteen pixels on AVX-512.
int blendSixteens(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                  Doubles doubles);

// Eight pixels on AVX2 with FMA.
int blendEights(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                Doubles doubles);

// Four pixels on SSE4.1; hue's opaque pairs below full opacity sixteen at
// a time where `weights` (normal's at `opacity`, or none) have the narrow
// form.
int blendFours(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
               Doubles doubles, const ImageEditorOpacityWeights* weights);

} // namespace nilt::ImageEditorHslFloatBlend
