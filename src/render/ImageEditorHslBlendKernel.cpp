#include "render/ImageEditorHslBlendKernel.h"

#include "pixels/PixelMath.h"
#include "platform/DoubleLanes.h"
#include "platform/ProcessorFeatures.h"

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

// Over an opaque backdrop the modes also run in floats, sixteen or eight
// pixels at a time. The blended value × 255 is, in exact arithmetic,
// L + s·m·u: L the lightness in bytes (255 (max + min) / 2α), m = min(L,
// 255 − L), s the saturation (the span over the smaller of max + min and
// 2α − (max + min), which the formula's two forms agree on where they meet)
// and u the hue's triangle, 3 − 2D clamped to ±1, D the distance round the
// circle of the hue in sixths (offset + difference / span, from the
// premultiplied bytes, where α cancels) from the channel's centre (0 red,
// 2 green, 4 blue): p where u = −1, q where u = 1, the rising and falling
// parts between. Each branch the formula takes meets its neighbour at the
// same value, and its grey, tie and wrap tests are the bytes' own, so the
// formula's doubles are that value to within 1e-12, plus its 1e-9 nudge.
// The floats are within 1.5e-4 of it: the quotient is off by at most 3e-8
// and D (one rounding more, below 4) by 1.5e-7, so u by 3e-7, times
// s·m ≤ 127.5; s·m's, L's and the fused step's roundings add 4.5e-5, and
// below full opacity a (5e-5 in bytes) and the mix with the backdrop's
// channel (1.6e-5). So a lane farther than halfNear from a half rounds to
// the formula's byte; a group with a lane nearer one (a grey over an odd
// sum lands on one) or with a straight colour the formula clamps (a channel
// above alpha) is left to the doubles.
constexpr float halfNear = 5e-4F;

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

// The float form (see halfNear), eight lanes, masks as vectors.
struct Parts8f {
    __m256 offset, quotient, saturation, lightness, room;
};

[[gnu::always_inline]] inline __m256i channel8f(__m256i pixels, int index)
{
    return _mm256_and_si256(_mm256_srli_epi32(pixels, 8 * index), _mm256_set1_epi32(0xff));
}

[[gnu::always_inline]] inline __m256 asMask(__m256i lanes) { return _mm256_castsi256_ps(lanes); }

// parts16, eight lanes.
template <bool withHue, bool withSaturation, bool withLightness, bool opaque>
[[gnu::always_inline]] inline Parts8f parts8f(__m256i pixels, __m256i alpha, __m256& clamped)
{
    const __m256i red = channel8f(pixels, 0);
    const __m256i green = channel8f(pixels, 1);
    const __m256i blue = channel8f(pixels, 2);
    const __m256i maximum = _mm256_max_epi32(_mm256_max_epi32(red, green), blue);
    const __m256i minimum = _mm256_min_epi32(_mm256_min_epi32(red, green), blue);
    const __m256i span = _mm256_sub_epi32(maximum, minimum);
    const __m256i sum = _mm256_add_epi32(maximum, minimum);
    const __m256 grey = asMask(_mm256_cmpeq_epi32(maximum, minimum));
    if constexpr (!opaque)
        clamped = _mm256_or_ps(clamped, asMask(_mm256_cmpgt_epi32(maximum, alpha)));
    Parts8f parts{_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps(),
                  _mm256_setzero_ps()};
    if constexpr (withHue) {
        const __m256i isRed = _mm256_cmpeq_epi32(maximum, red);
        const __m256i isGreen = _mm256_cmpeq_epi32(maximum, green);
        const __m256i difference =
            _mm256_blendv_epi8(_mm256_blendv_epi8(_mm256_sub_epi32(red, green), _mm256_sub_epi32(blue, red), isGreen),
                               _mm256_sub_epi32(green, blue), isRed);
        const __m256 wrap = _mm256_and_ps(asMask(_mm256_cmpgt_epi32(blue, green)), _mm256_set1_ps(6));
        const __m256 offset = _mm256_blendv_ps(_mm256_blendv_ps(_mm256_set1_ps(4), _mm256_set1_ps(2), asMask(isGreen)),
                                               wrap, asMask(isRed));
        const __m256 quotient = _mm256_div_ps(_mm256_cvtepi32_ps(difference), _mm256_cvtepi32_ps(span));
        parts.offset = _mm256_andnot_ps(grey, offset);
        parts.quotient = _mm256_andnot_ps(grey, quotient);
    }
    if constexpr (withSaturation) {
        const __m256i twice = opaque ? _mm256_set1_epi32(510) : _mm256_add_epi32(alpha, alpha);
        const __m256i high = _mm256_cmpgt_epi32(sum, opaque ? _mm256_set1_epi32(255) : alpha);
        const __m256i denominator = _mm256_blendv_epi8(sum, _mm256_sub_epi32(twice, sum), high);
        parts.saturation =
            _mm256_andnot_ps(grey, _mm256_div_ps(_mm256_cvtepi32_ps(span), _mm256_cvtepi32_ps(denominator)));
    }
    if constexpr (withLightness) {
        const __m256 total = _mm256_cvtepi32_ps(sum);
        const __m256 shown = asMask(_mm256_cmpgt_epi32(alpha, _mm256_setzero_si256()));
        parts.lightness = opaque ? _mm256_mul_ps(total, _mm256_set1_ps(0.5F))
                                 : _mm256_and_ps(shown, _mm256_div_ps(_mm256_mul_ps(total, _mm256_set1_ps(127.5F)),
                                                                      _mm256_cvtepi32_ps(alpha)));
        parts.room = _mm256_min_ps(parts.lightness, _mm256_sub_ps(_mm256_set1_ps(255), parts.lightness));
    }
    return parts;
}

[[gnu::always_inline]] inline __m256 absolute8f(__m256 value)
{
    return _mm256_and_ps(value, asMask(_mm256_set1_epi32(0x7fffffff)));
}

[[gnu::always_inline]] inline __m256 channelValue8f(const Parts8f& c, float centre, __m256 spread)
{
    __m256 turn = _mm256_sub_ps(c.offset, _mm256_set1_ps(centre));
    turn = _mm256_sub_ps(turn, _mm256_and_ps(_mm256_cmp_ps(turn, _mm256_set1_ps(3), _CMP_GE_OQ), _mm256_set1_ps(6)));
    turn = _mm256_add_ps(turn, _mm256_and_ps(_mm256_cmp_ps(turn, _mm256_set1_ps(-3), _CMP_LT_OQ), _mm256_set1_ps(6)));
    const __m256 distance = absolute8f(_mm256_add_ps(turn, c.quotient));
    const __m256 triangle = _mm256_min_ps(
        _mm256_set1_ps(1),
        _mm256_max_ps(_mm256_set1_ps(-1), _mm256_fnmadd_ps(_mm256_set1_ps(2), distance, _mm256_set1_ps(3))));
    return _mm256_fmadd_ps(spread, triangle, c.lightness);
}

[[gnu::always_inline]] inline __m256i byte8f(__m256 value, __m256& nearHalf)
{
    const __m256 rounded = _mm256_round_ps(value, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    nearHalf = _mm256_or_ps(nearHalf, _mm256_cmp_ps(absolute8f(_mm256_sub_ps(value, rounded)),
                                                    _mm256_set1_ps(0.5F - halfNear), _CMP_GT_OQ));
    const __m256i byte = _mm256_cvtps_epi32(rounded);
    return _mm256_min_epi32(_mm256_max_epi32(byte, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

// blendOverOpaqueSixteen, eight lanes; false leaves the eight to the doubles.
template <ImageEditorBlendMode Mode, bool full>
[[gnu::always_inline]] inline bool blendOverOpaqueEight(uint8_t* backdrop, const uint8_t* source, float opacity)
{
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(backdrop));
    const __m256i opaqueAlpha = _mm256_set1_epi32(int(0xff000000));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(dst, opaqueAlpha), opaqueAlpha)) != -1)
        return false;
    const __m256i alphaS = _mm256_srli_epi32(src, 24);
    const __m256i transparent = _mm256_cmpeq_epi32(alphaS, _mm256_setzero_si256());
    if (_mm256_movemask_epi8(transparent) == -1)
        return true;
    __m256 unsure = _mm256_setzero_ps();
    Parts8f mixed;
    if constexpr (Mode == M::hue) {
        const Parts8f b = parts8f<false, true, true, true>(dst, alphaS, unsure);
        const Parts8f s = parts8f<true, false, false, false>(src, alphaS, unsure);
        mixed = {s.offset, s.quotient, b.saturation, b.lightness, b.room};
    } else if constexpr (Mode == M::saturation) {
        const Parts8f b = parts8f<true, false, true, true>(dst, alphaS, unsure);
        mixed = {b.offset, b.quotient, parts8f<false, true, false, false>(src, alphaS, unsure).saturation, b.lightness,
                 b.room};
    } else if constexpr (Mode == M::color) {
        const Parts8f s = parts8f<true, true, false, false>(src, alphaS, unsure);
        const Parts8f b = parts8f<false, false, true, true>(dst, alphaS, unsure);
        mixed = {s.offset, s.quotient, s.saturation, b.lightness, b.room};
    } else {
        const Parts8f b = parts8f<true, true, false, true>(dst, alphaS, unsure);
        const Parts8f s = parts8f<false, false, true, false>(src, alphaS, unsure);
        mixed = {b.offset, b.quotient, b.saturation, s.lightness, s.room};
    }
    const __m256 spread = _mm256_mul_ps(mixed.saturation, mixed.room);
    const bool direct = full && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alphaS, _mm256_set1_epi32(255))) == -1;
    const __m256 a =
        _mm256_div_ps(_mm256_mul_ps(_mm256_set1_ps(opacity), _mm256_cvtepi32_ps(alphaS)), _mm256_set1_ps(255));
    __m256i channels[3];
    for (int c = 0; c < 3; ++c) {
        const __m256 blended = channelValue8f(mixed, float(2 * c), spread);
        const __m256 cb = _mm256_cvtepi32_ps(channel8f(dst, c));
        channels[c] = byte8f(direct ? blended : _mm256_fmadd_ps(a, _mm256_sub_ps(blended, cb), cb), unsure);
    }
    if (_mm256_movemask_ps(_mm256_andnot_ps(asMask(transparent), unsure)) != 0)
        return false;
    const __m256i pixels = _mm256_or_si256(_mm256_or_si256(channels[0], _mm256_slli_epi32(channels[1], 8)),
                                           _mm256_or_si256(_mm256_slli_epi32(channels[2], 16), opaqueAlpha));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(backdrop), _mm256_blendv_epi8(pixels, dst, transparent));
    return true;
}

// Eight pixels at a time, in floats where the backdrop is opaque, else the
// four-pixel doubles.
template <ImageEditorBlendMode Mode, bool full>
int blendEights(uint8_t* backdrop, const uint8_t* source, int count, double opacity)
{
    const auto opacityFloat = float(opacity);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        if (!blendOverOpaqueEight<Mode, full>(backdrop + 4 * i, source + 4 * i, opacityFloat))
            blendFour<Mode>(backdrop + 4 * i, source + 4 * i, 8, opacity);
    }
    return i + blendFour<Mode>(backdrop + 4 * i, source + 4 * i, count - i, opacity);
}

template <ImageEditorBlendMode Mode>
int blendEightsAt(uint8_t* backdrop, const uint8_t* source, int count, double opacity)
{
    return opacity == 1 ? blendEights<Mode, true>(backdrop, source, count, opacity)
                        : blendEights<Mode, false>(backdrop, source, count, opacity);
}

int blendLeadingPixels(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity)
{
    switch (mode) {
    case M::hue:
        return blendEightsAt<M::hue>(backdrop, source, count, opacity);
    case M::saturation:
        return blendEightsAt<M::saturation>(backdrop, source, count, opacity);
    case M::color:
        return blendEightsAt<M::color>(backdrop, source, count, opacity);
    case M::luminosity:
        return blendEightsAt<M::luminosity>(backdrop, source, count, opacity);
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

// The float form (see halfNear), sixteen pixels.
#define NILT_AVX512_FLOAT_INLINE __attribute__((target("avx512f"), always_inline)) inline

struct Parts16 {
    __m512 offset, quotient, saturation, lightness, room;
};

NILT_AVX512_FLOAT_INLINE __m512i channel16(__m512i pixels, int index)
{
    return _mm512_and_si512(_mm512_srli_epi32(pixels, 8 * index), _mm512_set1_epi32(0xff));
}

// The parts of one side's straight colour, from its premultiplied bytes and
// alpha (255 where `opaque`); `clamped` gains the lanes whose channel
// exceeds their alpha, where the straight colour is clamped.
template <bool withHue, bool withSaturation, bool withLightness, bool opaque>
NILT_AVX512_FLOAT_INLINE Parts16 parts16(__m512i pixels, __m512i alpha, __mmask16& clamped)
{
    const __m512i red = channel16(pixels, 0);
    const __m512i green = channel16(pixels, 1);
    const __m512i blue = channel16(pixels, 2);
    const __m512i maximum = _mm512_max_epi32(_mm512_max_epi32(red, green), blue);
    const __m512i minimum = _mm512_min_epi32(_mm512_min_epi32(red, green), blue);
    const __m512i span = _mm512_sub_epi32(maximum, minimum);
    const __m512i sum = _mm512_add_epi32(maximum, minimum);
    const __mmask16 colourful = _mm512_cmpneq_epi32_mask(maximum, minimum);
    if constexpr (!opaque)
        clamped |= _mm512_cmpgt_epi32_mask(maximum, alpha);
    Parts16 parts{_mm512_setzero_ps(), _mm512_setzero_ps(), _mm512_setzero_ps(), _mm512_setzero_ps(),
                  _mm512_setzero_ps()};
    if constexpr (withHue) {
        const __mmask16 isRed = _mm512_cmpeq_epi32_mask(maximum, red);
        const __mmask16 isGreen = _mm512_cmpeq_epi32_mask(maximum, green);
        const __m512i difference = _mm512_mask_blend_epi32(
            isRed, _mm512_mask_blend_epi32(isGreen, _mm512_sub_epi32(red, green), _mm512_sub_epi32(blue, red)),
            _mm512_sub_epi32(green, blue));
        const __m512 wrap = _mm512_maskz_mov_ps(_mm512_cmplt_epi32_mask(green, blue), _mm512_set1_ps(6));
        const __m512 offset =
            _mm512_mask_blend_ps(isRed, _mm512_mask_blend_ps(isGreen, _mm512_set1_ps(4), _mm512_set1_ps(2)), wrap);
        const __m512 quotient =
            _mm512_maskz_div_ps(colourful, _mm512_cvtepi32_ps(difference), _mm512_cvtepi32_ps(span));
        parts.offset = _mm512_maskz_mov_ps(colourful, offset);
        parts.quotient = quotient;
    }
    if constexpr (withSaturation) {
        // The formula's l > 0.5 is max + min > α, and 2 − max − min is
        // (2α − max − min) / α.
        const __m512i twice = opaque ? _mm512_set1_epi32(510) : _mm512_add_epi32(alpha, alpha);
        const __mmask16 high = _mm512_cmpgt_epi32_mask(sum, opaque ? _mm512_set1_epi32(255) : alpha);
        const __m512i denominator = _mm512_mask_sub_epi32(sum, high, twice, sum);
        parts.saturation = _mm512_maskz_div_ps(colourful, _mm512_cvtepi32_ps(span), _mm512_cvtepi32_ps(denominator));
    }
    if constexpr (withLightness) {
        const __m512 total = _mm512_cvtepi32_ps(sum);
        // 127.5 × (max + min) is exact; a transparent pixel's is never used.
        parts.lightness =
            opaque ? _mm512_mul_ps(total, _mm512_set1_ps(0.5F))
                   : _mm512_maskz_div_ps(_mm512_cmpneq_epi32_mask(alpha, _mm512_setzero_si512()),
                                         _mm512_mul_ps(total, _mm512_set1_ps(127.5F)), _mm512_cvtepi32_ps(alpha));
        parts.room = _mm512_min_ps(parts.lightness, _mm512_sub_ps(_mm512_set1_ps(255), parts.lightness));
    }
    return parts;
}

// One channel's blended value in bytes, L + s·m·u. D is |k + q|, k the
// whole sixths from the centre taken into [−3, 3) and q the quotient: past
// 3 (where D is 6 − |k + q|) u is −1 either way.
NILT_AVX512_FLOAT_INLINE __m512 channelValue16(const Parts16& c, float centre, __m512 spread)
{
    __m512 turn = _mm512_sub_ps(c.offset, _mm512_set1_ps(centre));
    turn = _mm512_mask_sub_ps(turn, _mm512_cmp_ps_mask(turn, _mm512_set1_ps(3), _CMP_GE_OQ), turn, _mm512_set1_ps(6));
    turn = _mm512_mask_add_ps(turn, _mm512_cmp_ps_mask(turn, _mm512_set1_ps(-3), _CMP_LT_OQ), turn, _mm512_set1_ps(6));
    const __m512 distance = _mm512_abs_ps(_mm512_add_ps(turn, c.quotient));
    const __m512 triangle = _mm512_min_ps(
        _mm512_set1_ps(1),
        _mm512_max_ps(_mm512_set1_ps(-1), _mm512_fnmadd_ps(_mm512_set1_ps(2), distance, _mm512_set1_ps(3))));
    return _mm512_fmadd_ps(spread, triangle, c.lightness);
}

// A value in bytes rounded; `nearHalf` gains the lanes within halfNear of a
// half.
NILT_AVX512_FLOAT_INLINE __m512i byte16(__m512 value, __mmask16& nearHalf)
{
    const __m512 rounded = _mm512_roundscale_ps(value, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    nearHalf |=
        _mm512_cmp_ps_mask(_mm512_abs_ps(_mm512_sub_ps(value, rounded)), _mm512_set1_ps(0.5F - halfNear), _CMP_GT_OQ);
    const __m512i byte = _mm512_cvtps_epi32(rounded);
    return _mm512_min_epi32(_mm512_max_epi32(byte, _mm512_setzero_si512()), _mm512_set1_epi32(255));
}

enum class Sixteen { notOpaque, nearHalf, done };

// Sixteen pixels over an opaque backdrop in floats, stored only where no lane
// lies near a half or has a clamped straight colour. The backdrop's alpha
// stays 1 (1 − a + a), and each channel is Cb + a × (B − Cb), a the
// opacity × αs; a transparent source pixel keeps its backdrop.
template <ImageEditorBlendMode Mode, bool full>
NILT_AVX512_FLOAT_INLINE Sixteen blendOverOpaqueSixteen(uint8_t* backdrop, const uint8_t* source, float opacity)
{
    const __m512i src = _mm512_loadu_si512(source);
    const __m512i dst = _mm512_loadu_si512(backdrop);
    const __m512i opaqueAlpha = _mm512_set1_epi32(int(0xff000000));
    if (_mm512_cmpeq_epi32_mask(_mm512_and_si512(dst, opaqueAlpha), opaqueAlpha) != 0xffff)
        return Sixteen::notOpaque;
    const __m512i alphaS = _mm512_srli_epi32(src, 24);
    const __mmask16 shown = _mm512_cmpneq_epi32_mask(alphaS, _mm512_setzero_si512());
    if (shown == 0)
        return Sixteen::done;
    __mmask16 unsure = 0;
    Parts16 mixed;
    if constexpr (Mode == M::hue) {
        const Parts16 b = parts16<false, true, true, true>(dst, alphaS, unsure);
        const Parts16 s = parts16<true, false, false, false>(src, alphaS, unsure);
        mixed = {s.offset, s.quotient, b.saturation, b.lightness, b.room};
    } else if constexpr (Mode == M::saturation) {
        const Parts16 b = parts16<true, false, true, true>(dst, alphaS, unsure);
        mixed = {b.offset, b.quotient, parts16<false, true, false, false>(src, alphaS, unsure).saturation, b.lightness,
                 b.room};
    } else if constexpr (Mode == M::color) {
        const Parts16 s = parts16<true, true, false, false>(src, alphaS, unsure);
        const Parts16 b = parts16<false, false, true, true>(dst, alphaS, unsure);
        mixed = {s.offset, s.quotient, s.saturation, b.lightness, b.room};
    } else {
        const Parts16 b = parts16<true, true, false, true>(dst, alphaS, unsure);
        const Parts16 s = parts16<false, false, true, false>(src, alphaS, unsure);
        mixed = {b.offset, b.quotient, b.saturation, s.lightness, s.room};
    }
    unsure &= shown;
    const __m512 spread = _mm512_mul_ps(mixed.saturation, mixed.room);
    const __mmask16 sourceOpaque = _mm512_cmpeq_epi32_mask(alphaS, _mm512_set1_epi32(255));
    const bool direct = full && sourceOpaque == 0xffff;
    const __m512 a =
        _mm512_div_ps(_mm512_mul_ps(_mm512_set1_ps(opacity), _mm512_cvtepi32_ps(alphaS)), _mm512_set1_ps(255));
    __m512i channels[3];
    for (int c = 0; c < 3; ++c) {
        const __m512 blended = channelValue16(mixed, float(2 * c), spread);
        const __m512 cb = _mm512_cvtepi32_ps(channel16(dst, c));
        channels[c] = byte16(direct ? blended : _mm512_fmadd_ps(a, _mm512_sub_ps(blended, cb), cb), unsure);
    }
    if ((unsure & shown) != 0)
        return Sixteen::nearHalf;
    const __m512i pixels = _mm512_or_si512(_mm512_or_si512(channels[0], _mm512_slli_epi32(channels[1], 8)),
                                           _mm512_or_si512(_mm512_slli_epi32(channels[2], 16), opaqueAlpha));
    _mm512_mask_storeu_epi32(backdrop, shown, pixels);
    return Sixteen::done;
}

#undef NILT_AVX512_FLOAT_INLINE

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

template <ImageEditorBlendMode Mode>
NILT_AVX512_TARGET int blendEight(uint8_t* backdrop, const uint8_t* source, int count, double opacity)
{
    const bool full = opacity == 1;
    const auto opacityFloat = float(opacity);
    int i = 0;
    while (i + 8 <= count) {
        Sixteen sixteen = Sixteen::notOpaque;
        if (i + 16 <= count)
            sixteen = full ? blendOverOpaqueSixteen<Mode, true>(backdrop + 4 * i, source + 4 * i, opacityFloat)
                           : blendOverOpaqueSixteen<Mode, false>(backdrop + 4 * i, source + 4 * i, opacityFloat);
        if (sixteen == Sixteen::done) {
            i += 16;
            continue;
        }
        blendEightAt<Mode>(backdrop + 4 * i, source + 4 * i, opacity);
        i += 8;
        if (sixteen == Sixteen::nearHalf) {
            blendEightAt<Mode>(backdrop + 4 * i, source + 4 * i, opacity);
            i += 8;
        }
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
        return sse41::blendLeadingFours(mode, backdrop, source, count, opacity);
    return 0;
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

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
