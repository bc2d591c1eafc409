#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "render/ImageEditorOpacityFloatForms.h"

#include <cstdint>

namespace nilt::ImageEditorSoftLightDivideKernel {

// The vector units the kernel can use.
enum class Lanes {
    best, // the widest the processor has
    sse41, // SSE4.1: four pixels, two doubles to a register
    four, // AVX2 with FMA
    eight, // AVX-512
};

// The soft light and divide modes eight pixels at a time on processors with
// AVX-512, four with AVX2 and FMA, and four with SSE4.1 alone, two doubles to
// a register (chosen at run time), every operation the per-pixel formula's
// own in the same order, so the bytes are the same. Where all the pixels of a
// group are opaque on both sides, divide at full opacity takes whole-number
// quotients that round as the formula does, and elsewhere, where
// `opaqueTable` is given (the rows' table of the formula's bytes for opaque
// pairs at this opacity, see ImageEditorBlendRows::opaqueTable), their bytes
// are read from it instead. Pixels over opaque backdrops (soft light at any
// opacity, divide at full opacity or below it with the opacity's `weights`,
// ImageEditorBlendRows::modeWeights, where they have the float form of the
// lanes' steps: the rounded one with FMA, an unfused one with SSE4.1 alone)
// go through the float forms of ImageEditorSoftLightDivideFloat, whose unsure
// lanes come back to the table or the doubles; with SSE4.1 alone groups of
// opaque pairs keep the table.
// Composites the leading whole groups of source pixels over the backdrop in
// place and returns how many pixels it did: 0 for other modes or where the
// processor lacks the lanes, the rest being the caller's. `opacity` is
// already clamped to (0, 1].
int blendLeadingPixels(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                       const uint8_t* opaqueTable, const ImageEditorOpacityFloatForms* weights = nullptr,
                       Lanes lanes = Lanes::best);

} // namespace nilt::ImageEditorSoftLightDivideKernel
