#pragma once

// Normal at full opacity, eight pixels at a time on processors with AVX2:
// the exact bytes of ImageEditorNormalBlendKernel's blendRow, for the loops
// that lay rows with it. Each function takes the target and is inlined only
// into functions of the same target, so the 256-bit values never cross a
// call (passed to one, they would change its ABI).

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>

namespace nilt::ImageEditorNormalBlendKernel {

// round(x / 255) for x ≤ 65025 as the high half of (x + 128) × 257, which
// equals (t + (t >> 8)) >> 8 for t = x + 128 there, in two operations.
__attribute__((target("avx2"), always_inline)) inline __m256i quotientOf255(__m256i product)
{
    return _mm256_mulhi_epu16(_mm256_add_epi16(product, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// One group of eight pixels of a normal source over eight backdrop pixels at
// full opacity. Inlined only into functions of the same target, so the
// 256-bit values never cross a call.
__attribute__((target("avx2"), always_inline)) inline __m256i overEightAtFullOpacity(__m256i dst, __m256i src)
{
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    if (_mm256_testz_si256(src, alphaBits)) // all eight transparent
        return dst;
    if (_mm256_testc_si256(src, alphaBits)) // all eight opaque
        return src;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_set1_epi8(char(0xFF));
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    // Each pixel's alpha byte over its four bytes, in one shuffle.
    const __m256i alphaShuffle = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                  7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i transparent = _mm256_cmpeq_epi32(_mm256_and_si256(src, alphaBits), zero);
    const __m256i sourceAlphas = _mm256_shuffle_epi8(src, alphaShuffle);
    const __m256i sClamped = _mm256_min_epu8(src, sourceAlphas);
    const __m256i bClamped = _mm256_min_epu8(dst, _mm256_shuffle_epi8(dst, alphaShuffle));
    // 255 − As in every 16-bit lane; the even bytes (red, blue) and the
    // odd ones (green, alpha) of b' each widened in place to 16 bits, so
    // no unpacking or packing is needed.
    const __m256i remaining = _mm256_and_si256(_mm256_xor_si256(sourceAlphas, ones), lowBytes);
    const __m256i even = quotientOf255(_mm256_mullo_epi16(_mm256_and_si256(bClamped, lowBytes), remaining));
    const __m256i odd = quotientOf255(_mm256_mullo_epi16(_mm256_srli_epi16(bClamped, 8), remaining));
    const __m256i blended = _mm256_add_epi8(sClamped, _mm256_or_si256(even, _mm256_slli_epi16(odd, 8)));
    return _mm256_blendv_epi8(blended, dst, transparent);
}

// overEightAtFullOpacity for a backdrop known to be valid premultiplied
// (no colour above its alpha): there the clamp of the backdrop changes
// nothing, and a transparent source pixel gives back the backdrop's own
// bytes through the formula itself (0 + round(b × 255 / 255)), so neither
// needs its own step.
template <bool Branchy>
__attribute__((target("avx2"), always_inline)) inline __m256i overValidEightAtFullOpacity(__m256i dst, __m256i src)
{
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    if constexpr (Branchy) {
        if (_mm256_testz_si256(src, alphaBits)) // all eight transparent
            return dst;
        if (_mm256_testc_si256(src, alphaBits)) // all eight opaque
            return src;
    }
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i alphaShuffle = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                  7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i sourceAlphas = _mm256_shuffle_epi8(src, alphaShuffle);
    const __m256i sClamped = _mm256_min_epu8(src, sourceAlphas);
    const __m256i remaining = _mm256_andnot_si256(sourceAlphas, lowBytes); // 255 − As
    const __m256i even = quotientOf255(_mm256_mullo_epi16(_mm256_and_si256(dst, lowBytes), remaining));
    const __m256i odd = quotientOf255(_mm256_mullo_epi16(_mm256_srli_epi16(dst, 8), remaining));
    return _mm256_add_epi8(sClamped, _mm256_or_si256(even, _mm256_slli_epi16(odd, 8)));
}

template <bool Valid>
__attribute__((target("avx2"), always_inline)) inline __m256i overEightAtFullOpacityOnto(__m256i dst, __m256i src)
{
    if constexpr (Valid)
        return overValidEightAtFullOpacity<true>(dst, src);
    else
        return overEightAtFullOpacity(dst, src);
}

} // namespace nilt::ImageEditorNormalBlendKernel

#endif
