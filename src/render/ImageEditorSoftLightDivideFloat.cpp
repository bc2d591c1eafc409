#include "render/ImageEditorSoftLightDivideFloat.h"

#include "render/ImageEditorBlendLeftovers.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_SOFT_DIVIDE_FLOATS 1
#if !defined(__clang__)
// GCC 12 takes the undefined start value inside several AVX-512 intrinsics
// (max, min, conversions) for a read of an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace nilt::ImageEditorSoftLightDivideFloat {

#if defined(NILT_HAVE_SOFT_DIVIDE_FLOATS)
namespace {

using M = ImageEditorBlendMode;

// Over an opaque backdrop the formula's value × 255 is, with x the
// backdrop's byte, s' = min(s, As) and a = opacity × As / 255,
// x + a (B − x), B 255 × the blend. Its doubles land within 1e-12 of that
// value and its half rule puts a value at a half up.
//
// Soft light: a (B − x) is w G, w = a (2s' / As − 1) = opacity (2s' − As) /
// 255 (As cancels), and G = x (1 − x / 255) where 2s' ≤ As, else
// 255 d − x: x (3 − 12x / 255 + 16x² / 65025) for x ≤ 63, √(255x) − x
// from 64. Both sides meet at 2s' = As (w = 0), and d's two forms at x =
// 63.75, so either side of a boundary gives the same value, and w's sign
// (a float's sign bit, which a blend reads without a compare) picks the
// side. G by Horner's rule over rounded constants, or as √x × √255 less x,
// lies within 1.6e-5 of its value for each of the 256 bytes x (1.7e-5
// unfused), worked out byte by byte. w, 2s' × the step less a, is within
// 1.5e-7 of its value (2.7e-7 unfused): the step's rounding weighs w (at
// most 1 in size) and a's its share, each half an ulp. With G at most 64
// and the sum below 256 the fused sum lies within 3.2e-5 of the value
// (4.4e-5 unfused, the product rounded besides).
//
// Divide: B = min(x As / s', 255), 255 where s' = 0. Below full opacity
// Q + ½ = (2x As + s') / 2s' is one correctly rounded quotient of whole
// numbers, so Q is within 1.6e-5 and Q − x within 2.3e-5; a within 1.2e-7,
// so the value within 6.2e-5 (7e-5 unfused). A whole B is common there (at
// 70 % one lane in ten over an opaque pair is a half, x + 0.7 (255 − x) at
// B = 255) and takes normal's weights. At full opacity a = As / 255 and
// 255 × the value is x (255 − As) + min(x As² / s', 255 As): x As² is a
// whole number below 2²⁴, its quotient rounded once, the sum once and its
// product with 1 / 255 (a float) once more, which keeps the value within
// 3.3e-5 (fused or not; every x, As and s' ≤ As tried). An opaque source's
// value there is a whole number over at most 255 or a half exactly, which
// it leaves to the table or the doubles; groups of opaque pairs alone take
// opaqueQuotients.
//
// A lane is sure where its value lies within ½ − margin of the nearest
// whole number (the difference is exact): the formula's value then lies
// farther than 1.6e-5 (soft light) or 8e-5 (divide) from a half and rounds
// to the same byte. The rest take the formula's bytes. Soft light's margin
// is nearer its bound: over every backdrop byte and semi-transparent
// source, one value in 580 lies within 1.5e-4 of a half (one in 4,700 over
// opaque pairs), one in 1,000 within 6e-5, and each such lane costs its
// group the table's reads or the doubles.
constexpr float margin = 1.5e-4F;
constexpr float softLightMargin = 6e-5F;

// The lanes the floats leave go to the opaque table or the formula's
// doubles sixteen at a time.
struct FinishInDoubles {
    Doubles doubles;
    double opacity;
    const uint8_t* table;
    void operator()(uint8_t* backdrop, const uint8_t* source, int count) const
    {
        doubles(backdrop, source, count, opacity, table);
    }
};
using Leftovers = ImageEditorBlendLeftovers<FinishInDoubles>;

// Four pixels with SSE4.1: no fused multiply-add, each product rounded,
// and the opaque table read by scalar loads (no gathers) cheaper than the
// floats.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.1")
#endif
namespace sse41 {

using F = __m128;
using I = __m128i;
using Mask = __m128i;
constexpr int lanes = 4;
constexpr bool fused = false;
constexpr bool tableFirst = true;
// Where groups of opaque pairs below full opacity take gatheredFromTable.
constexpr bool gathers = false;
[[gnu::always_inline]] inline I gatheredFromTable(const uint8_t*, I dst, I) { return dst; }
// Groups of opaque pairs take the table first (bytesFromTable), so none is
// left beside.
constexpr bool scalarBeside = false;
// Soft light's groups of opaque pairs at full opacity work each channel in
// the form its bytes allow (see opaqueChannel), where the table is not
// first: floats first took 29 ms against 19.
constexpr bool sidesByChannel = false;
// The table's red and green bytes of a pixel stored as one pair: fewer
// stores beside the loads (a twentieth off the run, where with AVX2 the
// extra steps cost more than they gave).
constexpr bool pairedStores = true;

[[gnu::always_inline]] inline I loadPixels(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const I*>(p)); }
[[gnu::always_inline]] inline void storePixels(uint8_t* p, I pixels)
{
    _mm_storeu_si128(reinterpret_cast<I*>(p), pixels);
}
[[gnu::always_inline]] inline bool allOpaque(I pixels)
{
    const I alphaBits = _mm_set1_epi32(int(0xFF000000u));
    return _mm_testc_si128(pixels, alphaBits);
}
[[gnu::always_inline]] inline I alphaOf(I pixels) { return _mm_srli_epi32(pixels, 24); }
[[gnu::always_inline]] inline bool noneShown(I alpha) { return _mm_testz_si128(alpha, alpha); }
[[gnu::always_inline]] inline I packPixels(I red, I green, I blue)
{
    return _mm_or_si128(_mm_or_si128(red, _mm_slli_epi32(green, 8)),
                        _mm_or_si128(_mm_slli_epi32(blue, 16), _mm_set1_epi32(int(0xFF000000u))));
}
// The shuffle that puts channel `index` of each pixel in its 32-bit lane.
[[gnu::always_inline]] inline I byteMask(int index)
{
    const char z = char(0x80);
    const auto c = char(index);
    return _mm_setr_epi8(c, z, z, z, char(4 + c), z, z, z, char(8 + c), z, z, z, char(12 + c), z, z, z);
}
// The shuffle that puts each pixel's alpha in all four of its bytes.
[[gnu::always_inline]] inline I alphaMask()
{
    return _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
}
[[gnu::always_inline]] inline I byteOf(I pixels, int index) { return _mm_shuffle_epi8(pixels, byteMask(index)); }
// The channels of each pixel held to its alpha, as the straight colour is.
[[gnu::always_inline]] inline I clampToAlpha(I pixels)
{
    return _mm_min_epu8(pixels, _mm_shuffle_epi8(pixels, alphaMask()));
}
[[gnu::always_inline]] inline Mask greaterFloats(F a, F b) { return _mm_castps_si128(_mm_cmpgt_ps(a, b)); }
[[gnu::always_inline]] inline F mulSub(F a, F b, F c) { return _mm_sub_ps(_mm_mul_ps(a, b), c); }
[[gnu::always_inline]] inline F roundedFloats(F value)
{
    return _mm_round_ps(value, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
}
[[gnu::always_inline]] inline F absolute(F value) { return _mm_andnot_ps(_mm_set1_ps(-0.0F), value); }
[[gnu::always_inline]] inline F maxFloats(F a, F b) { return _mm_max_ps(a, b); }
[[gnu::always_inline]] inline F splat(float value) { return _mm_set1_ps(value); }
[[gnu::always_inline]] inline I splatInts(int value) { return _mm_set1_epi32(value); }
[[gnu::always_inline]] inline F toFloats(I value) { return _mm_cvtepi32_ps(value); }
[[gnu::always_inline]] inline I truncate(F value) { return _mm_cvttps_epi32(value); }
[[gnu::always_inline]] inline I nearestInts(F value) { return _mm_cvtps_epi32(value); }
[[gnu::always_inline]] inline I addInts(I a, I b) { return _mm_add_epi32(a, b); }
[[gnu::always_inline]] inline I subInts(I a, I b) { return _mm_sub_epi32(a, b); }
// The top bit of each byte, byte i at bit i; channelBits marks channel 0 of
// each pixel, colourBits all three colour channels.
using ByteBits = unsigned;
constexpr ByteBits channelBits = 0x1111;
constexpr ByteBits colourBits = 0x7777;
[[gnu::always_inline]] inline ByteBits topBits(I bytes) { return unsigned(_mm_movemask_epi8(bytes)); }
// The top bit set in each byte of 64 or more.
[[gnu::always_inline]] inline I fromSixtyFour(I bytes)
{
    return _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(64)), bytes);
}
[[gnu::always_inline]] inline F add(F a, F b) { return _mm_add_ps(a, b); }
[[gnu::always_inline]] inline F sub(F a, F b) { return _mm_sub_ps(a, b); }
[[gnu::always_inline]] inline F mul(F a, F b) { return _mm_mul_ps(a, b); }
[[gnu::always_inline]] inline F div(F a, F b) { return _mm_div_ps(a, b); }
[[gnu::always_inline]] inline F mulAdd(F a, F b, F c) { return _mm_add_ps(_mm_mul_ps(a, b), c); }
[[gnu::always_inline]] inline F squareRoot(F value) { return _mm_sqrt_ps(value); }
// b where either is not a number.
[[gnu::always_inline]] inline F minFloats(F a, F b) { return _mm_min_ps(a, b); }
[[gnu::always_inline]] inline Mask equal(I a, I b) { return _mm_cmpeq_epi32(a, b); }
[[gnu::always_inline]] inline Mask both(Mask a, Mask b) { return _mm_and_si128(a, b); }
[[gnu::always_inline]] inline F select(Mask mask, F whenTrue, F whenFalse)
{
    return _mm_blendv_ps(whenFalse, whenTrue, _mm_castsi128_ps(mask));
}
[[gnu::always_inline]] inline I selectInts(Mask mask, I whenTrue, I whenFalse)
{
    return _mm_blendv_epi8(whenFalse, whenTrue, mask);
}
// whenNegative where the sign bit of `sign` is set.
[[gnu::always_inline]] inline F selectBySign(F sign, F whenNegative, F otherwise)
{
    return _mm_blendv_ps(otherwise, whenNegative, sign);
}
// Each pair's channels as table indices, the backdrop's byte over the
// source's, pixel p's at indexOf(p).
[[gnu::always_inline]] inline void storeIndices(uint16_t* indices, I src, I dst)
{
    _mm_store_si128(reinterpret_cast<I*>(indices), _mm_unpacklo_epi8(src, dst));
    _mm_store_si128(reinterpret_cast<I*>(indices + 8), _mm_unpackhi_epi8(src, dst));
}
constexpr int indexOf(int p) { return 4 * p; }
[[gnu::always_inline]] inline unsigned bitsOf(Mask mask) { return unsigned(_mm_movemask_ps(_mm_castsi128_ps(mask))); }
// The sign bit of each lane, lane i at bit i.
[[gnu::always_inline]] inline unsigned signBits(F value) { return unsigned(_mm_movemask_ps(value)); }
// The bytes of three vectors of channels (the low byte of each lane, held
// to 0 and 255) in their pixels, the alpha bytes 0.
[[gnu::always_inline]] inline I pixelOrder()
{
    const char z = char(0x80);
    return _mm_setr_epi8(0, 4, 8, z, 1, 5, 9, z, 2, 6, 10, z, 3, 7, 11, z);
}
[[gnu::always_inline]] inline I packedBytes(I red, I green, I blue)
{
    return _mm_shuffle_epi8(_mm_packus_epi16(_mm_packs_epi32(red, green), _mm_packs_epi32(blue, blue)), pixelOrder());
}
// 0xFF for each byte of 0.
[[gnu::always_inline]] inline I zeroBytes(I pixels) { return _mm_cmpeq_epi8(pixels, _mm_setzero_si128()); }
[[gnu::always_inline]] inline I orBits(I a, I b) { return _mm_or_si128(a, b); }
// Soft light's groups over an opaque backdrop whose sources are not all
// opaque take the table's two halves at full opacity (see
// bytesFromEvenHalf), where the floats took twice as long as a group of
// opaque pairs.
constexpr bool edgesFromTable = true;
// Each source byte held to its alpha As and moved up by (255 − As) / 2,
// truncated, its place in the table's half of As's parity; the alpha byte
// As itself.
[[gnu::always_inline]] inline I evenHalfColumns(I src)
{
    const I alpha = _mm_shuffle_epi8(src, alphaMask());
    const I halved =
        _mm_and_si128(_mm_srli_epi16(_mm_xor_si128(alpha, _mm_set1_epi8(-1)), 1), _mm_set1_epi32(0x007F7F7F));
    return _mm_add_epi8(_mm_min_epu8(src, alpha), halved);
}

#include "render/ImageEditorSoftLightDivideFloatLanes.inc"

} // namespace sse41
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// Eight pixels with AVX2 and FMA.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif
namespace avx2 {

using F = __m256;
using I = __m256i;
using Mask = __m256i;
constexpr int lanes = 8;
constexpr bool fused = true;
constexpr bool tableFirst = false;
// Divide's groups of opaque pairs below full opacity: the floats' quotient,
// value and whole-B check for each channel took a 4096² layer at 70 % 28 ms,
// against 19 through the gathers.
constexpr bool gathers = true;
// Soft light takes every group of opaque pairs after a float group from
// the table by scalar loads and stores (see pairsFromTable).
constexpr bool scalarBeside = true;
constexpr bool sidesByChannel = true;
constexpr bool pairedStores = false;

[[gnu::always_inline]] inline I loadPixels(const uint8_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const I*>(p));
}
[[gnu::always_inline]] inline void storePixels(uint8_t* p, I pixels)
{
    _mm256_storeu_si256(reinterpret_cast<I*>(p), pixels);
}
[[gnu::always_inline]] inline bool allOpaque(I pixels)
{
    return _mm256_testc_si256(pixels, _mm256_set1_epi32(int(0xFF000000u)));
}
[[gnu::always_inline]] inline I alphaOf(I pixels) { return _mm256_srli_epi32(pixels, 24); }
[[gnu::always_inline]] inline bool noneShown(I alpha) { return _mm256_testz_si256(alpha, alpha); }
[[gnu::always_inline]] inline I packPixels(I red, I green, I blue)
{
    return _mm256_or_si256(_mm256_or_si256(red, _mm256_slli_epi32(green, 8)),
                           _mm256_or_si256(_mm256_slli_epi32(blue, 16), _mm256_set1_epi32(int(0xFF000000u))));
}
// The shuffle that puts channel `index` of each pixel in its 32-bit lane,
// in each 128-bit lane.
[[gnu::always_inline]] inline __m128i byteMask(int index)
{
    const char z = char(0x80);
    const auto c = char(index);
    return _mm_setr_epi8(c, z, z, z, char(4 + c), z, z, z, char(8 + c), z, z, z, char(12 + c), z, z, z);
}
// The shuffle that puts each pixel's alpha in all four of its bytes.
[[gnu::always_inline]] inline __m128i alphaMask()
{
    return _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
}
[[gnu::always_inline]] inline I byteOf(I pixels, int index)
{
    return _mm256_shuffle_epi8(pixels, _mm256_broadcastsi128_si256(byteMask(index)));
}
// The channels of each pixel held to its alpha, as the straight colour is.
[[gnu::always_inline]] inline I clampToAlpha(I pixels)
{
    return _mm256_min_epu8(pixels, _mm256_shuffle_epi8(pixels, _mm256_broadcastsi128_si256(alphaMask())));
}
[[gnu::always_inline]] inline Mask greaterFloats(F a, F b)
{
    return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_GT_OQ));
}
[[gnu::always_inline]] inline F mulSub(F a, F b, F c) { return _mm256_fmsub_ps(a, b, c); }
[[gnu::always_inline]] inline F roundedFloats(F value)
{
    return _mm256_round_ps(value, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
}
[[gnu::always_inline]] inline F absolute(F value) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0F), value); }
[[gnu::always_inline]] inline F maxFloats(F a, F b) { return _mm256_max_ps(a, b); }
[[gnu::always_inline]] inline F splat(float value) { return _mm256_set1_ps(value); }
[[gnu::always_inline]] inline I splatInts(int value) { return _mm256_set1_epi32(value); }
[[gnu::always_inline]] inline F toFloats(I value) { return _mm256_cvtepi32_ps(value); }
[[gnu::always_inline]] inline I truncate(F value) { return _mm256_cvttps_epi32(value); }
[[gnu::always_inline]] inline I nearestInts(F value) { return _mm256_cvtps_epi32(value); }
[[gnu::always_inline]] inline I addInts(I a, I b) { return _mm256_add_epi32(a, b); }
[[gnu::always_inline]] inline I subInts(I a, I b) { return _mm256_sub_epi32(a, b); }
using ByteBits = unsigned;
constexpr ByteBits channelBits = 0x11111111;
constexpr ByteBits colourBits = 0x77777777;
[[gnu::always_inline]] inline ByteBits topBits(I bytes) { return unsigned(_mm256_movemask_epi8(bytes)); }
[[gnu::always_inline]] inline I fromSixtyFour(I bytes)
{
    return _mm256_cmpeq_epi8(_mm256_max_epu8(bytes, _mm256_set1_epi8(64)), bytes);
}
[[gnu::always_inline]] inline F add(F a, F b) { return _mm256_add_ps(a, b); }
[[gnu::always_inline]] inline F sub(F a, F b) { return _mm256_sub_ps(a, b); }
[[gnu::always_inline]] inline F mul(F a, F b) { return _mm256_mul_ps(a, b); }
[[gnu::always_inline]] inline F div(F a, F b) { return _mm256_div_ps(a, b); }
[[gnu::always_inline]] inline F mulAdd(F a, F b, F c) { return _mm256_fmadd_ps(a, b, c); }
[[gnu::always_inline]] inline F squareRoot(F value) { return _mm256_sqrt_ps(value); }
[[gnu::always_inline]] inline F minFloats(F a, F b) { return _mm256_min_ps(a, b); }
[[gnu::always_inline]] inline Mask equal(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
[[gnu::always_inline]] inline Mask notEqual(I a, I b)
{
    return _mm256_xor_si256(_mm256_cmpeq_epi32(a, b), _mm256_set1_epi32(-1));
}
[[gnu::always_inline]] inline Mask both(Mask a, Mask b) { return _mm256_and_si256(a, b); }
[[gnu::always_inline]] inline Mask butNot(Mask a, Mask b) { return _mm256_andnot_si256(b, a); }
[[gnu::always_inline]] inline F select(Mask mask, F whenTrue, F whenFalse)
{
    return _mm256_blendv_ps(whenFalse, whenTrue, _mm256_castsi256_ps(mask));
}
[[gnu::always_inline]] inline I selectInts(Mask mask, I whenTrue, I whenFalse)
{
    return _mm256_blendv_epi8(whenFalse, whenTrue, mask);
}
[[gnu::always_inline]] inline F selectBySign(F sign, F whenNegative, F otherwise)
{
    return _mm256_blendv_ps(otherwise, whenNegative, sign);
}
[[gnu::always_inline]] inline unsigned bitsOf(Mask mask)
{
    return unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(mask)));
}
[[gnu::always_inline]] inline unsigned signBits(F value) { return unsigned(_mm256_movemask_ps(value)); }
// sse41's, in each 128-bit lane.
[[gnu::always_inline]] inline I packedBytes(I red, I green, I blue)
{
    return _mm256_shuffle_epi8(_mm256_packus_epi16(_mm256_packs_epi32(red, green), _mm256_packs_epi32(blue, blue)),
                               _mm256_broadcastsi128_si256(sse41::pixelOrder()));
}
[[gnu::always_inline]] inline I zeroBytes(I pixels) { return _mm256_cmpeq_epi8(pixels, _mm256_setzero_si256()); }
[[gnu::always_inline]] inline I orBits(I a, I b) { return _mm256_or_si256(a, b); }
// The soft edges keep their floats: from the table's two halves they took
// the blend benchmark's layer from 14.5 to 19.8 ms.
constexpr bool edgesFromTable = false;
[[gnu::always_inline]] inline I evenHalfColumns(I src) { return src; }
// Eight opaque pairs' colour bytes from the opaque table, a gather for
// each channel (the table holds three bytes more past its end, so each read
// may take a whole word).
[[gnu::always_inline]] inline I gatheredFromTable(const uint8_t* table, I dst, I src)
{
    const I byte = _mm256_set1_epi32(0xff);
    const auto channel = [&](int shift) __attribute__((always_inline))
    {
        const I indices = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(src, shift), byte),
                                          _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(dst, shift), byte), 8));
        return _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(table), indices, 1), byte);
    };
    return packPixels(channel(0), channel(8), channel(16));
}
// Each pair's channels as table indices, the backdrop's byte over the
// source's: the unpacks keep to the 128-bit halves, so pixel p's words lie
// at indexOf(p).
[[gnu::always_inline]] inline void storeIndices(uint16_t* indices, I src, I dst)
{
    _mm256_store_si256(reinterpret_cast<I*>(indices), _mm256_unpacklo_epi8(src, dst));
    _mm256_store_si256(reinterpret_cast<I*>(indices + 16), _mm256_unpackhi_epi8(src, dst));
}
constexpr int indexOf(int p) { return (p & 4) * 2 + (p & 2) * 8 + (p & 1) * 4; }

#include "render/ImageEditorSoftLightDivideFloatLanes.inc"

} // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// Sixteen pixels with AVX-512: compares into mask registers.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512vl,avx512bw,avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl,avx512bw,avx2,fma")
#endif
namespace avx512 {

using F = __m512;
using I = __m512i;
using Mask = __mmask16;
constexpr int lanes = 16;
constexpr bool fused = true;
constexpr bool tableFirst = false;
// Gathers of sixteen lanes took divide at 70 % from 16 to 19 ms.
constexpr bool gathers = false;
// Sixteen float lanes cost less than sixteen pixels' scalar reads of the
// table: beside them those took 20 ms against 12.
constexpr bool scalarBeside = false;
constexpr bool sidesByChannel = true;
constexpr bool pairedStores = false;

[[gnu::always_inline]] inline I loadPixels(const uint8_t* p) { return _mm512_loadu_si512(p); }
[[gnu::always_inline]] inline void storePixels(uint8_t* p, I pixels) { _mm512_storeu_si512(p, pixels); }
[[gnu::always_inline]] inline bool allOpaque(I pixels)
{
    const I alphaBits = _mm512_set1_epi32(int(0xFF000000u));
    return _mm512_cmpeq_epi32_mask(_mm512_and_si512(pixels, alphaBits), alphaBits) == 0xffff;
}
[[gnu::always_inline]] inline I alphaOf(I pixels) { return _mm512_srli_epi32(pixels, 24); }
[[gnu::always_inline]] inline bool noneShown(I alpha) { return _mm512_test_epi32_mask(alpha, alpha) == 0; }
[[gnu::always_inline]] inline I packPixels(I red, I green, I blue)
{
    return _mm512_or_si512(_mm512_or_si512(red, _mm512_slli_epi32(green, 8)),
                           _mm512_or_si512(_mm512_slli_epi32(blue, 16), _mm512_set1_epi32(int(0xFF000000u))));
}
[[gnu::always_inline]] inline I byteOf(I pixels, int index)
{
    return _mm512_shuffle_epi8(pixels, _mm512_broadcast_i32x4(avx2::byteMask(index)));
}
[[gnu::always_inline]] inline I clampToAlpha(I pixels)
{
    return _mm512_min_epu8(pixels, _mm512_shuffle_epi8(pixels, _mm512_broadcast_i32x4(avx2::alphaMask())));
}
[[gnu::always_inline]] inline Mask greaterFloats(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_GT_OQ); }
[[gnu::always_inline]] inline F mulSub(F a, F b, F c) { return _mm512_fmsub_ps(a, b, c); }
[[gnu::always_inline]] inline F roundedFloats(F value)
{
    return _mm512_roundscale_ps(value, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
}
[[gnu::always_inline]] inline F absolute(F value) { return _mm512_abs_ps(value); }
[[gnu::always_inline]] inline F maxFloats(F a, F b) { return _mm512_max_ps(a, b); }
[[gnu::always_inline]] inline F splat(float value) { return _mm512_set1_ps(value); }
[[gnu::always_inline]] inline I splatInts(int value) { return _mm512_set1_epi32(value); }
[[gnu::always_inline]] inline F toFloats(I value) { return _mm512_cvtepi32_ps(value); }
[[gnu::always_inline]] inline I truncate(F value) { return _mm512_cvttps_epi32(value); }
[[gnu::always_inline]] inline I nearestInts(F value) { return _mm512_cvtps_epi32(value); }
[[gnu::always_inline]] inline I addInts(I a, I b) { return _mm512_add_epi32(a, b); }
[[gnu::always_inline]] inline I subInts(I a, I b) { return _mm512_sub_epi32(a, b); }
using ByteBits = uint64_t;
constexpr ByteBits channelBits = 0x1111111111111111u;
constexpr ByteBits colourBits = 0x7777777777777777u;
[[gnu::always_inline]] inline ByteBits topBits(I bytes) { return _mm512_movepi8_mask(bytes); }
[[gnu::always_inline]] inline I fromSixtyFour(I bytes)
{
    return _mm512_movm_epi8(_mm512_cmpge_epu8_mask(bytes, _mm512_set1_epi8(64)));
}
[[gnu::always_inline]] inline F add(F a, F b) { return _mm512_add_ps(a, b); }
[[gnu::always_inline]] inline F sub(F a, F b) { return _mm512_sub_ps(a, b); }
[[gnu::always_inline]] inline F mul(F a, F b) { return _mm512_mul_ps(a, b); }
[[gnu::always_inline]] inline F div(F a, F b) { return _mm512_div_ps(a, b); }
[[gnu::always_inline]] inline F mulAdd(F a, F b, F c) { return _mm512_fmadd_ps(a, b, c); }
[[gnu::always_inline]] inline F squareRoot(F value) { return _mm512_sqrt_ps(value); }
[[gnu::always_inline]] inline F minFloats(F a, F b) { return _mm512_min_ps(a, b); }
[[gnu::always_inline]] inline Mask equal(I a, I b) { return _mm512_cmpeq_epi32_mask(a, b); }
[[gnu::always_inline]] inline Mask notEqual(I a, I b) { return _mm512_cmpneq_epi32_mask(a, b); }
[[gnu::always_inline]] inline Mask both(Mask a, Mask b) { return Mask(a & b); }
[[gnu::always_inline]] inline Mask butNot(Mask a, Mask b) { return Mask(a & ~b); }
[[gnu::always_inline]] inline F select(Mask mask, F whenTrue, F whenFalse)
{
    return _mm512_mask_blend_ps(mask, whenFalse, whenTrue);
}
[[gnu::always_inline]] inline I selectInts(Mask mask, I whenTrue, I whenFalse)
{
    return _mm512_mask_blend_epi32(mask, whenFalse, whenTrue);
}
[[gnu::always_inline]] inline F selectBySign(F sign, F whenNegative, F otherwise)
{
    const __mmask16 negative = _mm512_cmplt_epi32_mask(_mm512_castps_si512(sign), _mm512_setzero_si512());
    return _mm512_mask_blend_ps(negative, otherwise, whenNegative);
}
[[gnu::always_inline]] inline unsigned bitsOf(Mask mask) { return mask; }
[[gnu::always_inline]] inline unsigned signBits(F value)
{
    return _mm512_cmplt_epi32_mask(_mm512_castps_si512(value), _mm512_setzero_si512());
}
[[gnu::always_inline]] inline I packedBytes(I red, I green, I blue)
{
    return _mm512_shuffle_epi8(_mm512_packus_epi16(_mm512_packs_epi32(red, green), _mm512_packs_epi32(blue, blue)),
                               _mm512_broadcast_i32x4(sse41::pixelOrder()));
}
[[gnu::always_inline]] inline I zeroBytes(I pixels)
{
    return _mm512_movm_epi8(_mm512_cmpeq_epi8_mask(pixels, _mm512_setzero_si512()));
}
[[gnu::always_inline]] inline I orBits(I a, I b) { return _mm512_or_si512(a, b); }
// Sixteen pixels' scalar reads cost more than their floats (as for opaque
// pairs, see scalarBeside).
constexpr bool edgesFromTable = false;
[[gnu::always_inline]] inline I evenHalfColumns(I src) { return src; }
[[gnu::always_inline]] inline I gatheredFromTable(const uint8_t*, I dst, I) { return dst; }
// avx2::storeIndices, four 128-bit quarters.
[[gnu::always_inline]] inline void storeIndices(uint16_t* indices, I src, I dst)
{
    _mm512_store_si512(indices, _mm512_unpacklo_epi8(src, dst));
    _mm512_store_si512(indices + 32, _mm512_unpackhi_epi8(src, dst));
}
constexpr int indexOf(int p) { return (p >> 2) * 8 + (p & 2) * 16 + (p & 1) * 4; }

#include "render/ImageEditorSoftLightDivideFloatLanes.inc"

} // namespace avx512
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

} // namespace
#endif

int blendSixteens(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                  const uint8_t* table, const ImageEditorOpacityFloatForms* weights, Doubles doubles)
{
#if defined(NILT_HAVE_SOFT_DIVIDE_FLOATS)
    return avx512::blendRuns(mode, backdrop, source, count, opacity, table, weights, doubles);
#else
    (void)mode, (void)backdrop, (void)source, (void)count, (void)opacity, (void)table, (void)weights, (void)doubles;
    return 0;
#endif
}

int blendFours(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
               const uint8_t* table, const ImageEditorOpacityFloatForms* weights, Doubles doubles)
{
#if defined(NILT_HAVE_SOFT_DIVIDE_FLOATS)
    return sse41::blendRuns(mode, backdrop, source, count, opacity, table, weights, doubles);
#else
    (void)mode, (void)backdrop, (void)source, (void)count, (void)opacity, (void)table, (void)weights, (void)doubles;
    return 0;
#endif
}

int blendEights(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                const uint8_t* table, const ImageEditorOpacityFloatForms* weights, Doubles doubles)
{
#if defined(NILT_HAVE_SOFT_DIVIDE_FLOATS)
    return avx2::blendRuns(mode, backdrop, source, count, opacity, table, weights, doubles);
#else
    (void)mode, (void)backdrop, (void)source, (void)count, (void)opacity, (void)table, (void)weights, (void)doubles;
    return 0;
#endif
}

} // namespace nilt::ImageEditorSoftLightDivideFloat

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
