#pragma once

// For the separable modes' wide kernels only: they include it where AVX2
// and SSE4.1 code is compiled for run-time dispatch.

#include "document/styles/ImageEditorBlendMode.h"
#include "render/ImageEditorOpaqueProductBytes.h"

#include <immintrin.h>

#include <cstdint>

namespace nilt::ImageEditorOpaqueBlendBytes {

using M = ImageEditorBlendMode;

// The modes whose result over opaque pairs at full opacity is a byte
// operation of the two pixels: K / 255 comes out whole, so the formula's
// value is the operation's byte exactly. Linear light is b + 2s − 255 and
// pin light min(b, 2s) below s = 128, max(b, 2s − 255) from there,
// clamped to a byte; hard mix 255 where b + s > 255 and 0 where it is
// below, its line b + s = 255 left to the formula (see hasOpaqueTies);
// multiply and its kin a rounded product of two bytes (hasOpaqueProduct).
// Through the products and the floats, eight opaque pixels in these took
// three times what normal takes.
constexpr bool hasOpaqueBytes(ImageEditorBlendMode mode)
{
    return mode == M::darken || mode == M::lighten || mode == M::difference || mode == M::linearDodge
           || mode == M::linearBurn || mode == M::subtract || mode == M::linearLight || mode == M::pinLight
           || mode == M::hardMix || ImageEditorOpaqueProductBytes::hasOpaqueProduct(mode);
}

// Four opaque pairs in such a mode at full opacity, alpha 255.
template <ImageEditorBlendMode Mode>
__attribute__((target("sse4.1"), always_inline)) inline __m128i opaqueBytes(__m128i b, __m128i s)
{
    if constexpr (ImageEditorOpaqueProductBytes::hasOpaqueProduct(Mode))
        return _mm_or_si128(ImageEditorOpaqueProductBytes::productBytes<Mode>(b, s), _mm_set1_epi32(int(0xFF000000u)));
    const __m128i one = _mm_set1_epi8(1);
    // 2s − 255 as two bytes, s − 127 and one less, where s > 127 (nothing
    // below); 255 − 2s as 128 − s and one less where s < 128.
    const __m128i up = _mm_subs_epu8(s, _mm_set1_epi8(127));
    const __m128i down = _mm_subs_epu8(_mm_set1_epi8(char(128)), s);
    __m128i r;
    if constexpr (Mode == M::darken)
        r = _mm_min_epu8(b, s);
    else if constexpr (Mode == M::lighten)
        r = _mm_max_epu8(b, s);
    else if constexpr (Mode == M::difference)
        r = _mm_or_si128(_mm_subs_epu8(b, s), _mm_subs_epu8(s, b));
    else if constexpr (Mode == M::linearDodge)
        r = _mm_adds_epu8(b, s);
    else if constexpr (Mode == M::linearBurn)
        r = _mm_subs_epu8(b, _mm_xor_si128(s, _mm_set1_epi8(char(0xFF))));
    else if constexpr (Mode == M::linearLight)
        r = _mm_subs_epu8(_mm_subs_epu8(_mm_adds_epu8(_mm_adds_epu8(b, up), _mm_subs_epu8(up, one)), down),
                          _mm_subs_epu8(down, one));
    else if constexpr (Mode == M::pinLight)
        r = _mm_max_epu8(_mm_min_epu8(b, _mm_adds_epu8(s, s)), _mm_add_epi8(up, _mm_subs_epu8(up, one)));
    else if constexpr (Mode == M::hardMix)
        r = _mm_cmpeq_epi8(_mm_max_epu8(b, _mm_xor_si128(s, _mm_set1_epi8(char(0xFF)))), b);
    else
        r = _mm_subs_epu8(b, s);
    return _mm_or_si128(r, _mm_set1_epi32(int(0xFF000000u)));
}

// Whether any of four opaque pairs lies where the mode's byte operation
// does not decide it: a colour byte on hard mix's line (b = 255 − s; the
// alpha bytes, 255 and 255, never are).
template <ImageEditorBlendMode Mode>
__attribute__((target("sse4.1"), always_inline)) inline bool hasOpaqueTies(__m128i b, __m128i s)
{
    if constexpr (Mode == M::hardMix)
        return _mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_xor_si128(s, _mm_set1_epi8(char(0xFF))))) != 0;
    else
        return false;
}

// Eight such pairs, the two halves of each vector apart (byte operations,
// none reaching across pixels).
template <ImageEditorBlendMode Mode>
__attribute__((target("avx2"), always_inline)) inline __m256i opaqueBytesEight(__m256i b, __m256i s)
{
    if constexpr (ImageEditorOpaqueProductBytes::hasOpaqueProduct(Mode))
        return _mm256_or_si256(ImageEditorOpaqueProductBytes::productBytesEight<Mode>(b, s),
                               _mm256_set1_epi32(int(0xFF000000u)));
    return _mm256_set_m128i(opaqueBytes<Mode>(_mm256_extracti128_si256(b, 1), _mm256_extracti128_si256(s, 1)),
                            opaqueBytes<Mode>(_mm256_castsi256_si128(b), _mm256_castsi256_si128(s)));
}

// hasOpaqueTies of eight pairs.
template <ImageEditorBlendMode Mode>
__attribute__((target("avx2"), always_inline)) inline bool hasOpaqueTiesEight(__m256i b, __m256i s)
{
    if constexpr (Mode == M::hardMix)
        return _mm256_movemask_epi8(_mm256_cmpeq_epi8(b, _mm256_xor_si256(s, _mm256_set1_epi8(char(0xFF))))) != 0;
    else
        return false;
}

} // namespace nilt::ImageEditorOpaqueBlendBytes
