#include "render/ImageEditorHslBlendKernel.h"

#include "pixels/PixelMath.h"
#include "platform/DoubleLanes.h"
#include "platform/ProcessorFeatures.h"
#include "render/ImageEditorHslFloatBlend.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_HSL_LANES 1
#if !defined(__clang__)
// GCC 12 takes the undefined start value inside several AVX-512 intrinsics
// (max, min, conversions, gathers) for a read of an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace nilt::ImageEditorHslBlendKernel {

#if defined(NILT_HAVE_HSL_LANES)
namespace {

using M = ImageEditorBlendMode;

// The four pixels on processors with AVX2 and FMA, chosen at run time (the
// build targets baseline x86-64): four doubles to a register. Every
// function here takes the target (clang has a pragma of its own for it),
// and the helpers are always inlined into the kernel, so no 256-bit value
// crosses a call.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif
namespace avx2 {

using namespace DoubleLanes::avx2;

[[gnu::always_inline]] inline Four zero() { return _mm256_setzero_pd(); }
[[gnu::always_inline]] inline Four equal(Four a, Four b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
// `whenTrue` where the mask's lane is set, `whenFalse` elsewhere.
[[gnu::always_inline]] inline Four select(Four mask, Four whenTrue, Four whenFalse)
{
    return _mm256_blendv_pd(whenFalse, whenTrue, mask);
}
// Each lane truncated toward zero, as 32-bit lanes.
[[gnu::always_inline]] inline __m128i truncated(Four value) { return _mm256_cvttpd_epi32(value); }

// byte / 255, the very double the division gives: the product with the
// rounded reciprocal is off by an ulp for some bytes, and one correction
// step from its exact remainder (fused, so the remainder is not rounded)
// lands on the quotient for all 256.
[[gnu::always_inline]] inline Four unitOf(__m128i bytes)
{
    const Four value = _mm256_cvtepi32_pd(bytes);
    const Four reciprocal = splat(1.0 / 255);
    const Four estimate = _mm256_mul_pd(value, reciprocal);
    const Four remainder = _mm256_fnmadd_pd(estimate, splat(255), value);
    return _mm256_fmadd_pd(remainder, reciprocal, estimate);
}

// The table's doubles at four 32-bit indices.
[[gnu::always_inline]] inline Four lookUp(const double* table, __m128i indices)
{
    return _mm256_i32gather_pd(table, indices, 8);
}

#include "render/ImageEditorHslBlendFour.inc"

// Eight pixels at a time, in floats where the backdrop is opaque, else the
// four-pixel doubles.
template <ImageEditorBlendMode Mode>
int blendEights(uint8_t* backdrop, const uint8_t* source, int count, double opacity)
{
    int i = 0;
    while (i + 8 <= count) {
        i += ImageEditorHslFloatBlend::blendEights(Mode, backdrop + 4 * i, source + 4 * i, count - i, opacity,
                                                   blendFour<Mode>);
        if (i + 8 <= count)
            i += blendFour<Mode>(backdrop + 4 * i, source + 4 * i, 8, opacity);
    }
    return i + blendFour<Mode>(backdrop + 4 * i, source + 4 * i, count - i, opacity);
}

int blendLeadingPixels(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity)
{
    switch (mode) {
    case M::hue:
        return blendEights<M::hue>(backdrop, source, count, opacity);
    case M::saturation:
        return blendEights<M::saturation>(backdrop, source, count, opacity);
    case M::color:
        return blendEights<M::color>(backdrop, source, count, opacity);
    case M::luminosity:
        return blendEights<M::luminosity>(backdrop, source, count, opacity);
    default:
        return blendLeadingFours(mode, backdrop, source, count, opacity);
    }
}

} // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// The four pixels on processors with SSE4.1 and no AVX2: the same four
// lanes, two doubles to a register.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.1")
#endif
namespace sse41 {

using namespace DoubleLanes::sse41;

[[gnu::always_inline]] inline Four zero() { return {_mm_setzero_pd(), _mm_setzero_pd()}; }
[[gnu::always_inline]] inline Four equal(Four a, Four b)
{
    return {_mm_cmpeq_pd(a.low, b.low), _mm_cmpeq_pd(a.high, b.high)};
}
[[gnu::always_inline]] inline Four select(Four mask, Four whenTrue, Four whenFalse)
{
    return {_mm_blendv_pd(whenFalse.low, whenTrue.low, mask.low),
            _mm_blendv_pd(whenFalse.high, whenTrue.high, mask.high)};
}
[[gnu::always_inline]] inline __m128i truncated(Four value)
{
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(value.low), _mm_cvttpd_epi32(value.high));
}

// byte / 255: without FMA the division itself, correctly rounded.
// No gather here: four scalar loads, their indices taken out two at a time
// (quicker than through memory).
[[gnu::always_inline]] inline Four lookUp(const double* table, __m128i indices)
{
    const auto low = uint64_t(_mm_cvtsi128_si64(indices));
    const auto high = uint64_t(_mm_extract_epi64(indices, 1));
    return {_mm_setr_pd(table[uint32_t(low)], table[low >> 32]), _mm_setr_pd(table[uint32_t(high)], table[high >> 32])};
}

// byte / 255 from the table of the divisions: without FMA the division
// itself is the exact form, and two of them cost more than the four loads
// (colour and luminosity took 7 % and 12 % longer with it).
[[gnu::always_inline]] inline Four unitOf(__m128i bytes) { return lookUp(PixelMath::unitTable().data(), bytes); }

#include "render/ImageEditorHslBlendFour.inc"

// Four pixels at a time, in floats where the backdrop is opaque, else the
// doubles.
template <ImageEditorBlendMode Mode>
int blendFours(uint8_t* backdrop, const uint8_t* source, int count, double opacity,
               const ImageEditorOpacityWeights* weights)
{
    int i = 0;
    while (i + 4 <= count) {
        i += ImageEditorHslFloatBlend::blendFours(Mode, backdrop + 4 * i, source + 4 * i, count - i, opacity,
                                                  blendFour<Mode>, weights);
        if (i + 4 <= count)
            i += blendFour<Mode>(backdrop + 4 * i, source + 4 * i, 4, opacity);
    }
    return i;
}

int blendLeadingPixels(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                       const ImageEditorOpacityWeights* weights)
{
    switch (mode) {
    case M::hue:
        return blendFours<M::hue>(backdrop, source, count, opacity, weights);
    case M::saturation:
        return blendFours<M::saturation>(backdrop, source, count, opacity, weights);
    case M::color:
        return blendFours<M::color>(backdrop, source, count, opacity, weights);
    case M::luminosity:
        return blendFours<M::luminosity>(backdrop, source, count, opacity, weights);
    default:
        return blendLeadingFours(mode, backdrop, source, count, opacity);
    }
}

} // namespace sse41
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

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

// hslChannel, eight lanes, wrapping t only on the side it can cross.
template <int Wrap>
NILT_AVX512_INLINE __m512d hslChannel8(__m512d p, __m512d q, __m512d t)
{
    const __m512d one = splat(1);
    if constexpr (Wrap > 0)
        t = _mm512_mask_sub_pd(t, compare8<_CMP_GE_OQ>(t, one), t, one);
    else if constexpr (Wrap < 0)
        t = _mm512_mask_add_pd(t, compare8<_CMP_LT_OQ>(t, _mm512_setzero_pd()), t, one);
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
    return {select8(grey, l, hslChannel8<1>(p, q, _mm512_add_pd(c.hue, third))),
            select8(grey, l, hslChannel8<0>(p, q, c.hue)),
            select8(grey, l, hslChannel8<-1>(p, q, _mm512_sub_pd(c.hue, third)))};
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

// Eight pixels in the formula's doubles.
template <ImageEditorBlendMode Mode>
NILT_AVX512_INLINE void blendEightAt(uint8_t* b, const uint8_t* source, double opacity)
{
    const double* straight = PixelMath::straightTable();
    const __m512d one = splat(1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaqueAlpha = _mm256_set1_epi32(255);
    const bool full = opacity == 1;
    {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
        const __m256i alphaS = _mm256_srli_epi32(src, 24);
        const __mmask8 shown = _mm256_cmpneq_epi32_mask(alphaS, zero);
        if (shown == 0)
            return;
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
            return;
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
}

// Whole eights in the formula's doubles, for the lanes the floats leave.
template <ImageEditorBlendMode Mode>
NILT_AVX512_TARGET int blendEightsInDoubles(uint8_t* backdrop, const uint8_t* source, int count, double opacity)
{
    for (int i = 0; i + 8 <= count; i += 8)
        blendEightAt<Mode>(backdrop + 4 * i, source + 4 * i, opacity);
    return count;
}

template <ImageEditorBlendMode Mode>
NILT_AVX512_TARGET int blendEight(uint8_t* backdrop, const uint8_t* source, int count, double opacity)
{
    int i = 0;
    while (i + 8 <= count) {
        i += ImageEditorHslFloatBlend::blendSixteens(Mode, backdrop + 4 * i, source + 4 * i, count - i, opacity,
                                                     blendEightsInDoubles<Mode>);
        if (i + 8 > count)
            break;
        blendEightAt<Mode>(backdrop + 4 * i, source + 4 * i, opacity);
        i += 8;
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
                       const ImageEditorOpacityWeights* weights, Lanes lanes)
{
#if defined(NILT_HAVE_HSL_LANES)
    const bool any = lanes == Lanes::best;
    if ((any || lanes == Lanes::eight) && hasAvx512()) {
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
    if ((any || lanes == Lanes::four) && hasAvx2())
        return avx2::blendLeadingPixels(mode, backdrop, source, count, opacity);
    if ((any || lanes == Lanes::sse41) && processorHasSse41())
        return sse41::blendLeadingPixels(mode, backdrop, source, count, opacity, weights);
    return 0;
#else
    (void)mode;
    (void)backdrop;
    (void)source;
    (void)count;
    (void)opacity;
    (void)weights;
    (void)lanes;
    return 0;
#endif
}

} // namespace nilt::ImageEditorHslBlendKernel

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
