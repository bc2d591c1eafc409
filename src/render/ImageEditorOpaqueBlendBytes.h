#pragma once

// For the separable modes' wide kernels only: they include it where AVX2
// and SSE4.1 code is compiled for run-time dispatch.

#include "document/styles/ImageEditorBlendMode.h"
#include "render/ImageEditorOpaqueProductBytes.h"

#include <immintrin.h>

#include <array>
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

// Hard mix's byte at full opacity for each opaque pair on its line, s over
// 255 − s, where only the formula's doubles decide: `formula` blends one
// opaque pixel at full opacity as the kernels' per-pixel path does. On a
// gradient a tenth of the groups have such a byte, and the whole pixel
// through the doubles took a fifth of hard mix's time with SSE4.1.
template <typename Formula>
const uint8_t* hardMixLineBytes(Formula formula)
{
    static const std::array<uint8_t, 256> bytes = [&] {
        std::array<uint8_t, 256> out{};
        for (int s = 0; s < 256; ++s) {
            uint8_t b[4] = {uint8_t(255 - s), uint8_t(255 - s), uint8_t(255 - s), 255};
            const uint8_t source[4] = {uint8_t(s), uint8_t(s), uint8_t(s), 255};
            formula(b, source);
            out[std::size_t(s)] = b[0];
        }
        return out;
    }();
    return bytes.data();
}

// Hard mix of four sources of any alpha over opaque backdrops at full
// opacity, stored at `b`. With Ab = 255, 255 × the formula's value is
// 255 b + As (255 x − b), x = 1 where b As > 255 (As − s'), a whole number
// over 255, which is never a half: b + As x − round(As b / 255), the
// quotient exact in 16 bits. A byte on the line (b As = 255 (As − s'),
// As > 0) of an opaque source is read from `lineBytes` (hardMixLineBytes)
// where given; the pixels with any other are returned, a bit each, for the
// formula. Through the products and the floats, the soft edges of a layer
// took half of hard mix's time with SSE4.1.
__attribute__((target("sse4.1"), always_inline)) inline int hardMixOverOpaque(uint8_t* b, __m128i dst, __m128i src,
                                                                              const uint8_t* lineBytes)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i sourceAlphas =
        _mm_shuffle_epi8(src, _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15));
    const __m128i clamped = _mm_min_epu8(src, sourceAlphas);
    __m128i r[2];
    __m128i onLine[2];
    for (int h = 0; h < 2; ++h) {
        const auto widen = [&](__m128i bytes) __attribute__((always_inline, target("sse4.1")))
        {
            return h == 0 ? _mm_unpacklo_epi8(bytes, zero) : _mm_unpackhi_epi8(bytes, zero);
        };
        const __m128i b16 = widen(dst);
        const __m128i as16 = widen(sourceAlphas);
        const __m128i rest = _mm_sub_epi16(as16, widen(clamped));
        const __m128i product = _mm_mullo_epi16(b16, as16);
        const __m128i line = _mm_sub_epi16(_mm_slli_epi16(rest, 8), rest);
        const __m128i rounded = _mm_add_epi16(product, _mm_set1_epi16(128));
        const __m128i quotient = _mm_srli_epi16(_mm_add_epi16(rounded, _mm_srli_epi16(rounded, 8)), 8);
        const __m128i above = _mm_cmpeq_epi16(_mm_max_epu16(product, line), product);
        r[h] = _mm_add_epi16(_mm_sub_epi16(b16, quotient), _mm_and_si128(above, as16));
        onLine[h] = _mm_andnot_si128(_mm_cmpeq_epi16(as16, zero), _mm_cmpeq_epi16(product, line));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_packus_epi16(r[0], r[1]));
    int lineBits = _mm_movemask_epi8(_mm_packs_epi16(onLine[0], onLine[1]));
    if (lineBits == 0) [[likely]]
        return 0;
    if (lineBytes != nullptr) {
        alignas(16) uint8_t s[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(s), src);
        for (int bits = lineBits; bits != 0; bits &= bits - 1) {
            const int j = __builtin_ctz(unsigned(bits));
            if (s[(j & ~3) + 3] == 255) {
                b[j] = lineBytes[s[j]];
                lineBits &= ~(1 << j);
            }
        }
    }
    int ties = 0;
    for (int q = 0; q < 4; ++q)
        ties |= (lineBits >> (4 * q) & 15) != 0 ? 1 << q : 0;
    return ties;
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
