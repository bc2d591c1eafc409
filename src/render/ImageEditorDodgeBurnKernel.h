#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "render/ImageEditorDodgeBurnRow.h"

#include <cstdint>

namespace nilt::ImageEditorDodgeBurnKernel {

using M = ImageEditorBlendMode;

// The modes whose blend divides by a colour: colour dodge, colour burn and
// vivid light (burn below s = 128, dodge from there). Their products are no
// whole numbers, so the separable modes' kernels do not take them; over
// opaque pairs these kernels do.
constexpr bool takes(ImageEditorBlendMode mode)
{
    return mode == M::colorDodge || mode == M::colorBurn || mode == M::vividLight;
}

#if defined(__GNUC__) && defined(__x86_64__)
// The pixels of a row in `mode` (one that takes), eight at a time with AVX2
// and FMA or four at a time with SSE4.1: the opaque pairs in floats, every other
// pixel that is not clear through `row.formula`. How many pixels it blended
// from the start of the row, a whole number of eights or fours.
int blendEight(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, const Row& row);
// With AVX-512, at full opacity or with the opaque table, sixteen at a time
// where they are opaque pairs (blendEight's the others), below full opacity
// in floats where `row.fusedWeights` are given: how many it blended, none
// without.
int blendSixteen(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, const Row& row);
int blendFour(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, const Row& row);
#endif

} // namespace nilt::ImageEditorDodgeBurnKernel
