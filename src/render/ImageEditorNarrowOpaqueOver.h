#pragma once

// For the kernels that blend below full opacity only: they include it where
// SSE4.1 and AVX2 code is compiled for run-time dispatch.

#include <immintrin.h>

namespace nilt::ImageEditorNarrowOpaqueOver {

// Normal's narrow form of an opaque source R over b below full opacity,
// the sixteen bytes of four pixels; `multiplier` and `bias` the weights'
// narrow ones. x × 128 = (d + 256) × 128 is the mean, rounded up, of R × 256
// and (255 − b) × 256 + 255 (the even channels, in the low byte of their
// lane), or of R × 256 + 255 and (255 − b) × 256 (the odd ones): the sum
// plus 1 is (d + 256) × 256, even, so the mean is exact, in three
// operations a channel where the difference, its shift and its top bit took
// five. Bits 7 to 14 of each sum are what the byte adds to b, modulo 256:
// those of the even channels moved to the low byte of their lane, those of
// the odd ones to the high byte, and added to b bytewise. Also a separable
// mode's over an opaque pair whose result is a byte R: its K, 255 (R − b),
// is normal's K of such a source, so its offset is normal's.
__attribute__((target("sse4.1"), always_inline)) inline __m128i narrowOver(__m128i r, __m128i b, __m128i multiplier,
                                                                           __m128i bias)
{
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i oddBytes = _mm_set1_epi16(short(0xFF00));
    const auto offsets = [&](__m128i r256, __m128i b256) __attribute__((always_inline, target("sse4.1")))
    {
        return _mm_add_epi16(_mm_mulhi_epu16(_mm_avg_epu16(r256, b256), multiplier), bias);
    };
    const __m128i even = offsets(_mm_slli_epi16(r, 8), _mm_xor_si128(_mm_slli_epi16(b, 8), _mm_set1_epi32(-1)));
    const __m128i odd = offsets(_mm_or_si128(r, lowBytes), _mm_andnot_si128(b, oddBytes));
    return _mm_add_epi8(b, _mm_blendv_epi8(_mm_srli_epi16(even, 7), _mm_slli_epi16(odd, 1), oddBytes));
}

// narrowOver of eight pixels.
__attribute__((target("avx2"), always_inline)) inline __m256i narrowOverEight(__m256i r, __m256i b, __m256i multiplier,
                                                                              __m256i bias)
{
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i oddBytes = _mm256_set1_epi16(short(0xFF00));
    const auto offsets = [&](__m256i r256, __m256i b256) __attribute__((always_inline, target("avx2")))
    {
        return _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_avg_epu16(r256, b256), multiplier), bias);
    };
    const __m256i even =
        offsets(_mm256_slli_epi16(r, 8), _mm256_xor_si256(_mm256_slli_epi16(b, 8), _mm256_set1_epi32(-1)));
    const __m256i odd = offsets(_mm256_or_si256(r, lowBytes), _mm256_andnot_si256(b, oddBytes));
    return _mm256_add_epi8(b, _mm256_blendv_epi8(_mm256_srli_epi16(even, 7), _mm256_slli_epi16(odd, 1), oddBytes));
}

} // namespace nilt::ImageEditorNarrowOpaqueOver
