#include "render/ImageEditorHslBlendKernel.h"

#include "pixels/PixelMath.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_HSL_AVX2 1
#if !defined(__clang__)
// GCC 12 takes the undefined start value inside several AVX-512 intrinsics
// (max, min, conversions, gathers) for a read of an uninitialised variable.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace nilt::ImageEditorHslBlendKernel {

#if defined(NILT_HAVE_HSL_AVX2)
namespace {

using M = ImageEditorBlendMode;

// Helpers share the kernel's target and are always inlined into it, so no
// 256-bit value crosses a call.
#define NILT_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

struct Rgb4 {
    __m256d red, green, blue;
};

struct Hsl4 {
    __m256d hue, saturation, lightness;
};

NILT_AVX2_INLINE __m256d select(__m256d mask, __m256d whenTrue, __m256d whenFalse)
{
    return _mm256_blendv_pd(whenFalse, whenTrue, mask);
}

// BlendFormula::hsl lane by lane, each branch's operations on the lanes that
// take it, and only the parts the mode uses (a grey has hue and saturation
// 0). Values are finite and non-negative, where max and min agree with
// std's; halving is exact, as a multiplication or a division alike.
template <bool withHue, bool withSaturation>
NILT_AVX2_INLINE Hsl4 hsl(const Rgb4& c)
{
    const __m256d maximum = _mm256_max_pd(_mm256_max_pd(c.red, c.green), c.blue);
    const __m256d minimum = _mm256_min_pd(_mm256_min_pd(c.red, c.green), c.blue);
    const __m256d sum = _mm256_add_pd(maximum, minimum);
    Hsl4 result{_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_mul_pd(sum, _mm256_set1_pd(0.5))};
    if constexpr (withHue || withSaturation) {
        const __m256d two = _mm256_set1_pd(2);
        const __m256d grey = _mm256_cmp_pd(maximum, minimum, _CMP_EQ_OQ);
        const __m256d d = _mm256_sub_pd(maximum, minimum);
        if constexpr (withSaturation) {
            const __m256d high = _mm256_cmp_pd(result.lightness, _mm256_set1_pd(0.5), _CMP_GT_OQ);
            const __m256d saturation =
                _mm256_div_pd(d, select(high, _mm256_sub_pd(_mm256_sub_pd(two, maximum), minimum), sum));
            result.saturation = _mm256_andnot_pd(grey, saturation);
        }
        if constexpr (withHue) {
            // ((g − b) / d + (g < b ? 6 : 0)) / 6 where red is largest,
            // ((b − r) / d + 2) / 6 where green is, ((r − g) / d + 4) / 6 else.
            const __m256d six = _mm256_set1_pd(6);
            const __m256d isRed = _mm256_cmp_pd(maximum, c.red, _CMP_EQ_OQ);
            const __m256d isGreen = _mm256_cmp_pd(maximum, c.green, _CMP_EQ_OQ);
            const __m256d difference =
                select(isRed, _mm256_sub_pd(c.green, c.blue),
                       select(isGreen, _mm256_sub_pd(c.blue, c.red), _mm256_sub_pd(c.red, c.green)));
            const __m256d wrap = _mm256_and_pd(_mm256_cmp_pd(c.green, c.blue, _CMP_LT_OQ), six);
            const __m256d offset = select(isRed, wrap, select(isGreen, two, _mm256_set1_pd(4)));
            const __m256d hue = _mm256_div_pd(_mm256_add_pd(_mm256_div_pd(difference, d), offset), six);
            result.hue = _mm256_andnot_pd(grey, hue);
        }
    }
    return result;
}

// AdjustmentColorMath::hslChannel for t within (-1, 2), as hues here are.
NILT_AVX2_INLINE __m256d hslChannel(__m256d p, __m256d q, __m256d t)
{
    const __m256d one = _mm256_set1_pd(1);
    t = select(_mm256_cmp_pd(t, _mm256_setzero_pd(), _CMP_LT_OQ), _mm256_add_pd(t, one),
               select(_mm256_cmp_pd(t, one, _CMP_GE_OQ), _mm256_sub_pd(t, one), t));
    const __m256d six = _mm256_set1_pd(6);
    const __m256d span = _mm256_sub_pd(q, p);
    const __m256d rising = _mm256_add_pd(p, _mm256_mul_pd(_mm256_mul_pd(span, six), t));
    const __m256d falling =
        _mm256_add_pd(p, _mm256_mul_pd(_mm256_mul_pd(span, _mm256_sub_pd(_mm256_set1_pd(2.0 / 3.0), t)), six));
    return select(_mm256_cmp_pd(t, _mm256_set1_pd(1.0 / 6.0), _CMP_LT_OQ), rising,
                  select(_mm256_cmp_pd(t, _mm256_set1_pd(0.5), _CMP_LT_OQ), q,
                         select(_mm256_cmp_pd(t, _mm256_set1_pd(2.0 / 3.0), _CMP_LT_OQ), falling, p)));
}

// BlendFormula::rgb.
NILT_AVX2_INLINE Rgb4 rgb(const Hsl4& c)
{
    const __m256d one = _mm256_set1_pd(1);
    const __m256d l = c.lightness;
    const __m256d s = c.saturation;
    const __m256d q = select(_mm256_cmp_pd(l, _mm256_set1_pd(0.5), _CMP_LT_OQ), _mm256_mul_pd(l, _mm256_add_pd(one, s)),
                             _mm256_sub_pd(_mm256_add_pd(l, s), _mm256_mul_pd(l, s)));
    const __m256d p = _mm256_sub_pd(_mm256_mul_pd(_mm256_set1_pd(2), l), q);
    const __m256d third = _mm256_set1_pd(0.3333333333333333);
    const __m256d grey = _mm256_cmp_pd(s, _mm256_setzero_pd(), _CMP_LE_OQ);
    return {select(grey, l, hslChannel(p, q, _mm256_add_pd(c.hue, third))), select(grey, l, hslChannel(p, q, c.hue)),
            select(grey, l, hslChannel(p, q, _mm256_sub_pd(c.hue, third)))};
}

// PixelMath::byteFromBlendedUnit, as 32-bit lanes.
NILT_AVX2_INLINE __m128i bytesFromUnit(__m256d value)
{
    const __m256d scaled =
        _mm256_add_pd(_mm256_mul_pd(value, _mm256_set1_pd(255)), _mm256_set1_pd(PixelMath::blendHalfNoise));
    const __m256d low = _mm256_cmp_pd(scaled, _mm256_set1_pd(0.5), _CMP_GE_OQ); // false for NaN
    const __m256d high = _mm256_cmp_pd(scaled, _mm256_set1_pd(254.5), _CMP_GE_OQ);
    const __m256d rounded = _mm256_add_pd(scaled, _mm256_set1_pd(PixelMath::justBelowHalf));
    return _mm256_cvttpd_epi32(select(high, _mm256_set1_pd(255), _mm256_and_pd(low, rounded)));
}

NILT_AVX2_INLINE __m128i channel(__m128i pixels, int index)
{
    return _mm_and_si128(_mm_srli_epi32(pixels, 8 * index), _mm_set1_epi32(0xff));
}

// The straight value of channel `index` of four pixels from the table's row
// of each one's alpha.
NILT_AVX2_INLINE __m256d straightChannel(const double* table, __m128i rowStart, __m128i pixels, int index)
{
    return _mm256_i32gather_pd(table, _mm_add_epi32(rowStart, channel(pixels, index)), 8);
}

// a × ((1 − αb) × Cs + αb × B) + (1 − a) × αb × Cb, as bytes.
NILT_AVX2_INLINE __m128i compositeChannel(__m256d a, __m256d sourceShare, __m256d unitB, __m256d keep, __m256d cs,
                                          __m256d blended, __m256d cb)
{
    return bytesFromUnit(
        _mm256_add_pd(_mm256_mul_pd(a, _mm256_add_pd(_mm256_mul_pd(sourceShare, cs), _mm256_mul_pd(unitB, blended))),
                      _mm256_mul_pd(keep, cb)));
}

// byte / 255, the very double the division gives: the product with the
// rounded reciprocal is off by an ulp for some bytes, and one correction
// step from its exact remainder (fused, so the remainder is not rounded)
// lands on the quotient for all 256.
__attribute__((target("avx2,fma"), always_inline)) inline __m256d unitOf(__m128i bytes)
{
    const __m256d value = _mm256_cvtepi32_pd(bytes);
    const __m256d reciprocal = _mm256_set1_pd(1.0 / 255);
    const __m256d estimate = _mm256_mul_pd(value, reciprocal);
    const __m256d remainder = _mm256_fnmadd_pd(estimate, _mm256_set1_pd(255), value);
    return _mm256_fmadd_pd(remainder, reciprocal, estimate);
}

// The straight colour of four pixels. Where all four are opaque, as most of
// a layer over a photograph is, that is the bytes over 255, without the
// table; else each from the table's row of its alpha.
__attribute__((target("avx2,fma"), always_inline)) inline Rgb4 straightColour(const double* table, __m128i pixels,
                                                                              __m128i alpha)
{
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF)
        return {unitOf(channel(pixels, 0)), unitOf(channel(pixels, 1)), unitOf(channel(pixels, 2))};
    const __m128i row = _mm_slli_epi32(alpha, 8);
    return {straightChannel(table, row, pixels, 0), straightChannel(table, row, pixels, 1),
            straightChannel(table, row, pixels, 2)};
}

NILT_AVX2_INLINE __m128i packPixels(__m128i red, __m128i green, __m128i blue, __m128i alpha)
{
    return _mm_or_si128(_mm_or_si128(red, _mm_slli_epi32(green, 8)),
                        _mm_or_si128(_mm_slli_epi32(blue, 16), _mm_slli_epi32(alpha, 24)));
}

template <ImageEditorBlendMode Mode>
__attribute__((target("avx2,fma"))) int blendFour(uint8_t* backdrop, const uint8_t* source, int count, double opacity)
{
    const double* straight = PixelMath::straightTable();
    const __m256d one = _mm256_set1_pd(1);
    const __m128i opaqueAlpha = _mm_set1_epi32(255);
    const bool full = opacity == 1;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        uint8_t* b = backdrop + 4 * i;
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * i));
        const __m128i alphaS = _mm_srli_epi32(src, 24);
        const __m128i transparent = _mm_cmpeq_epi32(alphaS, _mm_setzero_si128());
        if (_mm_movemask_epi8(transparent) == 0xFFFF)
            continue;
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        const __m128i alphaB = _mm_srli_epi32(dst, 24);
        const bool opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(alphaS, alphaB), opaqueAlpha)) == 0xFFFF;
        const Rgb4 cs = straightColour(straight, src, alphaS);
        const Rgb4 cb = straightColour(straight, dst, alphaB);

        Hsl4 mixed;
        if constexpr (Mode == M::hue) {
            const Hsl4 hb = hsl<false, true>(cb);
            mixed = {hsl<true, false>(cs).hue, hb.saturation, hb.lightness};
        } else if constexpr (Mode == M::saturation) {
            const Hsl4 hb = hsl<true, false>(cb);
            mixed = {hb.hue, hsl<false, true>(cs).saturation, hb.lightness};
        } else if constexpr (Mode == M::color) {
            const Hsl4 hs = hsl<true, true>(cs);
            mixed = {hs.hue, hs.saturation, hsl<false, false>(cb).lightness};
        } else {
            const Hsl4 hb = hsl<true, true>(cb);
            mixed = {hb.hue, hb.saturation, hsl<false, false>(cs).lightness};
        }
        const Rgb4 blended = rgb(mixed);
        if (opaque && full) {
            // a = αb = 1: the formula leaves the blend itself, and alpha 1.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(b),
                             packPixels(bytesFromUnit(blended.red), bytesFromUnit(blended.green),
                                        bytesFromUnit(blended.blue), opaqueAlpha));
            continue;
        }

        // a = opacity × αs.
        const __m256d unitB = unitOf(alphaB);
        const __m256d a = _mm256_mul_pd(_mm256_set1_pd(opacity), unitOf(alphaS));
        const __m256d notA = _mm256_sub_pd(one, a);
        const __m256d keep = _mm256_mul_pd(notA, unitB);
        const __m256d sourceShare = _mm256_sub_pd(one, unitB);
        const __m128i red = compositeChannel(a, sourceShare, unitB, keep, cs.red, blended.red, cb.red);
        const __m128i green = compositeChannel(a, sourceShare, unitB, keep, cs.green, blended.green, cb.green);
        const __m128i blue = compositeChannel(a, sourceShare, unitB, keep, cs.blue, blended.blue, cb.blue);
        const __m128i alpha = bytesFromUnit(_mm256_add_pd(_mm256_mul_pd(unitB, notA), a));
        const __m128i pixels = packPixels(red, green, blue, alpha);
        // Transparent source pixels keep the backdrop's bytes.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_blendv_epi8(pixels, dst, transparent));
    }
    return i;
}

#undef NILT_AVX2_INLINE

// The same formula eight pixels at a time on AVX-512: twice the lanes, and
// compares into mask registers instead of blend vectors.
#define NILT_AVX512_TARGET __attribute__((target("avx512f,avx512vl")))
#define NILT_AVX512_INLINE __attribute__((target("avx512f,avx512vl"), always_inline)) inline

struct Rgb8 {
    __m512d red, green, blue;
};

struct Hsl8 {
    __m512d hue, saturation, lightness;
};

NILT_AVX512_INLINE __m512d splat(double value) { return _mm512_set1_pd(value); }

template <int predicate>
NILT_AVX512_INLINE __mmask8 compare8(__m512d a, __m512d b)
{
    return _mm512_cmp_pd_mask(a, b, predicate);
}

// whenTrue where the mask is set, whenFalse elsewhere.
NILT_AVX512_INLINE __m512d select8(__mmask8 mask, __m512d whenTrue, __m512d whenFalse)
{
    return _mm512_mask_blend_pd(mask, whenFalse, whenTrue);
}

template <bool withHue, bool withSaturation>
NILT_AVX512_INLINE Hsl8 hsl8(const Rgb8& c)
{
    const __m512d maximum = _mm512_max_pd(_mm512_max_pd(c.red, c.green), c.blue);
    const __m512d minimum = _mm512_min_pd(_mm512_min_pd(c.red, c.green), c.blue);
    const __m512d sum = _mm512_add_pd(maximum, minimum);
    Hsl8 result{_mm512_setzero_pd(), _mm512_setzero_pd(), _mm512_mul_pd(sum, splat(0.5))};
    if constexpr (withHue || withSaturation) {
        const __m512d two = splat(2);
        const __mmask8 colourful = compare8<_CMP_NEQ_OQ>(maximum, minimum);
        const __m512d d = _mm512_sub_pd(maximum, minimum);
        if constexpr (withSaturation) {
            const __mmask8 high = compare8<_CMP_GT_OQ>(result.lightness, splat(0.5));
            const __m512d denominator = select8(high, _mm512_sub_pd(_mm512_sub_pd(two, maximum), minimum), sum);
            result.saturation = _mm512_maskz_div_pd(colourful, d, denominator);
        }
        if constexpr (withHue) {
            const __m512d six = splat(6);
            const __mmask8 isRed = compare8<_CMP_EQ_OQ>(maximum, c.red);
            const __mmask8 isGreen = compare8<_CMP_EQ_OQ>(maximum, c.green);
            const __m512d difference =
                select8(isRed, _mm512_sub_pd(c.green, c.blue),
                        select8(isGreen, _mm512_sub_pd(c.blue, c.red), _mm512_sub_pd(c.red, c.green)));
            const __m512d wrap = _mm512_maskz_mov_pd(compare8<_CMP_LT_OQ>(c.green, c.blue), six);
            const __m512d offset = select8(isRed, wrap, select8(isGreen, two, splat(4)));
            result.hue = _mm512_maskz_div_pd(colourful, _mm512_add_pd(_mm512_div_pd(difference, d), offset), six);
        }
    }
    return result;
}

NILT_AVX512_INLINE __m512d hslChannel8(__m512d p, __m512d q, __m512d t)
{
    const __m512d one = splat(1);
    t = select8(compare8<_CMP_LT_OQ>(t, _mm512_setzero_pd()), _mm512_add_pd(t, one),
                select8(compare8<_CMP_GE_OQ>(t, one), _mm512_sub_pd(t, one), t));
    const __m512d six = splat(6);
    const __m512d span = _mm512_sub_pd(q, p);
    const __m512d rising = _mm512_add_pd(p, _mm512_mul_pd(_mm512_mul_pd(span, six), t));
    const __m512d falling =
        _mm512_add_pd(p, _mm512_mul_pd(_mm512_mul_pd(span, _mm512_sub_pd(splat(2.0 / 3.0), t)), six));
    return select8(compare8<_CMP_LT_OQ>(t, splat(1.0 / 6.0)), rising,
                   select8(compare8<_CMP_LT_OQ>(t, splat(0.5)), q,
                           select8(compare8<_CMP_LT_OQ>(t, splat(2.0 / 3.0)), falling, p)));
}

NILT_AVX512_INLINE Rgb8 rgb8(const Hsl8& c)
{
    const __m512d one = splat(1);
    const __m512d l = c.lightness;
    const __m512d s = c.saturation;
    const __m512d q = select8(compare8<_CMP_LT_OQ>(l, splat(0.5)), _mm512_mul_pd(l, _mm512_add_pd(one, s)),
                              _mm512_sub_pd(_mm512_add_pd(l, s), _mm512_mul_pd(l, s)));
    const __m512d p = _mm512_sub_pd(_mm512_mul_pd(splat(2), l), q);
    const __m512d third = splat(0.3333333333333333);
    const __mmask8 grey = compare8<_CMP_LE_OQ>(s, _mm512_setzero_pd());
    return {select8(grey, l, hslChannel8(p, q, _mm512_add_pd(c.hue, third))),
            select8(grey, l, hslChannel8(p, q, c.hue)),
            select8(grey, l, hslChannel8(p, q, _mm512_sub_pd(c.hue, third)))};
}

NILT_AVX512_INLINE __m256i bytesFromUnit8(__m512d value)
{
    const __m512d scaled = _mm512_add_pd(_mm512_mul_pd(value, splat(255)), splat(PixelMath::blendHalfNoise));
    const __mmask8 low = compare8<_CMP_GE_OQ>(scaled, splat(0.5)); // false for NaN
    const __mmask8 high = compare8<_CMP_GE_OQ>(scaled, splat(254.5));
    const __m512d rounded = _mm512_maskz_add_pd(low, scaled, splat(PixelMath::justBelowHalf));
    return _mm512_cvttpd_epi32(select8(high, splat(255), rounded));
}

NILT_AVX512_INLINE __m256i channel8(__m256i pixels, int index)
{
    return _mm256_and_si256(_mm256_srli_epi32(pixels, 8 * index), _mm256_set1_epi32(0xff));
}

// unitOf, eight lanes.
NILT_AVX512_INLINE __m512d unitOf8(__m256i bytes)
{
    const __m512d value = _mm512_cvtepi32_pd(bytes);
    const __m512d reciprocal = splat(1.0 / 255);
    const __m512d estimate = _mm512_mul_pd(value, reciprocal);
    const __m512d remainder = _mm512_fnmadd_pd(estimate, splat(255), value);
    return _mm512_fmadd_pd(remainder, reciprocal, estimate);
}

template <ImageEditorBlendMode Mode>
NILT_AVX512_INLINE Rgb8 blended8(const Rgb8& cb, const Rgb8& cs)
{
    Hsl8 mixed;
    if constexpr (Mode == M::hue) {
        const Hsl8 hb = hsl8<false, true>(cb);
        mixed = {hsl8<true, false>(cs).hue, hb.saturation, hb.lightness};
    } else if constexpr (Mode == M::saturation) {
        const Hsl8 hb = hsl8<true, false>(cb);
        mixed = {hb.hue, hsl8<false, true>(cs).saturation, hb.lightness};
    } else if constexpr (Mode == M::color) {
        const Hsl8 hs = hsl8<true, true>(cs);
        mixed = {hs.hue, hs.saturation, hsl8<false, false>(cb).lightness};
    } else {
        const Hsl8 hb = hsl8<true, true>(cb);
        mixed = {hb.hue, hb.saturation, hsl8<false, false>(cs).lightness};
    }
    return rgb8(mixed);
}

NILT_AVX512_INLINE __m512d straightChannel8(const double* table, __m256i rowStart, __m256i pixels, int index)
{
    return _mm512_i32gather_pd(_mm256_add_epi32(rowStart, channel8(pixels, index)), table, 8);
}

// a × ((1 − αb) × Cs + αb × B) + (1 − a) × αb × Cb, as bytes.
NILT_AVX512_INLINE __m256i compositeChannel8(__m512d a, __m512d sourceShare, __m512d unitB, __m512d keep, __m512d cs,
                                             __m512d blended, __m512d cb)
{
    return bytesFromUnit8(
        _mm512_add_pd(_mm512_mul_pd(a, _mm512_add_pd(_mm512_mul_pd(sourceShare, cs), _mm512_mul_pd(unitB, blended))),
                      _mm512_mul_pd(keep, cb)));
}

// straightColour, eight lanes.
NILT_AVX512_INLINE Rgb8 straightColour8(const double* table, __m256i pixels, __m256i alpha)
{
    if (_mm256_cmpeq_epi32_mask(alpha, _mm256_set1_epi32(255)) == 0xff)
        return {unitOf8(channel8(pixels, 0)), unitOf8(channel8(pixels, 1)), unitOf8(channel8(pixels, 2))};
    const __m256i row = _mm256_slli_epi32(alpha, 8);
    return {straightChannel8(table, row, pixels, 0), straightChannel8(table, row, pixels, 1),
            straightChannel8(table, row, pixels, 2)};
}

NILT_AVX512_INLINE __m256i packPixels8(__m256i red, __m256i green, __m256i blue, __m256i alpha)
{
    return _mm256_or_si256(_mm256_or_si256(red, _mm256_slli_epi32(green, 8)),
                           _mm256_or_si256(_mm256_slli_epi32(blue, 16), _mm256_slli_epi32(alpha, 24)));
}

template <ImageEditorBlendMode Mode>
NILT_AVX512_TARGET int blendEight(uint8_t* backdrop, const uint8_t* source, int count, double opacity)
{
    const double* straight = PixelMath::straightTable();
    const __m512d one = splat(1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaqueAlpha = _mm256_set1_epi32(255);
    const bool full = opacity == 1;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint8_t* b = backdrop + 4 * i;
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * i));
        const __m256i alphaS = _mm256_srli_epi32(src, 24);
        const __mmask8 shown = _mm256_cmpneq_epi32_mask(alphaS, zero);
        if (shown == 0)
            continue;
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
        const __m256i alphaB = _mm256_srli_epi32(dst, 24);
        const bool opaque = _mm256_cmpeq_epi32_mask(_mm256_and_si256(alphaS, alphaB), opaqueAlpha) == 0xff;
        const Rgb8 cs = straightColour8(straight, src, alphaS);
        const Rgb8 cb = straightColour8(straight, dst, alphaB);
        const Rgb8 blended = blended8<Mode>(cb, cs);
        if (opaque && full) {
            // a = αb = 1: the formula leaves the blend itself, and alpha 1.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(b),
                                packPixels8(bytesFromUnit8(blended.red), bytesFromUnit8(blended.green),
                                            bytesFromUnit8(blended.blue), opaqueAlpha));
            continue;
        }
        const __m512d unitB = unitOf8(alphaB);
        const __m512d a = _mm512_mul_pd(splat(opacity), unitOf8(alphaS));
        const __m512d notA = _mm512_sub_pd(one, a);
        const __m512d keep = _mm512_mul_pd(notA, unitB);
        const __m512d sourceShare = _mm512_sub_pd(one, unitB);
        const __m256i pixels =
            packPixels8(compositeChannel8(a, sourceShare, unitB, keep, cs.red, blended.red, cb.red),
                        compositeChannel8(a, sourceShare, unitB, keep, cs.green, blended.green, cb.green),
                        compositeChannel8(a, sourceShare, unitB, keep, cs.blue, blended.blue, cb.blue),
                        bytesFromUnit8(_mm512_add_pd(_mm512_mul_pd(unitB, notA), a)));
        // Transparent source pixels keep the backdrop's bytes.
        _mm256_mask_storeu_epi32(b, shown, pixels);
    }
    return i;
}

#undef NILT_AVX512_INLINE
#undef NILT_AVX512_TARGET

bool hasAvx512()
{
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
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
                       Lanes lanes)
{
#if defined(NILT_HAVE_HSL_AVX2)
    if (lanes != Lanes::four && hasAvx512()) {
        switch (mode) {
        case M::hue:
            return blendEight<M::hue>(backdrop, source, count, opacity);
        case M::saturation:
            return blendEight<M::saturation>(backdrop, source, count, opacity);
        case M::color:
            return blendEight<M::color>(backdrop, source, count, opacity);
        case M::luminosity:
            return blendEight<M::luminosity>(backdrop, source, count, opacity);
        default:
            return 0;
        }
    }
    if (lanes == Lanes::eight || !hasAvx2())
        return 0;
    switch (mode) {
    case M::hue:
        return blendFour<M::hue>(backdrop, source, count, opacity);
    case M::saturation:
        return blendFour<M::saturation>(backdrop, source, count, opacity);
    case M::color:
        return blendFour<M::color>(backdrop, source, count, opacity);
    case M::luminosity:
        return blendFour<M::luminosity>(backdrop, source, count, opacity);
    default:
        return 0;
    }
#else
    (void)mode;
    (void)backdrop;
    (void)source;
    (void)count;
    (void)opacity;
    (void)lanes;
    return 0;
#endif
}

} // namespace nilt::ImageEditorHslBlendKernel
