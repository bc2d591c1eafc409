#pragma once

// Normal below full opacity sixteen pixels at a time, on a processor with
// AVX-512F and BW, for weights with a fused float form (`single`): the
// eight-pixel kernel of ImageEditorOpacityWeights step for step on 512 bits,
// so the same bytes. Its soft groups are bound by the vector units'
// arithmetic, not by memory, and 512-bit vectors do twice the work an
// operation there. A template over the weights' type, instantiated where
// they are defined, and inlined only into functions of its target, so the
// 512-bit values never cross a call.

#include "render/RowsBelow.h"

#include <cstdint>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace nilt::ImageEditorOpacityWeightsSixteen {

// Whether this processor runs the kernel, asked once.
inline bool available()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
}

// How the float form's value gives the offset, as in the eight-pixel
// kernel: from its bits, truncated, or rounded from two multiply-adds.
enum class SixteenForm { bits, truncated, rounded };

#define NILT_AVX512_INLINE __attribute__((target("avx512f,avx512bw"), always_inline)) inline

// The odd bytes (green, alpha) of every pixel, and the odd 16-bit words.
inline constexpr __mmask64 oddBytes = 0xAAAAAAAAAAAAAAAAull;
inline constexpr __mmask32 oddWords = 0xAAAAAAAAu;

// The offsets of 32 16-bit differences d (opaque sources) from one
// multiply-add of d × 128 and d against the two halves of the multiplier.
NILT_AVX512_INLINE __m512i opaqueOffsets(__m512i d, __m512i weights, __m512i bias)
{
    const __m512i scaled = _mm512_slli_epi16(d, 7);
    const __m512i low = _mm512_madd_epi16(_mm512_unpacklo_epi16(scaled, d), weights);
    const __m512i high = _mm512_madd_epi16(_mm512_unpackhi_epi16(scaled, d), weights);
    return _mm512_packs_epi32(_mm512_srai_epi32(_mm512_add_epi32(low, bias), 22),
                              _mm512_srai_epi32(_mm512_add_epi32(high, bias), 22));
}

// The eight-pixel kernel's loop (blendEightWeightedAs with a float form),
// each step on 512 bits: `base`, when given, is what the backdrop holds
// first, copied over clear; `Valid`, the backdrop holds no colour above its
// alpha.
template <bool Narrow, SixteenForm Form, bool Valid, bool Copied, typename Weights>
__attribute__((target("avx512f,avx512bw"))) int blendSixteenWeightedAs(uint8_t* backdrop, const uint8_t* base,
                                                                       const uint8_t* source, int count,
                                                                       const Weights& weights, RowsBelow below)
{
    const std::ptrdiff_t sourceAhead = askedAhead(below.source);
    const std::ptrdiff_t backdropAhead = askedAhead(below.backdrop);
    constexpr bool validBackdrop = Valid || Copied;
    const __m512i alphaBits = _mm512_set1_epi32(int(0xFF000000u));
    const __m512i lowBytes = _mm512_set1_epi16(0x00FF);
    const __m512i highBytes = _mm512_set1_epi16(short(0xFF00));
    const __m512i alphaShuffle = _mm512_set4_epi32(0x0F0F0F0F, 0x0B0B0B0B, 0x07070707, 0x03030303);
    const __m512i opaqueWeights =
        _mm512_set1_epi32(int(uint32_t(uint16_t(weights.opaqueLow)) << 16 | uint16_t(weights.opaqueHigh)));
    const __m512i opaqueBias = _mm512_set1_epi32(weights.opaqueBias);
    const __m512i narrowMultiplier = _mm512_set1_epi16(short(weights.narrowMultiplier));
    const __m512i narrowBias = _mm512_set1_epi16(short(weights.narrowBias));
    const __m512 singleScale = _mm512_set1_ps(weights.singleScale);
    const __m512 singleBias = _mm512_set1_ps(weights.singleBias);
    const __m512 roundedScale = _mm512_set1_ps(weights.roundedScale);
    const __m512 roundedScaleLow = _mm512_set1_ps(weights.roundedScaleLow);
    const __m512 roundedBias = _mm512_set1_ps(weights.roundedBias);
    const auto offsets = [&](__m512i k) __attribute__((always_inline, target("avx512f,avx512bw")))
    {
        const __m512 kf = _mm512_cvtepi32_ps(k);
        if constexpr (Form == SixteenForm::bits)
            return _mm512_castps_si512(_mm512_fmadd_ps(kf, singleScale, singleBias));
        else if constexpr (Form == SixteenForm::truncated)
            return _mm512_cvttps_epi32(_mm512_fmadd_ps(kf, singleScale, singleBias));
        else
            return _mm512_cvtps_epi32(
                _mm512_fmadd_ps(kf, roundedScale, _mm512_fmadd_ps(kf, roundedScaleLow, roundedBias)));
    };
    // Sixteen opaque sources: s' = s, the even bytes and the odd ones each
    // in 16-bit lanes in place (see the eight-pixel kernel for both forms).
    const auto overOpaque = [&](__m512i src, __m512i bClamped)
        __attribute__((always_inline, target("avx512f,avx512bw")))
    {
        if constexpr (Narrow) {
            const auto offsets = [&](__m512i s256, __m512i b256)
                __attribute__((always_inline, target("avx512f,avx512bw")))
            {
                return _mm512_add_epi16(_mm512_mulhi_epu16(_mm512_avg_epu16(s256, b256), narrowMultiplier), narrowBias);
            };
            const __m512i even = offsets(_mm512_slli_epi16(src, 8),
                                         _mm512_xor_si512(_mm512_slli_epi16(bClamped, 8), _mm512_set1_epi32(-1)));
            const __m512i odd = offsets(_mm512_or_si512(src, lowBytes), _mm512_andnot_si512(bClamped, highBytes));
            return _mm512_add_epi8(
                bClamped, _mm512_mask_blend_epi8(oddBytes, _mm512_srli_epi16(even, 7), _mm512_slli_epi16(odd, 1)));
        } else {
            const __m512i bEven = _mm512_and_si512(bClamped, lowBytes);
            const __m512i bOdd = _mm512_srli_epi16(bClamped, 8);
            const __m512i even =
                _mm512_add_epi16(bEven, opaqueOffsets(_mm512_sub_epi16(_mm512_and_si512(src, lowBytes), bEven),
                                                      opaqueWeights, opaqueBias));
            const __m512i odd = _mm512_add_epi16(
                bOdd, opaqueOffsets(_mm512_sub_epi16(_mm512_srli_epi16(src, 8), bOdd), opaqueWeights, opaqueBias));
            return _mm512_or_si512(even, _mm512_slli_epi16(odd, 8));
        }
    };
    const auto over = [&](__m512i src, __m512i dst) __attribute__((always_inline, target("avx512f,avx512bw")))
    {
        const __m512i bClamped = validBackdrop ? dst : _mm512_min_epu8(dst, _mm512_shuffle_epi8(dst, alphaShuffle));
        if (_mm512_cmpge_epu32_mask(src, alphaBits) == 0xFFFF) // all sixteen opaque
            return overOpaque(src, bClamped);
        // Each K in the 32-bit lane of its own pixel, one vector a channel:
        // s' in the low 16 bits beside b' in the high, against 255 beside
        // −As.
        const __m512i sourceAlphas = _mm512_shuffle_epi8(src, alphaShuffle);
        const __m512i sClamped = _mm512_min_epu8(src, sourceAlphas);
        const __m512i pairWeights =
            _mm512_sub_epi32(_mm512_set1_epi32(255), _mm512_and_si512(sourceAlphas, _mm512_set1_epi32(0x00FF0000)));
        const auto offsetOf = [&](__m512i pairs) __attribute__((always_inline, target("avx512f,avx512bw")))
        {
            return offsets(_mm512_madd_epi16(pairs, pairWeights));
        };
        const __m512i redGreen = _mm512_mask_blend_epi16(oddWords, sClamped, _mm512_slli_epi32(bClamped, 16));
        const __m512i blueAlpha = _mm512_mask_blend_epi16(oddWords, _mm512_srli_epi32(sClamped, 16), bClamped);
        const __m512i o0 = offsetOf(_mm512_and_si512(redGreen, lowBytes));
        const __m512i o1 = offsetOf(_mm512_srli_epi16(redGreen, 8));
        const __m512i o2 = offsetOf(_mm512_and_si512(blueAlpha, lowBytes));
        const __m512i o3 = offsetOf(_mm512_srli_epi16(blueAlpha, 8));
        // b' plus the offset's low byte, added without carrying into the
        // next: bits 14 to 21 of the float, or the whole number's low byte.
        __m512i blended;
        if constexpr (Form == SixteenForm::bits) {
            const __m512i even = _mm512_mask_blend_epi16(oddWords, _mm512_srli_epi32(o0, 14), _mm512_slli_epi32(o2, 2));
            const __m512i odd = _mm512_mask_blend_epi16(oddWords, _mm512_srli_epi32(o1, 6), _mm512_slli_epi32(o3, 10));
            blended = _mm512_add_epi8(bClamped, _mm512_mask_blend_epi8(oddBytes, even, odd));
        } else {
            const __m512i even = _mm512_mask_blend_epi16(oddWords, o0, _mm512_slli_epi32(o2, 16));
            const __m512i odd = _mm512_mask_blend_epi16(oddWords, o1, _mm512_slli_epi32(o3, 16));
            blended =
                _mm512_add_epi8(bClamped, _mm512_or_si512(_mm512_and_si512(even, lowBytes), _mm512_slli_epi16(odd, 8)));
        }
        if constexpr (validBackdrop)
            return blended;
        // Clear source pixels keep the backdrop's bytes.
        return _mm512_mask_mov_epi32(blended, _mm512_testn_epi32_mask(src, alphaBits), dst);
    };
    const auto copied = [&](__m512i pixels) __attribute__((always_inline, target("avx512f,avx512bw")))
    {
        return _mm512_min_epu8(pixels, _mm512_shuffle_epi8(pixels, alphaShuffle));
    };
    // A row longer than sixteen and not a whole number of them ends in a
    // group that overlaps the one before, worked out from the pixels as they
    // are before the loop changes any and stored after it (each pixel's
    // bytes are its own, so the pixels both groups hold get the same from
    // each); a shorter row goes as one masked group, the pixels past `count`
    // read as clear and not stored. Loaded masked at the end of a longer
    // row, its last pixels waited on memory (a layer of shapes at 70 % took
    // a sixth as long again). The loop asks memory for the next row's pixels
    // of its own groups, and the last group for the next row's end.
    const bool overlapped = count > 16 && count % 16 != 0;
    __m512i last = _mm512_setzero_si512();
    if (overlapped) {
        const std::ptrdiff_t at = 4 * std::ptrdiff_t(count - 16);
        __builtin_prefetch(source + at + 63 + sourceAhead, 0, 3);
        __builtin_prefetch((Copied ? base : backdrop) + at + 63 + backdropAhead, 0, 3);
        const __m512i dst = Copied ? copied(_mm512_loadu_si512(base + at)) : _mm512_loadu_si512(backdrop + at);
        last = over(_mm512_loadu_si512(source + at), dst);
    }
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        uint8_t* b = backdrop + 4 * i;
        const uint8_t* s = source + 4 * i;
        __builtin_prefetch(s + sourceAhead, 0, 3);
        const __m512i src = _mm512_loadu_si512(s);
        if constexpr (Copied) {
            const uint8_t* c = base + 4 * i;
            __builtin_prefetch(c + backdropAhead, 0, 3);
            const __m512i dst = copied(_mm512_loadu_si512(c));
            _mm512_storeu_si512(b, _mm512_test_epi32_mask(src, alphaBits) == 0 ? dst : over(src, dst));
            continue;
        }
        if (_mm512_test_epi32_mask(src, alphaBits) == 0) // all sixteen clear
            continue;
        __builtin_prefetch(b + backdropAhead, 0, 3);
        _mm512_storeu_si512(b, over(src, _mm512_loadu_si512(b)));
    }
    if (overlapped) {
        _mm512_storeu_si512(backdrop + 4 * (count - 16), last);
        i = count;
    }
    if (i < count) {
        const __mmask16 mask = __mmask16((1u << (count - i)) - 1);
        uint8_t* b = backdrop + 4 * i;
        const __m512i src = _mm512_maskz_loadu_epi32(mask, source + 4 * i);
        const __m512i dst =
            Copied ? copied(_mm512_maskz_loadu_epi32(mask, base + 4 * i)) : _mm512_maskz_loadu_epi32(mask, b);
        _mm512_mask_storeu_epi32(b, mask, over(src, dst));
        i = count;
    }
    return i;
}

#undef NILT_AVX512_INLINE

} // namespace nilt::ImageEditorOpacityWeightsSixteen

#pragma GCC diagnostic pop

#endif
