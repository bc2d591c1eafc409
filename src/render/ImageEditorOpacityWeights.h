#pragma once

#include "render/ImageEditorOpacityFloatForms.h"
#include "render/RowsBelow.h"

#include <cstdint>

namespace nilt {

// Whole-number weights that give the normal compositing formula's bytes at
// one opacity below 1, its halves rounded up, without floating point: with
// s' = min(s, As) and b' = min(b, Ab), the formula's value × 255 is
// b' + opacity × K / 255 with the whole number K = 255 s' − As b' (for
// alpha s' = As and b' = Ab), so its byte is b' plus a function of K alone,
// which a multiply and a shift reproduce over every K there is, or the
// float forms where they do. Worked out once for an opacity (a millisecond
// or two), then used for every row.
struct ImageEditorOpacityWeights : ImageEditorOpacityFloatForms {
    double opacity = 1;
    // Whether the weights were checked to give the formula's byte for every
    // K; when not (an opacity of no use to them), the kernels evaluate the
    // formula instead.
    bool exact = false;
    // Any source: the byte is b' − 256 + (K × multiplier + bias) >> shift.
    int32_t multiplier = 0;
    int64_t bias = 0;
    int shift = 0;
    // An opaque source, where K = 255 d with d = s − b': the byte is
    // b' + (d × (128 × opaqueHigh + opaqueLow) + opaqueBias) >> 22.
    int16_t opaqueHigh = 0;
    int16_t opaqueLow = 0;
    int32_t opaqueBias = 0;
    // The opaque source's in 16 bits where those suffice (at every whole
    // percent and byte opacity, not at a faint one): the byte is the low byte of b' +
    // ((x × 128 × narrowMultiplier) >> 16 + narrowBias) >> 7, x = d + 256.
    bool narrow = false;
    uint16_t narrowMultiplier = 0;
    uint16_t narrowBias = 0;

    // Whether only the any-source weights were worked out (those of full
    // opacity, below): the multiplier, bias and shift and the float forms
    // hold, not the opaque source's or the narrow form's.
    bool wholeOnly = false;

    static ImageEditorOpacityWeights of(double opacity);
    // The any-source weights of full opacity (opacity 1, K / 255 rounded as
    // the formula rounds it), in whole numbers and float forms, for the
    // separable modes' four-pixel kernel, which takes those alone: worked
    // out once.
    static const ImageEditorOpacityWeights& wholeAtFullOpacity();
};

// A row of the weighted kernel in one of its forms (see weightedRowFor).
using WeightedRow = int (*)(uint8_t* backdrop, const uint8_t* source, int count,
                            const ImageEditorOpacityWeights& weights, RowsBelow below);

#if defined(__GNUC__) && defined(__x86_64__)
// The normal kernel's pixels below full opacity with `weights` (exact
// ones), eight at a time on a processor with AVX2 and FMA (sixteen with
// AVX-512 where the weights have a fused float form), four with SSE4.1
// (runsWeightedRows; the caller asks): the bytes the formula gives to
// all `count`, which it returns, and no byte read or written past them.
// Clear source pixels keep the backdrop's bytes. `below`: where the caller
// blends the next row from.
int blendWeighted(uint8_t* backdrop, const uint8_t* source, int count, const ImageEditorOpacityWeights& weights,
                  RowsBelow below = {});
// blendWeighted over a backdrop of valid premultiplied pixels (no colour
// above its alpha), as every canvas the compositor makes holds: the same
// bytes, without the steps an invalid backdrop pixel needs.
int blendWeightedOntoValid(uint8_t* backdrop, const uint8_t* source, int count,
                           const ImageEditorOpacityWeights& weights, RowsBelow below = {});
// blendWeighted over a backdrop that first holds `base` copied over clear
// (as copyOverClear writes it), read from `base` in its place: one pass
// where the copy and the blend would take two (`below.backdrop`: the
// base's next row).
int blendWeightedOverCopied(uint8_t* backdrop, const uint8_t* base, const uint8_t* source, int count,
                            const ImageEditorOpacityWeights& weights, RowsBelow below = {});
// blendWeightedOverCopied of the whole groups, stored past the caches at a
// backdrop on a 32-byte boundary, for a result not read again soon (the
// caller fences); returns how many pixels that is.
int blendWeightedOverCopiedPastCaches(uint8_t* backdrop, const uint8_t* base, const uint8_t* source, int count,
                                      const ImageEditorOpacityWeights& weights);
// The four-at-a-time kernel alone, whatever the processor also runs (it
// needs SSE4.1): over `base` copied when given, else onto the backdrop,
// valid where `ontoValid`.
int blendFourWeighted(uint8_t* backdrop, const uint8_t* base, const uint8_t* source, int count,
                      const ImageEditorOpacityWeights& weights, bool ontoValid);
// Whether this processor runs the eight-at-a-time kernel and the fused
// float forms of the weights (AVX2 and FMA); the four-at-a-time kernel
// takes the unfused one.
bool canBlendWeighted();
// Whether it runs the weighted kernel at all (SSE4.1 at least).
bool runsWeightedRows();
// blendWeighted, or blendWeightedOntoValid where `ontoValid`, in the one
// form `weights` take, chosen once for all the rows they blend: called
// through the choices made again at each row, a small layer's row of 24
// pixels took half as long again, one of 120 a seventh longer.
WeightedRow weightedRowFor(const ImageEditorOpacityWeights& weights, bool ontoValid);
#endif

} // namespace nilt
