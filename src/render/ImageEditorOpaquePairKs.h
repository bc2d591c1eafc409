#pragma once

// For the separable modes' four- and eight-pixel kernels only: they include
// it where SSE4.1 and AVX2 code is compiled for run-time dispatch.

#include "document/styles/ImageEditorBlendMode.h"
#include "render/ImageEditorOpaqueBlendBytes.h"
#include "render/ImageEditorOpaqueProductBytes.h"
#include "render/ImageEditorNarrowOpaqueOver.h"
#include "render/ImageEditorOpacityWeights.h"

#include <immintrin.h>

namespace nilt::ImageEditorOpaquePairKs {

using M = ImageEditorBlendMode;

// Over an opaque pair (As = Ab = 255, s' = s, b' = b) a separable mode's
// K = (255 − Ab) s' + P − As b' is P − 255 b, and in every mode with a
// whole product but hard mix a product u × v of a byte u and a v within
// ±255 made of the two bytes with a step or two:
//   multiply    b (s − 255)                (P = b s)
//   screen      s (255 − b)                (P = 255 b + 255 s − b s)
//   overlay     min(b, 255 − b) (2s − 255) (2 b s below b = 128, 255² −
//               2 (255 − b)(255 − s) from there)
//   hard light  the same with s deciding: (b, or 255 − b) (2s − 255)
//   exclusion   s (255 − 2b)
// and in those whose opaque result is a byte R (darken, difference, linear
// light, …: see hasOpaqueBytes) 255 (R − b), normal's K of an opaque R over
// b. Formed from the bytes in 16-bit lanes, the product exact in 32 bits
// from its two halves, it skips the alphas' shuffles, clamps and products
// the kernel forms for any pair. The alpha lanes' K is none of the pixel's
// (its byte is 255 over an opaque pair at any opacity): the caller sets it.
constexpr bool takes(ImageEditorBlendMode mode)
{
    return mode != M::hardMix && ImageEditorOpaqueBlendBytes::hasOpaqueBytes(mode);
}

// Whether the opaque result is a byte R, so that K = 255 (R − b).
constexpr bool byteResult(ImageEditorBlendMode mode)
{
    return takes(mode) && !ImageEditorOpaqueProductBytes::hasOpaqueProduct(mode);
}

// The 32-bit K of four opaque pairs over `b` of `s`, pixel p's four
// channels in k[p], as the kernel's any-pair lanes lay them. For a byte
// result pass R as `s` and byteResult's K is formed.
template <ImageEditorBlendMode Mode>
__attribute__((target("sse4.1"), always_inline)) inline void opaqueKs(__m128i b, __m128i s, __m128i (&k)[4])
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    // u and the byte v is made of: 255 − x as x flipped, the upper half of
    // a deciding byte (128 and above) found as its sign.
    __m128i u = b;
    __m128i w = s;
    if constexpr (Mode == M::screen || Mode == M::exclusion) {
        u = s;
        w = b;
    } else if constexpr (Mode == M::overlay) {
        u = _mm_xor_si128(b, _mm_cmpgt_epi8(zero, b));
    } else if constexpr (Mode == M::hardLight) {
        u = _mm_xor_si128(b, _mm_cmpgt_epi8(zero, s));
    } else if constexpr (byteResult(Mode)) {
        w = b;
    }
    for (int h = 0; h < 2; ++h) {
        const auto widen = [&](__m128i bytes) __attribute__((always_inline, target("sse4.1")))
        {
            return h == 0 ? _mm_unpacklo_epi8(bytes, zero) : _mm_unpackhi_epi8(bytes, zero);
        };
        const __m128i w16 = widen(w);
        __m128i u16;
        __m128i v16;
        if constexpr (Mode == M::multiply) {
            u16 = widen(u);
            v16 = _mm_sub_epi16(w16, c255);
        } else if constexpr (Mode == M::screen) {
            u16 = widen(u);
            v16 = _mm_sub_epi16(c255, w16);
        } else if constexpr (Mode == M::overlay || Mode == M::hardLight) {
            u16 = widen(u);
            v16 = _mm_sub_epi16(_mm_add_epi16(w16, w16), c255);
        } else if constexpr (Mode == M::exclusion) {
            u16 = widen(u);
            v16 = _mm_sub_epi16(c255, _mm_add_epi16(w16, w16));
        } else {
            u16 = c255;
            v16 = _mm_sub_epi16(widen(s), w16);
        }
        const __m128i low = _mm_mullo_epi16(u16, v16);
        const __m128i high = _mm_mulhi_epi16(u16, v16);
        k[2 * h] = _mm_unpacklo_epi16(low, high);
        k[2 * h + 1] = _mm_unpackhi_epi16(low, high);
    }
}

// opaqueKs of eight opaque pairs, as the eight-pixel kernels lay their
// lanes: lane j of k[2h + q] is channel j % 4 of pixel 2h + q + 4 × (j / 4).
template <ImageEditorBlendMode Mode>
__attribute__((target("avx2"), always_inline)) inline void opaqueKsEight(__m256i b, __m256i s, __m256i (&k)[4])
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c255 = _mm256_set1_epi16(255);
    __m256i u = b;
    __m256i w = s;
    if constexpr (Mode == M::screen || Mode == M::exclusion) {
        u = s;
        w = b;
    } else if constexpr (Mode == M::overlay) {
        u = _mm256_xor_si256(b, _mm256_cmpgt_epi8(zero, b));
    } else if constexpr (Mode == M::hardLight) {
        u = _mm256_xor_si256(b, _mm256_cmpgt_epi8(zero, s));
    } else if constexpr (byteResult(Mode)) {
        w = b;
    }
    for (int h = 0; h < 2; ++h) {
        const auto widen = [&](__m256i bytes) __attribute__((always_inline, target("avx2")))
        {
            return h == 0 ? _mm256_unpacklo_epi8(bytes, zero) : _mm256_unpackhi_epi8(bytes, zero);
        };
        const __m256i w16 = widen(w);
        __m256i u16;
        __m256i v16;
        if constexpr (Mode == M::multiply) {
            u16 = widen(u);
            v16 = _mm256_sub_epi16(w16, c255);
        } else if constexpr (Mode == M::screen) {
            u16 = widen(u);
            v16 = _mm256_sub_epi16(c255, w16);
        } else if constexpr (Mode == M::overlay || Mode == M::hardLight) {
            u16 = widen(u);
            v16 = _mm256_sub_epi16(_mm256_add_epi16(w16, w16), c255);
        } else if constexpr (Mode == M::exclusion) {
            u16 = widen(u);
            v16 = _mm256_sub_epi16(c255, _mm256_add_epi16(w16, w16));
        } else {
            u16 = c255;
            v16 = _mm256_sub_epi16(widen(s), w16);
        }
        const __m256i low = _mm256_mullo_epi16(u16, v16);
        const __m256i high = _mm256_mulhi_epi16(u16, v16);
        k[2 * h] = _mm256_unpacklo_epi16(low, high);
        k[2 * h + 1] = _mm256_unpackhi_epi16(low, high);
    }
}

// Four opaque pairs blended below full opacity with `weights` (exact
// ones), `offsets` the kernel's form of them: a K's offset plus 0, 256 or
// 768 in 32-bit lanes, whose low byte is the offset's, so each byte is b
// plus that low byte. Alpha 255.
template <ImageEditorBlendMode Mode, typename Offsets>
__attribute__((target("sse4.1"), always_inline)) inline __m128i
overFour(__m128i dst, __m128i src, const Offsets& offsets, const ImageEditorOpacityWeights& weights)
{
    __m128i k[4];
    if constexpr (byteResult(Mode)) {
        const __m128i r = ImageEditorOpaqueBlendBytes::opaqueBytes<Mode>(dst, src);
        if (weights.narrow)
            return ImageEditorNarrowOpaqueOver::narrowOver(r, dst, _mm_set1_epi16(short(weights.narrowMultiplier)),
                                                           _mm_set1_epi16(short(weights.narrowBias)));
        opaqueKs<Mode>(dst, r, k);
    } else {
        opaqueKs<Mode>(dst, src, k);
    }
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i first = _mm_and_si128(_mm_packs_epi32(offsets(k[0]), offsets(k[1])), lowBytes);
    const __m128i second = _mm_and_si128(_mm_packs_epi32(offsets(k[2]), offsets(k[3])), lowBytes);
    return _mm_or_si128(_mm_add_epi8(dst, _mm_packus_epi16(first, second)), _mm_set1_epi32(int(0xFF000000u)));
}

// overFour of eight pairs (the kernel's offsets take fused multiply-adds).
template <ImageEditorBlendMode Mode, typename Offsets>
__attribute__((target("avx2,fma"), always_inline)) inline __m256i
overEight(__m256i dst, __m256i src, const Offsets& offsets, const ImageEditorOpacityWeights& weights)
{
    __m256i k[4];
    if constexpr (byteResult(Mode)) {
        const __m256i r = ImageEditorOpaqueBlendBytes::opaqueBytesEight<Mode>(dst, src);
        if (weights.narrow)
            return ImageEditorNarrowOpaqueOver::narrowOverEight(r, dst,
                                                                _mm256_set1_epi16(short(weights.narrowMultiplier)),
                                                                _mm256_set1_epi16(short(weights.narrowBias)));
        opaqueKsEight<Mode>(dst, r, k);
    } else {
        opaqueKsEight<Mode>(dst, src, k);
    }
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i first = _mm256_and_si256(_mm256_packs_epi32(offsets(k[0]), offsets(k[1])), lowBytes);
    const __m256i second = _mm256_and_si256(_mm256_packs_epi32(offsets(k[2]), offsets(k[3])), lowBytes);
    return _mm256_or_si256(_mm256_add_epi8(dst, _mm256_packus_epi16(first, second)),
                           _mm256_set1_epi32(int(0xFF000000u)));
}

} // namespace nilt::ImageEditorOpaquePairKs
