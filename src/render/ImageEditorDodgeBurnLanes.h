#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "render/ImageEditorDodgeBurnRow.h"

#include <cstdint>

// The pixels of colour dodge, colour burn and vivid light over opaque
// backdrops whose sources are not all opaque, in floats: the kernel's
// helpers, which check the processor before calling and take from the
// opaque table or the formula the bytes these leave at a half.
namespace nilt::ImageEditorDodgeBurnKernel {

#if defined(__GNUC__) && defined(__x86_64__)
// Eight pixels with AVX2 and FMA, blended where their backdrop is opaque
// (the others are left as they were). The bits of the colour bytes
// (bit 4p + c for channel c of pixel p) whose value lies too near a half
// for the floats to round it as the formula does: those bytes are left at
// the floats' guess, for the caller to mend.
unsigned overOpaqueEight(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, const Row& row);
// Four pixels with SSE4.1, the same; at full opacity no byte is left.
unsigned overOpaqueFour(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, const Row& row);
#endif

} // namespace nilt::ImageEditorDodgeBurnKernel
