#include "render/ImageEditorSoftLightDivideKernel.h"

#include "pixels/PixelMath.h"
#include "platform/DoubleLanes.h"
#include "platform/ProcessorFeatures.h"
#include "render/ImageEditorSoftLightDivideFloat.h"

#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_SOFT_DIVIDE_LANES 1
#if !defined(__clang__)
// GCC 12 takes the undefined start value inside several AVX-512 intrinsics
// (max, min, conversions, gathers) for a read of an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace nilt::ImageEditorSoftLightDivideKernel {

#if defined(NILT_HAVE_SOFT_DIVIDE_LANES)
namespace {

using M = ImageEditorBlendMode;

// Four pixels' 32-bit lanes, for SSE4.1 and AVX2 alike.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.1")
#endif
namespace fourPixels {

using Ints = __m128i;
constexpr int lanes = 4;
// How many pixels wideFromOpaqueTable takes, where the lanes have it.
constexpr int widePixels = 4;
[[gnu::always_inline]] inline bool wideFromOpaqueTable(const uint8_t*, const uint8_t*, uint8_t*) { return false; }

[[gnu::always_inline]] inline Ints loadPixels(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
[[gnu::always_inline]] inline void storePixels(uint8_t* p, Ints pixels)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), pixels);
}
[[gnu::always_inline]] inline Ints alphaOf(Ints pixels) { return _mm_srli_epi32(pixels, 24); }
[[gnu::always_inline]] inline bool noneShown(Ints alpha) { return _mm_testz_si128(alpha, alpha); }
[[gnu::always_inline]] inline bool allOpaque(Ints alphaS, Ints alphaB)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(alphaS, alphaB), _mm_set1_epi32(255))) == 0xFFFF;
}
[[gnu::always_inline]] inline Ints channelOf(Ints pixels, int index)
{
    return _mm_and_si128(_mm_srli_epi32(pixels, 8 * index), _mm_set1_epi32(0xff));
}
// Where channel `index` of each pixel lies in the table of straight values.
[[gnu::always_inline]] inline Ints rowIndex(Ints alpha, Ints pixels, int index)
{
    return _mm_add_epi32(_mm_slli_epi32(alpha, 8), channelOf(pixels, index));
}
// Where channel `index` of each pair lies in the opaque table.
[[gnu::always_inline]] inline Ints pairIndex(Ints src, Ints dst, int index)
{
    return _mm_or_si128(_mm_slli_epi32(channelOf(dst, index), 8), channelOf(src, index));
}
[[gnu::always_inline]] inline Ints packPixels(Ints red, Ints green, Ints blue, Ints alpha)
{
    return _mm_or_si128(_mm_or_si128(red, _mm_slli_epi32(green, 8)),
                        _mm_or_si128(_mm_slli_epi32(blue, 16), _mm_slli_epi32(alpha, 24)));
}
[[gnu::always_inline]] inline void storeShown(uint8_t* p, Ints pixels, Ints dst, Ints alphaS)
{
    storePixels(p, _mm_blendv_epi8(pixels, dst, _mm_cmpeq_epi32(alphaS, _mm_setzero_si128())));
}

// Divide over opaque pairs at full opacity is 255 b / s rounded half up and
// held to 255 (s = 0 gives 255): the formula's doubles land within 1e-12 of
// the quotient, which is either exactly a half (where the formula's noise
// rounds it up) or at least 1 / 510 from one. That is the floor of
// (510 b + s) / 2s, whole numbers below 2^24, whose float quotient is
// correctly rounded: at most n × 2^-24 / d off, below the 1 / d that keeps a
// quotient short of a whole number from it, so the floor is the same. An s
// of 0 gives an infinite or not-a-number quotient, which min turns into
// 255, as it does every quotient from 255 on (b ≥ s).
[[gnu::always_inline]] inline __m128i quotientsOf(__m128i b, __m128i s)
{
    const __m128 sf = _mm_cvtepi32_ps(s);
    const __m128 n = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(b), _mm_set1_ps(510)), sf);
    return _mm_cvttps_epi32(_mm_min_ps(_mm_div_ps(n, _mm_add_ps(sf, sf)), _mm_set1_ps(255)));
}

} // namespace fourPixels

// The four pixels on processors with SSE4.1 and no AVX2: two doubles to a
// register.
namespace sse41 {

using namespace DoubleLanes::sse41;
using namespace fourPixels;
using Doubles = Four;
using Mask = Four;

[[gnu::always_inline]] inline Four zero() { return {_mm_setzero_pd(), _mm_setzero_pd()}; }
[[gnu::always_inline]] inline Four select(Four mask, Four whenTrue, Four whenFalse)
{
    return {_mm_blendv_pd(whenFalse.low, whenTrue.low, mask.low),
            _mm_blendv_pd(whenFalse.high, whenTrue.high, mask.high)};
}
[[gnu::always_inline]] inline Four squareRoot(Four value) { return {_mm_sqrt_pd(value.low), _mm_sqrt_pd(value.high)}; }
[[gnu::always_inline]] inline Ints truncated(Four value)
{
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(value.low), _mm_cvttpd_epi32(value.high));
}
// No gather here: four scalar loads, their indices taken out two at a time.
[[gnu::always_inline]] inline Four lookUp(const double* table, Ints indices)
{
    const auto low = uint64_t(_mm_cvtsi128_si64(indices));
    const auto high = uint64_t(_mm_extract_epi64(indices, 1));
    return {_mm_setr_pd(table[uint32_t(low)], table[low >> 32]), _mm_setr_pd(table[uint32_t(high)], table[high >> 32])};
}
// byte / 255 from the table of the divisions: without FMA the division
// itself is the exact form, and dearer than the loads.
[[gnu::always_inline]] inline Four unitOf(Ints bytes) { return lookUp(PixelMath::unitTable().data(), bytes); }

// The four pixels' bytes from the opaque table, each pixel's three reads
// from its words as they lie in memory (through the vector's lanes stored
// and read back, a third slower).
[[gnu::always_inline]] inline Ints fromOpaqueTable(const uint8_t* table, const uint8_t* source, const uint8_t* backdrop,
                                                   Ints, Ints)
{
    alignas(16) uint32_t out[4];
    for (int p = 0; p < 4; ++p) {
        uint32_t s;
        uint32_t b;
        std::memcpy(&s, source + 4 * p, 4);
        std::memcpy(&b, backdrop + 4 * p, 4);
        const uint32_t red = table[(b << 8 & 0xFF00) | (s & 0xFF)];
        const uint32_t green = table[(b & 0xFF00) | (s >> 8 & 0xFF)];
        const uint32_t blue = table[(b >> 8 & 0xFF00) | (s >> 16 & 0xFF)];
        out[p] = red | green << 8 | blue << 16 | 0xFF000000u;
    }
    return _mm_load_si128(reinterpret_cast<const __m128i*>(out));
}

// Divide's quotients of sixteen opaque bytes at full opacity, alpha's too
// (see quotientsOf).
[[gnu::always_inline]] inline Ints opaqueQuotients(Ints src, Ints dst)
{
    const auto pixel = [&](__m128i b, __m128i s) __attribute__((always_inline))
    {
        return quotientsOf(_mm_cvtepu8_epi32(b), _mm_cvtepu8_epi32(s));
    };
    const __m128i first = pixel(dst, src);
    const __m128i second = pixel(_mm_srli_si128(dst, 4), _mm_srli_si128(src, 4));
    const __m128i third = pixel(_mm_srli_si128(dst, 8), _mm_srli_si128(src, 8));
    const __m128i fourth = pixel(_mm_srli_si128(dst, 12), _mm_srli_si128(src, 12));
    return _mm_packus_epi16(_mm_packus_epi32(first, second), _mm_packus_epi32(third, fourth));
}

// Over opaque backdrops, four pixels in floats where not all are opaque
// pairs (those take the table's loads, cheaper in four lanes without FMA).
constexpr int floatPixels = 4;
constexpr bool floatsFused = false;
constexpr auto floatRuns = &ImageEditorSoftLightDivideFloat::blendFours;

#include "render/ImageEditorSoftLightDivideGroups.inc"

} // namespace sse41
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// The four pixels on processors with AVX2 and FMA: four doubles to a
// register, and gathers for the tables.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif
namespace avx2 {

using namespace DoubleLanes::avx2;
using namespace fourPixels;
using Doubles = Four;
using Mask = Four;
constexpr int widePixels = 8;

[[gnu::always_inline]] inline Four zero() { return _mm256_setzero_pd(); }
[[gnu::always_inline]] inline Four select(Four mask, Four whenTrue, Four whenFalse)
{
    return _mm256_blendv_pd(whenFalse, whenTrue, mask);
}
[[gnu::always_inline]] inline Four squareRoot(Four value) { return _mm256_sqrt_pd(value); }
[[gnu::always_inline]] inline Ints truncated(Four value) { return _mm256_cvttpd_epi32(value); }
[[gnu::always_inline]] inline Four lookUp(const double* table, Ints indices)
{
    return _mm256_i32gather_pd(table, indices, 8);
}

// byte / 255, the very double the division gives: the product with the
// rounded reciprocal is off by an ulp for some bytes, and one correction
// step from its exact remainder (fused, so the remainder is not rounded)
// lands on the quotient for all 256.
[[gnu::always_inline]] inline Four unitOf(Ints bytes)
{
    const Four value = _mm256_cvtepi32_pd(bytes);
    const Four reciprocal = splat(1.0 / 255);
    const Four estimate = _mm256_mul_pd(value, reciprocal);
    const Four remainder = _mm256_fnmadd_pd(estimate, splat(255), value);
    return _mm256_fmadd_pd(remainder, reciprocal, estimate);
}

[[gnu::always_inline]] inline Ints tableBytes(const uint8_t* table, Ints indices)
{
    return _mm_and_si128(_mm_i32gather_epi32(reinterpret_cast<const int*>(table), indices, 1), _mm_set1_epi32(0xff));
}

// The table holds three bytes more past its end, so each read may take a
// whole word.
[[gnu::always_inline]] inline Ints fromOpaqueTable(const uint8_t* table, const uint8_t*, const uint8_t*, Ints src,
                                                   Ints dst)
{
    return packPixels(tableBytes(table, pairIndex(src, dst, 0)), tableBytes(table, pairIndex(src, dst, 1)),
                      tableBytes(table, pairIndex(src, dst, 2)), _mm_set1_epi32(255));
}

// Eight opaque pairs' bytes from the table, where all eight are: two
// gathers of four took a third longer than one of eight.
[[gnu::always_inline]] inline bool wideFromOpaqueTable(const uint8_t* table, const uint8_t* source, uint8_t* backdrop)
{
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(backdrop));
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    if (!_mm256_testc_si256(_mm256_and_si256(src, dst), alphaBits))
        return false;
    const __m256i byte = _mm256_set1_epi32(0xff);
    const auto channel = [&](int shift) __attribute__((always_inline))
    {
        const __m256i indices =
            _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(src, shift), byte),
                            _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(dst, shift), byte), 8));
        return _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(table), indices, 1), byte);
    };
    const __m256i red = channel(0);
    const __m256i green = channel(8);
    const __m256i blue = channel(16);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(backdrop),
                        _mm256_or_si256(_mm256_or_si256(red, _mm256_slli_epi32(green, 8)),
                                        _mm256_or_si256(_mm256_slli_epi32(blue, 16), alphaBits)));
    return true;
}

// sse41::quotientsOf, eight lanes.
[[gnu::always_inline]] inline __m256i quotientsOf(__m256i b, __m256i s)
{
    const __m256 sf = _mm256_cvtepi32_ps(s);
    const __m256 n = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(b), _mm256_set1_ps(510)), sf);
    return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_div_ps(n, _mm256_add_ps(sf, sf)), _mm256_set1_ps(255)));
}

[[gnu::always_inline]] inline Ints opaqueQuotients(Ints src, Ints dst)
{
    const __m256i low = quotientsOf(_mm256_cvtepu8_epi32(dst), _mm256_cvtepu8_epi32(src));
    const __m256i high =
        quotientsOf(_mm256_cvtepu8_epi32(_mm_srli_si128(dst, 8)), _mm256_cvtepu8_epi32(_mm_srli_si128(src, 8)));
    // The packs keep to their halves: words 0-3 of low, 0-3 of high, 4-7 of
    // low, 4-7 of high, put back in order.
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(low, high), 0xD8);
    return _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
}

constexpr int floatPixels = 8;
constexpr bool floatsFused = true;
constexpr auto floatRuns = &ImageEditorSoftLightDivideFloat::blendEights;

#include "render/ImageEditorSoftLightDivideGroups.inc"

} // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// Eight pixels on AVX-512: twice the lanes, and compares into mask
// registers instead of blend vectors.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512vl,avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl,avx2,fma")
#endif
namespace avx512 {

using Doubles = __m512d;
using Mask = __mmask8;
using Ints = __m256i;
constexpr int lanes = 8;
constexpr int widePixels = 8;
[[gnu::always_inline]] inline bool wideFromOpaqueTable(const uint8_t*, const uint8_t*, uint8_t*) { return false; }

[[gnu::always_inline]] inline Doubles splat(double value) { return _mm512_set1_pd(value); }
[[gnu::always_inline]] inline Doubles zero() { return _mm512_setzero_pd(); }
[[gnu::always_inline]] inline Mask notAbove(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
[[gnu::always_inline]] inline Mask notBelow(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
[[gnu::always_inline]] inline Doubles select(Mask mask, Doubles whenTrue, Doubles whenFalse)
{
    return _mm512_mask_blend_pd(mask, whenFalse, whenTrue);
}
[[gnu::always_inline]] inline Doubles minOf(Doubles a, Doubles b) { return _mm512_min_pd(a, b); }
[[gnu::always_inline]] inline Doubles maxOf(Doubles a, Doubles b) { return _mm512_max_pd(a, b); }
[[gnu::always_inline]] inline Doubles squareRoot(Doubles value) { return _mm512_sqrt_pd(value); }
[[gnu::always_inline]] inline Ints truncated(Doubles value) { return _mm512_cvttpd_epi32(value); }
[[gnu::always_inline]] inline Doubles lookUp(const double* table, Ints indices)
{
    return _mm512_i32gather_pd(indices, table, 8);
}
// avx2::unitOf, eight lanes.
[[gnu::always_inline]] inline Doubles unitOf(Ints bytes)
{
    const Doubles value = _mm512_cvtepi32_pd(bytes);
    const Doubles reciprocal = splat(1.0 / 255);
    const Doubles estimate = _mm512_mul_pd(value, reciprocal);
    const Doubles remainder = _mm512_fnmadd_pd(estimate, splat(255), value);
    return _mm512_fmadd_pd(remainder, reciprocal, estimate);
}

[[gnu::always_inline]] inline Ints loadPixels(const uint8_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
[[gnu::always_inline]] inline void storePixels(uint8_t* p, Ints pixels)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), pixels);
}
[[gnu::always_inline]] inline Ints alphaOf(Ints pixels) { return _mm256_srli_epi32(pixels, 24); }
[[gnu::always_inline]] inline bool noneShown(Ints alpha) { return _mm256_testz_si256(alpha, alpha); }
[[gnu::always_inline]] inline bool allOpaque(Ints alphaS, Ints alphaB)
{
    return _mm256_cmpeq_epi32_mask(_mm256_and_si256(alphaS, alphaB), _mm256_set1_epi32(255)) == 0xff;
}
[[gnu::always_inline]] inline Ints channelOf(Ints pixels, int index)
{
    return _mm256_and_si256(_mm256_srli_epi32(pixels, 8 * index), _mm256_set1_epi32(0xff));
}
[[gnu::always_inline]] inline Ints rowIndex(Ints alpha, Ints pixels, int index)
{
    return _mm256_add_epi32(_mm256_slli_epi32(alpha, 8), channelOf(pixels, index));
}
[[gnu::always_inline]] inline Ints packPixels(Ints red, Ints green, Ints blue, Ints alpha)
{
    return _mm256_or_si256(_mm256_or_si256(red, _mm256_slli_epi32(green, 8)),
                           _mm256_or_si256(_mm256_slli_epi32(blue, 16), _mm256_slli_epi32(alpha, 24)));
}
[[gnu::always_inline]] inline void storeShown(uint8_t* p, Ints pixels, Ints, Ints alphaS)
{
    _mm256_mask_storeu_epi32(p, _mm256_cmpneq_epi32_mask(alphaS, _mm256_setzero_si256()), pixels);
}
[[gnu::always_inline]] inline Ints tableBytes(const uint8_t* table, Ints src, Ints dst, int index)
{
    const Ints indices = _mm256_or_si256(_mm256_slli_epi32(channelOf(dst, index), 8), channelOf(src, index));
    return _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(table), indices, 1),
                            _mm256_set1_epi32(0xff));
}
// avx2::fromOpaqueTable, eight pixels (one gather of sixteen for two
// channels took as long as two of eight).
[[gnu::always_inline]] inline Ints fromOpaqueTable(const uint8_t* table, const uint8_t*, const uint8_t*, Ints src,
                                                   Ints dst)
{
    return packPixels(tableBytes(table, src, dst, 0), tableBytes(table, src, dst, 1), tableBytes(table, src, dst, 2),
                      _mm256_set1_epi32(255));
}

// sse41::quotientsOf, sixteen lanes.
[[gnu::always_inline]] inline __m128i quotientBytes(__m128i b, __m128i s)
{
    const __m512 sf = _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(s));
    const __m512 n = _mm512_add_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(b)), _mm512_set1_ps(510)), sf);
    return _mm512_cvtepi32_epi8(
        _mm512_cvttps_epi32(_mm512_min_ps(_mm512_div_ps(n, _mm512_add_ps(sf, sf)), _mm512_set1_ps(255))));
}

[[gnu::always_inline]] inline Ints opaqueQuotients(Ints src, Ints dst)
{
    return _mm256_set_m128i(quotientBytes(_mm256_extracti128_si256(dst, 1), _mm256_extracti128_si256(src, 1)),
                            quotientBytes(_mm256_castsi256_si128(dst), _mm256_castsi256_si128(src)));
}

constexpr int floatPixels = 16;
constexpr bool floatsFused = true;
constexpr auto floatRuns = &ImageEditorSoftLightDivideFloat::blendSixteens;

#include "render/ImageEditorSoftLightDivideGroups.inc"

} // namespace avx512
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool hasAvx512()
{
    static const bool available =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
    return available;
}

bool hasAvx2()
{
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return available;
}

} // namespace
#endif

int blendLeadingPixels(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                       const uint8_t* opaqueTable, const ImageEditorOpacityFloatForms* weights, Lanes lanes)
{
#if defined(NILT_HAVE_SOFT_DIVIDE_LANES)
    const bool any = lanes == Lanes::best;
    if ((any || lanes == Lanes::eight) && hasAvx512())
        return avx512::blendLeadingGroups(mode, backdrop, source, count, opacity, opaqueTable, weights);
    if ((any || lanes == Lanes::four) && hasAvx2())
        return avx2::blendLeadingGroups(mode, backdrop, source, count, opacity, opaqueTable, weights);
    if ((any || lanes == Lanes::sse41) && processorHasSse41())
        return sse41::blendLeadingGroups(mode, backdrop, source, count, opacity, opaqueTable, weights);
    return 0;
#else
    (void)mode;
    (void)backdrop;
    (void)source;
    (void)count;
    (void)opacity;
    (void)opaqueTable;
    (void)weights;
    (void)lanes;
    return 0;
#endif
}

} // namespace nilt::ImageEditorSoftLightDivideKernel

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
