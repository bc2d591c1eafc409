#pragma once

#include "document/styles/ImageEditorBlendMode.h"

#include <cstdint>

namespace nilt {
struct ImageEditorOpacityWeights;
}

namespace nilt::ImageEditorHslBlendKernel {

// The vector units the kernel can use.
enum class Lanes {
    best, // the widest the processor has
    sse41, // SSE4.1: four pixels, two doubles to a register
    four, // AVX2 with FMA
    eight, // AVX-512
};

// The hue, saturation, color and luminosity modes eight pixels at a time on
// processors with AVX-512, four with AVX2 and FMA, and four with SSE4.1
// alone, two doubles to a register (chosen at run time), every operation the
// per-pixel formula's own in the same order, so the bytes are the same; over
// opaque backdrops sixteen, eight or four at a time in floats, each lane that
// might round otherwise redone in the doubles (ImageEditorHslFloatBlend).
// Composites the leading whole groups of source pixels over the backdrop in
// place and returns how many pixels it did: 0 for other modes or where the
// processor lacks the lanes, the rest being the caller's. `opacity` is
// already clamped to (0, 1]; `weights`, normal's exact weights at it where
// the caller has them (hue below full opacity takes their narrow form with
// SSE4.1).
int blendLeadingPixels(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                       const ImageEditorOpacityWeights* weights = nullptr, Lanes lanes = Lanes::best);

} // namespace nilt::ImageEditorHslBlendKernel
