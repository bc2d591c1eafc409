#include "render/ImageEditorHslFloatBlend.h"

#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_HSL_FLOAT_LANES 1
#if !defined(__clang__)
// GCC 12 takes the undefined start value inside several AVX-512 intrinsics
// (max, min, conversions, gathers) for a read of an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace nilt::ImageEditorHslFloatBlend {

#if defined(NILT_HAVE_HSL_FLOAT_LANES)
namespace {

using M = ImageEditorBlendMode;

// Over an opaque backdrop the modes also run in floats, sixteen, eight or
// four pixels at a time. The blended value × 255 is, in exact arithmetic,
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
// the formula's byte; a lane nearer one (a grey over an odd sum lands on
// one) or with a straight colour the formula clamps (a channel above alpha)
// goes to the doubles alone, the group's other lanes keeping the floats'.
constexpr float halfNear = 5e-4F;

// The lanes the floats leave, gathered from any groups until they fill the
// doubles' lanes and then put back: the doubles give each pixel the
// formula's bytes whatever its neighbours, so a lane costs them a
// sixteenth of their run where the group's doubles cost the whole group.
class Leftovers {
public:
    Leftovers(Doubles doubles, double opacity) : doubles_(doubles), opacity_(opacity) {}

    // The lanes of the group at `backdrop` set in `lanes`.
    void add(uint8_t* backdrop, const uint8_t* source, unsigned lanes)
    {
        for (; lanes != 0; lanes &= lanes - 1) {
            const int lane = __builtin_ctz(lanes);
            std::memcpy(backdrops_ + 4 * count_, backdrop + 4 * lane, 4);
            std::memcpy(sources_ + 4 * count_, source + 4 * lane, 4);
            places_[count_] = backdrop + 4 * lane;
            if (++count_ == size)
                flush();
        }
    }

    void flush()
    {
        if (count_ == 0)
            return;
        // Transparent sources fill the rest: the doubles leave their backdrop.
        std::memset(sources_ + 4 * count_, 0, size_t(4 * (size - count_)));
        doubles_(backdrops_, sources_, size, opacity_);
        for (int i = 0; i < count_; ++i)
            std::memcpy(places_[i], backdrops_ + 4 * i, 4);
        count_ = 0;
    }

private:
    static constexpr int size = 16;
    Doubles doubles_;
    double opacity_;
    int count_ = 0;
    alignas(64) uint8_t backdrops_[4 * size] = {};
    alignas(64) uint8_t sources_[4 * size] = {};
    uint8_t* places_[size] = {};
};

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif
namespace avx2 {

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

template <int centre>
[[gnu::always_inline]] inline __m256 channelValue8f(const Parts8f& c, __m256 spread)
{
    __m256 turn = _mm256_sub_ps(c.offset, _mm256_set1_ps(float(centre)));
    if constexpr (centre < 4)
        turn =
            _mm256_sub_ps(turn, _mm256_and_ps(_mm256_cmp_ps(turn, _mm256_set1_ps(3), _CMP_GE_OQ), _mm256_set1_ps(6)));
    else
        turn =
            _mm256_add_ps(turn, _mm256_and_ps(_mm256_cmp_ps(turn, _mm256_set1_ps(-3), _CMP_LT_OQ), _mm256_set1_ps(6)));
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
// The formula takes the lanes the floats leave.
template <ImageEditorBlendMode Mode, bool full>
[[gnu::always_inline]] inline bool blendOverOpaqueEight(uint8_t* backdrop, const uint8_t* source, double opacity,
                                                        Leftovers& leftovers)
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
        _mm256_div_ps(_mm256_mul_ps(_mm256_set1_ps(float(opacity)), _mm256_cvtepi32_ps(alphaS)), _mm256_set1_ps(255));
    __m256i channels[3];
    for (int c = 0; c < 3; ++c) {
        const __m256 blended = c == 0   ? channelValue8f<0>(mixed, spread)
                               : c == 1 ? channelValue8f<2>(mixed, spread)
                                        : channelValue8f<4>(mixed, spread);
        const __m256 cb = _mm256_cvtepi32_ps(channel8f(dst, c));
        channels[c] = byte8f(direct ? blended : _mm256_fmadd_ps(a, _mm256_sub_ps(blended, cb), cb), unsure);
    }
    const __m256i kept = _mm256_or_si256(transparent, _mm256_castps_si256(unsure));
    const __m256i pixels = _mm256_or_si256(_mm256_or_si256(channels[0], _mm256_slli_epi32(channels[1], 8)),
                                           _mm256_or_si256(_mm256_slli_epi32(channels[2], 16), opaqueAlpha));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(backdrop), _mm256_blendv_epi8(pixels, dst, kept));
    leftovers.add(backdrop, source, unsigned(_mm256_movemask_ps(_mm256_andnot_ps(asMask(transparent), unsure))));
    return true;
}

template <ImageEditorBlendMode Mode, bool full>
int blendRun(uint8_t* backdrop, const uint8_t* source, int count, double opacity, Doubles doubles)
{
    Leftovers leftovers(doubles, opacity);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        if (!blendOverOpaqueEight<Mode, full>(backdrop + 4 * i, source + 4 * i, opacity, leftovers))
            break;
    }
    leftovers.flush();
    return i;
}

} // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// The float form on SSE4.1 alone, four lanes. Without FMA the two fused
// steps each round once more: s·m·u (below 127.5, half an ulp 3.8e-6) and
// a × (B − Cb) (below 255, 7.6e-6), so these floats lie within 1.62e-4 of
// the formula's value, still clear of halfNear; 3 − 2D is exact either way
// (2D is).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.1")
#endif
namespace sse41 {

struct Parts4f {
    __m128 offset, quotient, saturation, lightness, room;
};

[[gnu::always_inline]] inline __m128i channel4f(__m128i pixels, int index)
{
    return _mm_and_si128(_mm_srli_epi32(pixels, 8 * index), _mm_set1_epi32(0xff));
}

[[gnu::always_inline]] inline __m128 asMask(__m128i lanes) { return _mm_castsi128_ps(lanes); }

// parts16, four lanes.
template <bool withHue, bool withSaturation, bool withLightness, bool opaque>
[[gnu::always_inline]] inline Parts4f parts4f(__m128i pixels, __m128i alpha, __m128& clamped)
{
    const __m128i red = channel4f(pixels, 0);
    const __m128i green = channel4f(pixels, 1);
    const __m128i blue = channel4f(pixels, 2);
    const __m128i maximum = _mm_max_epi32(_mm_max_epi32(red, green), blue);
    const __m128i minimum = _mm_min_epi32(_mm_min_epi32(red, green), blue);
    const __m128i span = _mm_sub_epi32(maximum, minimum);
    const __m128i sum = _mm_add_epi32(maximum, minimum);
    const __m128 grey = asMask(_mm_cmpeq_epi32(maximum, minimum));
    if constexpr (!opaque)
        clamped = _mm_or_ps(clamped, asMask(_mm_cmpgt_epi32(maximum, alpha)));
    Parts4f parts{_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    if constexpr (withHue) {
        const __m128i isRed = _mm_cmpeq_epi32(maximum, red);
        const __m128i isGreen = _mm_cmpeq_epi32(maximum, green);
        const __m128i difference =
            _mm_blendv_epi8(_mm_blendv_epi8(_mm_sub_epi32(red, green), _mm_sub_epi32(blue, red), isGreen),
                            _mm_sub_epi32(green, blue), isRed);
        const __m128 wrap = _mm_and_ps(asMask(_mm_cmpgt_epi32(blue, green)), _mm_set1_ps(6));
        const __m128 offset =
            _mm_blendv_ps(_mm_blendv_ps(_mm_set1_ps(4), _mm_set1_ps(2), asMask(isGreen)), wrap, asMask(isRed));
        const __m128 quotient = _mm_div_ps(_mm_cvtepi32_ps(difference), _mm_cvtepi32_ps(span));
        parts.offset = _mm_andnot_ps(grey, offset);
        parts.quotient = _mm_andnot_ps(grey, quotient);
    }
    if constexpr (withSaturation) {
        const __m128i twice = opaque ? _mm_set1_epi32(510) : _mm_add_epi32(alpha, alpha);
        const __m128i high = _mm_cmpgt_epi32(sum, opaque ? _mm_set1_epi32(255) : alpha);
        const __m128i denominator = _mm_blendv_epi8(sum, _mm_sub_epi32(twice, sum), high);
        parts.saturation = _mm_andnot_ps(grey, _mm_div_ps(_mm_cvtepi32_ps(span), _mm_cvtepi32_ps(denominator)));
    }
    if constexpr (withLightness) {
        const __m128 total = _mm_cvtepi32_ps(sum);
        const __m128 shown = asMask(_mm_cmpgt_epi32(alpha, _mm_setzero_si128()));
        parts.lightness =
            opaque ? _mm_mul_ps(total, _mm_set1_ps(0.5F))
                   : _mm_and_ps(shown, _mm_div_ps(_mm_mul_ps(total, _mm_set1_ps(127.5F)), _mm_cvtepi32_ps(alpha)));
        parts.room = _mm_min_ps(parts.lightness, _mm_sub_ps(_mm_set1_ps(255), parts.lightness));
    }
    return parts;
}

[[gnu::always_inline]] inline __m128 absolute4f(__m128 value)
{
    return _mm_and_ps(value, asMask(_mm_set1_epi32(0x7fffffff)));
}

template <int centre>
[[gnu::always_inline]] inline __m128 channelValue4f(const Parts4f& c, __m128 spread)
{
    __m128 turn = _mm_sub_ps(c.offset, _mm_set1_ps(float(centre)));
    if constexpr (centre < 4)
        turn = _mm_sub_ps(turn, _mm_and_ps(_mm_cmpge_ps(turn, _mm_set1_ps(3)), _mm_set1_ps(6)));
    else
        turn = _mm_add_ps(turn, _mm_and_ps(_mm_cmplt_ps(turn, _mm_set1_ps(-3)), _mm_set1_ps(6)));
    const __m128 distance = absolute4f(_mm_add_ps(turn, c.quotient));
    const __m128 triangle = _mm_min_ps(
        _mm_set1_ps(1), _mm_max_ps(_mm_set1_ps(-1), _mm_sub_ps(_mm_set1_ps(3), _mm_add_ps(distance, distance))));
    return _mm_add_ps(_mm_mul_ps(spread, triangle), c.lightness);
}

[[gnu::always_inline]] inline __m128i byte4f(__m128 value, __m128& nearHalf)
{
    const __m128 rounded = _mm_round_ps(value, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    nearHalf = _mm_or_ps(nearHalf, _mm_cmpgt_ps(absolute4f(_mm_sub_ps(value, rounded)), _mm_set1_ps(0.5F - halfNear)));
    const __m128i byte = _mm_cvtps_epi32(rounded);
    return _mm_min_epi32(_mm_max_epi32(byte, _mm_setzero_si128()), _mm_set1_epi32(255));
}

// blendOverOpaqueSixteen, four lanes; false leaves the four to the doubles.
// The formula takes the lanes the floats leave.
template <ImageEditorBlendMode Mode, bool full>
[[gnu::always_inline]] inline bool blendOverOpaqueFour(uint8_t* backdrop, const uint8_t* source, double opacity,
                                                       Leftovers& leftovers)
{
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(backdrop));
    const __m128i opaqueAlpha = _mm_set1_epi32(int(0xff000000));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dst, opaqueAlpha), opaqueAlpha)) != 0xffff)
        return false;
    const __m128i alphaS = _mm_srli_epi32(src, 24);
    const __m128i transparent = _mm_cmpeq_epi32(alphaS, _mm_setzero_si128());
    if (_mm_movemask_epi8(transparent) == 0xffff)
        return true;
    __m128 unsure = _mm_setzero_ps();
    Parts4f mixed;
    if constexpr (Mode == M::hue) {
        const Parts4f b = parts4f<false, true, true, true>(dst, alphaS, unsure);
        const Parts4f s = parts4f<true, false, false, false>(src, alphaS, unsure);
        mixed = {s.offset, s.quotient, b.saturation, b.lightness, b.room};
    } else if constexpr (Mode == M::saturation) {
        const Parts4f b = parts4f<true, false, true, true>(dst, alphaS, unsure);
        mixed = {b.offset, b.quotient, parts4f<false, true, false, false>(src, alphaS, unsure).saturation, b.lightness,
                 b.room};
    } else if constexpr (Mode == M::color) {
        const Parts4f s = parts4f<true, true, false, false>(src, alphaS, unsure);
        const Parts4f b = parts4f<false, false, true, true>(dst, alphaS, unsure);
        mixed = {s.offset, s.quotient, s.saturation, b.lightness, b.room};
    } else {
        const Parts4f b = parts4f<true, true, false, true>(dst, alphaS, unsure);
        const Parts4f s = parts4f<false, false, true, false>(src, alphaS, unsure);
        mixed = {b.offset, b.quotient, b.saturation, s.lightness, s.room};
    }
    const __m128 spread = _mm_mul_ps(mixed.saturation, mixed.room);
    const bool direct = full && _mm_movemask_epi8(_mm_cmpeq_epi32(alphaS, _mm_set1_epi32(255))) == 0xffff;
    const __m128 a = _mm_div_ps(_mm_mul_ps(_mm_set1_ps(float(opacity)), _mm_cvtepi32_ps(alphaS)), _mm_set1_ps(255));
    __m128i channels[3];
    for (int c = 0; c < 3; ++c) {
        const __m128 blended = c == 0   ? channelValue4f<0>(mixed, spread)
                               : c == 1 ? channelValue4f<2>(mixed, spread)
                                        : channelValue4f<4>(mixed, spread);
        const __m128 cb = _mm_cvtepi32_ps(channel4f(dst, c));
        channels[c] = byte4f(direct ? blended : _mm_add_ps(_mm_mul_ps(a, _mm_sub_ps(blended, cb)), cb), unsure);
    }
    const __m128i kept = _mm_or_si128(transparent, _mm_castps_si128(unsure));
    const __m128i pixels = _mm_or_si128(_mm_or_si128(channels[0], _mm_slli_epi32(channels[1], 8)),
                                        _mm_or_si128(_mm_slli_epi32(channels[2], 16), opaqueAlpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(backdrop), _mm_blendv_epi8(pixels, dst, kept));
    leftovers.add(backdrop, source, unsigned(_mm_movemask_ps(_mm_andnot_ps(asMask(transparent), unsure))));
    return true;
}

template <ImageEditorBlendMode Mode, bool full>
int blendRun(uint8_t* backdrop, const uint8_t* source, int count, double opacity, Doubles doubles)
{
    Leftovers leftovers(doubles, opacity);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        if (!blendOverOpaqueFour<Mode, full>(backdrop + 4 * i, source + 4 * i, opacity, leftovers))
            break;
    }
    leftovers.flush();
    return i;
}

} // namespace sse41
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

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
template <int centre>
NILT_AVX512_FLOAT_INLINE __m512 channelValue16(const Parts16& c, __m512 spread)
{
    // The offsets are 0, 2, 4 or 6, so red's and green's k can only reach 3
    // and blue's only fall below −3.
    __m512 turn = _mm512_sub_ps(c.offset, _mm512_set1_ps(float(centre)));
    if constexpr (centre < 4)
        turn =
            _mm512_mask_sub_ps(turn, _mm512_cmp_ps_mask(turn, _mm512_set1_ps(3), _CMP_GE_OQ), turn, _mm512_set1_ps(6));
    else
        turn =
            _mm512_mask_add_ps(turn, _mm512_cmp_ps_mask(turn, _mm512_set1_ps(-3), _CMP_LT_OQ), turn, _mm512_set1_ps(6));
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

// Sixteen pixels over an opaque backdrop in floats, false where it is not
// opaque; a lane near a half or with a clamped straight colour goes through
// the formula. The backdrop's alpha
// stays 1 (1 − a + a), and each channel is Cb + a × (B − Cb), a the
// opacity × αs; a transparent source pixel keeps its backdrop.
template <ImageEditorBlendMode Mode, bool full>
NILT_AVX512_FLOAT_INLINE bool blendOverOpaqueSixteen(uint8_t* backdrop, const uint8_t* source, double opacity,
                                                     Leftovers& leftovers)
{
    const __m512i src = _mm512_loadu_si512(source);
    const __m512i dst = _mm512_loadu_si512(backdrop);
    const __m512i opaqueAlpha = _mm512_set1_epi32(int(0xff000000));
    if (_mm512_cmpeq_epi32_mask(_mm512_and_si512(dst, opaqueAlpha), opaqueAlpha) != 0xffff)
        return false;
    const __m512i alphaS = _mm512_srli_epi32(src, 24);
    const __mmask16 shown = _mm512_cmpneq_epi32_mask(alphaS, _mm512_setzero_si512());
    if (shown == 0)
        return true;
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
        _mm512_div_ps(_mm512_mul_ps(_mm512_set1_ps(float(opacity)), _mm512_cvtepi32_ps(alphaS)), _mm512_set1_ps(255));
    __m512i channels[3];
    for (int c = 0; c < 3; ++c) {
        const __m512 blended = c == 0   ? channelValue16<0>(mixed, spread)
                               : c == 1 ? channelValue16<2>(mixed, spread)
                                        : channelValue16<4>(mixed, spread);
        const __m512 cb = _mm512_cvtepi32_ps(channel16(dst, c));
        channels[c] = byte16(direct ? blended : _mm512_fmadd_ps(a, _mm512_sub_ps(blended, cb), cb), unsure);
    }
    const __m512i pixels = _mm512_or_si512(_mm512_or_si512(channels[0], _mm512_slli_epi32(channels[1], 8)),
                                           _mm512_or_si512(_mm512_slli_epi32(channels[2], 16), opaqueAlpha));
    _mm512_mask_storeu_epi32(backdrop, shown & ~unsure, pixels);
    leftovers.add(backdrop, source, unsure);
    return true;
}

#undef NILT_AVX512_FLOAT_INLINE

template <ImageEditorBlendMode Mode, bool full>
__attribute__((target("avx512f,avx512vl"))) int blendRun16(uint8_t* backdrop, const uint8_t* source, int count,
                                                           double opacity, Doubles doubles)
{
    Leftovers leftovers(doubles, opacity);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        if (!blendOverOpaqueSixteen<Mode, full>(backdrop + 4 * i, source + 4 * i, opacity, leftovers))
            break;
    }
    leftovers.flush();
    return i;
}

// `run.template operator()<Mode, full>()` for the four modes.
template <typename Run>
int visitMode(ImageEditorBlendMode mode, bool full, Run&& run)
{
    const auto withOpacity = [&]<ImageEditorBlendMode Mode>() {
        return full ? run.template operator()<Mode, true>() : run.template operator()<Mode, false>();
    };
    switch (mode) {
    case M::hue:
        return withOpacity.template operator()<M::hue>();
    case M::saturation:
        return withOpacity.template operator()<M::saturation>();
    case M::color:
        return withOpacity.template operator()<M::color>();
    case M::luminosity:
        return withOpacity.template operator()<M::luminosity>();
    default:
        return 0;
    }
}

} // namespace
#endif

int blendSixteens(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                  Doubles doubles)
{
#if defined(NILT_HAVE_HSL_FLOAT_LANES)
    return visitMode(mode, opacity == 1, [&]<ImageEditorBlendMode Mode, bool full>() {
        return blendRun16<Mode, full>(backdrop, source, count, opacity, doubles);
    });
#else
    (void)mode, (void)backdrop, (void)source, (void)count, (void)opacity, (void)doubles;
    return 0;
#endif
}

int blendEights(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                Doubles doubles)
{
#if defined(NILT_HAVE_HSL_FLOAT_LANES)
    return visitMode(mode, opacity == 1, [&]<ImageEditorBlendMode Mode, bool full>() {
        return avx2::blendRun<Mode, full>(backdrop, source, count, opacity, doubles);
    });
#else
    (void)mode, (void)backdrop, (void)source, (void)count, (void)opacity, (void)doubles;
    return 0;
#endif
}

int blendFours(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
               Doubles doubles)
{
#if defined(NILT_HAVE_HSL_FLOAT_LANES)
    return visitMode(mode, opacity == 1, [&]<ImageEditorBlendMode Mode, bool full>() {
        return sse41::blendRun<Mode, full>(backdrop, source, count, opacity, doubles);
    });
#else
    (void)mode, (void)backdrop, (void)source, (void)count, (void)opacity, (void)doubles;
    return 0;
#endif
}

} // namespace nilt::ImageEditorHslFloatBlend

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
