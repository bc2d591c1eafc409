#include "render/ImageEditorHslBlendKernel.h"

#include "pixels/PixelMath.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_HSL_AVX2 1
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
            const __m256d saturation
                = _mm256_div_pd(d, select(high, _mm256_sub_pd(_mm256_sub_pd(two, maximum), minimum), sum));
            result.saturation = _mm256_andnot_pd(grey, saturation);
        }
        if constexpr (withHue) {
            // ((g − b) / d + (g < b ? 6 : 0)) / 6 where red is largest,
            // ((b − r) / d + 2) / 6 where green is, ((r − g) / d + 4) / 6 else.
            const __m256d six = _mm256_set1_pd(6);
            const __m256d isRed = _mm256_cmp_pd(maximum, c.red, _CMP_EQ_OQ);
            const __m256d isGreen = _mm256_cmp_pd(maximum, c.green, _CMP_EQ_OQ);
            const __m256d difference = select(isRed, _mm256_sub_pd(c.green, c.blue),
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
    const __m256d falling
        = _mm256_add_pd(p, _mm256_mul_pd(_mm256_mul_pd(span, _mm256_sub_pd(_mm256_set1_pd(2.0 / 3.0), t)), six));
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

// PixelMath::byteFromUnit, as 32-bit lanes.
NILT_AVX2_INLINE __m128i bytesFromUnit(__m256d value)
{
    const __m256d scaled = _mm256_mul_pd(value, _mm256_set1_pd(255));
    const __m256d low = _mm256_cmp_pd(scaled, _mm256_set1_pd(0.5), _CMP_GE_OQ); // false for NaN
    const __m256d high = _mm256_cmp_pd(scaled, _mm256_set1_pd(254.5), _CMP_GE_OQ);
    const __m256d rounded = _mm256_add_pd(scaled, _mm256_set1_pd(PixelMath::justBelowHalf));
    return _mm256_cvttpd_epi32(
        select(high, _mm256_set1_pd(255), _mm256_and_pd(low, rounded)));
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
    return bytesFromUnit(_mm256_add_pd(
        _mm256_mul_pd(a, _mm256_add_pd(_mm256_mul_pd(sourceShare, cs), _mm256_mul_pd(unitB, blended))),
        _mm256_mul_pd(keep, cb)));
}

template <ImageEditorBlendMode Mode>
__attribute__((target("avx2"))) int blendFour(uint8_t* backdrop, const uint8_t* source, int count, double opacity)
{
    const double* straight = PixelMath::straightTable();
    const __m256d one = _mm256_set1_pd(1);
    const __m256d byteScale = _mm256_set1_pd(255);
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
        const __m128i rowS = _mm_slli_epi32(alphaS, 8);
        const __m128i rowB = _mm_slli_epi32(alphaB, 8);
        const Rgb4 cs{straightChannel(straight, rowS, src, 0), straightChannel(straight, rowS, src, 1),
                      straightChannel(straight, rowS, src, 2)};
        const Rgb4 cb{straightChannel(straight, rowB, dst, 0), straightChannel(straight, rowB, dst, 1),
                      straightChannel(straight, rowB, dst, 2)};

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

        // byte / 255 is the unit table's value; a = opacity × αs.
        const __m256d unitB = _mm256_div_pd(_mm256_cvtepi32_pd(alphaB), byteScale);
        const __m256d a = _mm256_mul_pd(_mm256_set1_pd(opacity), _mm256_div_pd(_mm256_cvtepi32_pd(alphaS), byteScale));
        const __m256d notA = _mm256_sub_pd(one, a);
        const __m256d keep = _mm256_mul_pd(notA, unitB);
        const __m256d sourceShare = _mm256_sub_pd(one, unitB);
        const __m128i red = compositeChannel(a, sourceShare, unitB, keep, cs.red, blended.red, cb.red);
        const __m128i green = compositeChannel(a, sourceShare, unitB, keep, cs.green, blended.green, cb.green);
        const __m128i blue = compositeChannel(a, sourceShare, unitB, keep, cs.blue, blended.blue, cb.blue);
        const __m128i alpha = bytesFromUnit(_mm256_add_pd(_mm256_mul_pd(unitB, notA), a));
        const __m128i pixels = _mm_or_si128(_mm_or_si128(red, _mm_slli_epi32(green, 8)),
                                            _mm_or_si128(_mm_slli_epi32(blue, 16), _mm_slli_epi32(alpha, 24)));
        // Transparent source pixels keep the backdrop's bytes.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_blendv_epi8(pixels, dst, transparent));
    }
    return i;
}

#undef NILT_AVX2_INLINE

bool hasAvx2()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

} // namespace
#endif

int blendLeadingPixels(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity)
{
#if defined(NILT_HAVE_HSL_AVX2)
    if (!hasAvx2())
        return 0;
    switch (mode) {
    case M::hue: return blendFour<M::hue>(backdrop, source, count, opacity);
    case M::saturation: return blendFour<M::saturation>(backdrop, source, count, opacity);
    case M::color: return blendFour<M::color>(backdrop, source, count, opacity);
    case M::luminosity: return blendFour<M::luminosity>(backdrop, source, count, opacity);
    default: return 0;
    }
#else
    (void)mode;
    (void)backdrop;
    (void)source;
    (void)count;
    (void)opacity;
    return 0;
#endif
}

} // namespace nilt::ImageEditorHslBlendKernel
