#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "render/RowsBelow.h"

#include <cstdint>

namespace nilt {

struct ImageEditorOpacityWeights;

namespace ImageEditorHardMixKernel {

// Whole groups of pixels the kernel leaves, blended by the caller's kernel:
// how many it blended (all `count`).
using OtherGroups = int (*)(uint8_t* backdrop, const uint8_t* source, int count, const void* context);

struct Row {
    double opacity = 1;
    // Below full opacity: normal's weights at the opacity, with the narrow
    // form (the kernel takes no group without them).
    const ImageEditorOpacityWeights* weights = nullptr;
    OtherGroups others = nullptr;
    const void* context = nullptr;
    // Hard mix, or linear light or pin light (below full opacity only).
    ImageEditorBlendMode mode = ImageEditorBlendMode::hardMix;
    // Where the caller blends the next row from.
    RowsBelow below;
};

// The modes the kernel takes. Over an opaque pair linear light's and pin
// light's blend is a byte of the pair's bytes too (b + 2s − 255 held to a
// byte; min(b, 2s) below s = 128, max(b, 2s − 255) from there), so below
// full opacity their groups of opaque pairs blend as hard mix's do; at full
// opacity the separable modes' own byte operations take them.
constexpr bool takes(ImageEditorBlendMode mode)
{
    return mode == ImageEditorBlendMode::hardMix || mode == ImageEditorBlendMode::linearLight
           || mode == ImageEditorBlendMode::pinLight;
}

#if defined(__GNUC__) && defined(__x86_64__)
// Hard mix over opaque backdrops in whole numbers, a group of four pixels
// at a time with SSE4.1, eight with AVX2 or sixteen with AVX-512 (the
// caller checks the processor): at full opacity every group whose backdrop
// is opaque, below it every group of opaque pairs (with `row.weights`);
// runs of other groups go to `row.others`, the pixels on hard mix's line
// that only the formula's doubles decide to the formula. How many pixels it
// blended from the start of the row, a whole number of groups; none below
// full opacity without the narrow weights, none at full opacity in a mode
// other than hard mix, nor blendSixteen on a processor without hasSixteen.
int blendFour(uint8_t* backdrop, const uint8_t* source, int count, const Row& row);
int blendEight(uint8_t* backdrop, const uint8_t* source, int count, const Row& row);
int blendSixteen(uint8_t* backdrop, const uint8_t* source, int count, const Row& row);
// blendSixteen where the processor runs it, else blendEight.
int blendWidest(uint8_t* backdrop, const uint8_t* source, int count, const Row& row);
// Whether this processor runs blendSixteen (AVX-512 with its byte and
// word operations).
bool hasSixteen();
#endif

} // namespace ImageEditorHardMixKernel

} // namespace nilt
