#pragma once

// For the separable modes' wide kernels only: they include it where AVX2
// and SSE4.1 code is compiled for run-time dispatch.

#include "document/styles/ImageEditorBlendMode.h"

#include <immintrin.h>

namespace nilt::ImageEditorOpaqueProductBytes {

using M = ImageEditorBlendMode;

// The modes whose result over opaque pairs at full opacity is a rounded
// product of two bytes. There the formula's value × 255 is P / 255 (P the
// whole product with As = Ab = 255), never a half, so its byte is
// (P + 127) / 255, and:
//   multiply   (b s + 127) / 255
//   screen     255 − (b̄ s̄ + 127) / 255, with b̄ = 255 − b and s̄ = 255 − s
//              (255² − P is b̄ s̄, and 255 is odd)
//   overlay    multiply's quotient of 2b and s below b = 128, screen's of
//              2b̄ and s̄ from there (hard light the same, s deciding)
//   exclusion  s + (b (255 − 2s) + 127) / 255 below s = 128,
//              s − (b (2s − 255) + 127) / 255 from there
// Each product is at most 65025 (the doubled ones 2 × 127 × 255), where
// (x + 127) / 255 is the high half of (x + 128) × 257. Through the
// products and the floats, eight opaque pixels in these took three times
// what normal takes.
constexpr bool hasOpaqueProduct(ImageEditorBlendMode mode)
{
    return mode == M::multiply || mode == M::screen || mode == M::overlay || mode == M::hardLight
           || mode == M::exclusion;
}

// (f g + 127) / 255 for each byte f of `f` and g of `g`.
__attribute__((target("sse4.1"), always_inline)) inline __m128i roundedProducts(__m128i f, __m128i g)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i times257 = _mm_set1_epi16(257);
    const __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(f, zero), _mm_unpacklo_epi8(g, zero));
    const __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(f, zero), _mm_unpackhi_epi8(g, zero));
    return _mm_packus_epi16(_mm_mulhi_epu16(_mm_add_epi16(low, half), times257),
                            _mm_mulhi_epu16(_mm_add_epi16(high, half), times257));
}

// Sixteen colour bytes of opaque pairs in such a mode (the alpha bytes come
// out 255 in all but exclusion: the caller sets them).
template <ImageEditorBlendMode Mode>
__attribute__((target("sse4.1"), always_inline)) inline __m128i productBytes(__m128i b, __m128i s)
{
    const __m128i ones = _mm_set1_epi8(char(0xFF));
    const __m128i zero = _mm_setzero_si128();
    if constexpr (Mode == M::multiply) {
        return roundedProducts(b, s);
    } else if constexpr (Mode == M::screen) {
        return _mm_xor_si128(roundedProducts(_mm_xor_si128(b, ones), _mm_xor_si128(s, ones)), ones);
    } else if constexpr (Mode == M::overlay || Mode == M::hardLight) {
        // All ones where the deciding byte is 128 or more: there the
        // complements. The deciding one, below 128 as it is taken, doubles.
        const __m128i deciding = Mode == M::overlay ? b : s;
        const __m128i upper = _mm_cmpgt_epi8(zero, deciding);
        const __m128i f = _mm_xor_si128(deciding, upper);
        return _mm_xor_si128(roundedProducts(_mm_add_epi8(f, f), _mm_xor_si128(Mode == M::overlay ? s : b, upper)),
                             upper);
    } else {
        // |255 − 2s| as 255 − 2t, t the byte below 128 of s and s̄; the
        // quotient added below 128, taken off from there.
        const __m128i upper = _mm_cmpgt_epi8(zero, s);
        const __m128i t = _mm_xor_si128(s, upper);
        const __m128i q = roundedProducts(b, _mm_sub_epi8(ones, _mm_add_epi8(t, t)));
        return _mm_add_epi8(s, _mm_sub_epi8(_mm_xor_si128(q, upper), upper));
    }
}

// roundedProducts of 32 bytes (unpacks and packs keep to their halves, so
// the bytes stay in place).
__attribute__((target("avx2"), always_inline)) inline __m256i roundedProductsEight(__m256i f, __m256i g)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i times257 = _mm256_set1_epi16(257);
    const __m256i low = _mm256_mullo_epi16(_mm256_unpacklo_epi8(f, zero), _mm256_unpacklo_epi8(g, zero));
    const __m256i high = _mm256_mullo_epi16(_mm256_unpackhi_epi8(f, zero), _mm256_unpackhi_epi8(g, zero));
    return _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(low, half), times257),
                               _mm256_mulhi_epu16(_mm256_add_epi16(high, half), times257));
}

// productBytes of eight pixels.
template <ImageEditorBlendMode Mode>
__attribute__((target("avx2"), always_inline)) inline __m256i productBytesEight(__m256i b, __m256i s)
{
    const __m256i ones = _mm256_set1_epi8(char(0xFF));
    const __m256i zero = _mm256_setzero_si256();
    if constexpr (Mode == M::multiply) {
        return roundedProductsEight(b, s);
    } else if constexpr (Mode == M::screen) {
        return _mm256_xor_si256(roundedProductsEight(_mm256_xor_si256(b, ones), _mm256_xor_si256(s, ones)), ones);
    } else if constexpr (Mode == M::overlay || Mode == M::hardLight) {
        const __m256i deciding = Mode == M::overlay ? b : s;
        const __m256i upper = _mm256_cmpgt_epi8(zero, deciding);
        const __m256i f = _mm256_xor_si256(deciding, upper);
        return _mm256_xor_si256(
            roundedProductsEight(_mm256_add_epi8(f, f), _mm256_xor_si256(Mode == M::overlay ? s : b, upper)), upper);
    } else {
        const __m256i upper = _mm256_cmpgt_epi8(zero, s);
        const __m256i t = _mm256_xor_si256(s, upper);
        const __m256i q = roundedProductsEight(b, _mm256_sub_epi8(ones, _mm256_add_epi8(t, t)));
        return _mm256_add_epi8(s, _mm256_sub_epi8(_mm256_xor_si256(q, upper), upper));
    }
}

} // namespace nilt::ImageEditorOpaqueProductBytes
