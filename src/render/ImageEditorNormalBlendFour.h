#pragma once

#include "render/ImageEditorStackStart.h"
#include "render/RowsBelow.h"

#include <cstdint>
#include <span>

// Normal's loops at full opacity four pixels at a time on processors with
// SSE4.1 and without AVX2: the bytes of ImageEditorNormalBlendKernel's
// blendRow and copyOverClear, every pixel of the row included (the last few
// of a row through a group whose other lanes are clear, so a piece of a row
// that ends anywhere pays no pixel one at a time).
namespace nilt::ImageEditorNormalBlendFour {

// Whether this processor runs these loops.
bool available();

// blendRow at opacity 1; `ontoValid` as blendRowOntoValid.
void blendAtFullOpacity(uint8_t* backdrop, const uint8_t* source, int count, bool ontoValid, RowsBelow below = {});

void copyOverClear(uint8_t* backdrop, const uint8_t* source, int count);

// ImageEditorNormalBlendKernel::blendLinesAtFullOpacityPastCaches; none laid
// where the processor lacks SSE4.1.
int blendLinesAtFullOpacityPastCaches(uint8_t* backdrop, const uint8_t* source, int count, RowsBelow below = {});

// ImageEditorNormalBlendKernel::blendStackAtFullOpacity for pixels
// [first, end) of the row, each group carried through every source in
// registers; false, with nothing done, where the processor lacks SSE4.1.
bool blendStackAtFullOpacity(uint8_t* backdrop, const uint8_t* base, std::span<const uint8_t* const> sources, int first,
                             int end, ImageEditorNormalBlendKernel::StackStart start);

} // namespace nilt::ImageEditorNormalBlendFour
