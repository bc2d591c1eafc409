#include "render/ImageEditorDodgeBurnLanes.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#if !defined(__clang__)
// GCC 12 takes the undefined start value inside several vector intrinsics
// for a read of an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <array>

namespace nilt::ImageEditorDodgeBurnKernel {

using M = ImageEditorBlendMode;

// Named, so that a unity batch with the kernel's file keeps the two apart.
namespace overOpaque {
namespace {

// Over an opaque backdrop the formula's value × 255 is, with s' = min(s, As)
// and a = opacity × As / 255, b + a (B − b), where B (255 × the blend) is,
// exactly,
//   dodge  min(255, b As / (As − s')), 255 where s' = As
//   burn   max(0, 255 − (255 − b) As / s'), 0 where s' = 0
// and vivid light burn's with 2s' for 2s' below As, dodge's with 2s' − As
// from there. The formula's doubles land within 1e-13 of that value and its
// half rule puts a value at a half up. Here the numerator (a product of
// whole numbers below 2²⁴, so exact) goes over the divisor in one division,
// rounded once: B is within 255 × 2⁻²⁴ of its value, and the value, with
// the share a rounded twice and its product and sum once each, within 1e-4.
// Lanes within 4e-4 of a half are left to the caller. Where the source is
// opaque too, at full opacity, the value is B, a whole number over a
// divisor of at most 255: a half exactly or at least 1 / 510 from one, so
// adding 5e-4 to the half before truncation rounds it as the formula does.
constexpr float fullHalf = 0.5f + 5e-4f;
constexpr float nearHalfDistance = 0.5f - 4e-4f;
// Where the blend is decided without the quotient (the divisor is 0), the
// numerator that puts it at its end.
constexpr float endNumerator = 1e6f;

// The colour bytes of four pixels (of each 128-bit half) in the three
// vectors of four 32-bit lanes they fill, values 4k to 4k + 3 in vector k
// (the alpha bytes are not worked out), and each lane's alpha.
constexpr std::array<int, 12> colourBytes{0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};

constexpr std::array<char, 16> laneBytes(int k, bool alpha)
{
    std::array<char, 16> lanes{};
    for (int j = 0; j < 16; ++j)
        lanes[j] = char(0x80);
    for (int j = 0; j < 4; ++j)
        lanes[4 * j] = char(alpha ? colourBytes[4 * k + j] / 4 * 4 + 3 : colourBytes[4 * k + j]);
    return lanes;
}

alignas(16) constexpr std::array<std::array<char, 16>, 3> colourLanes{laneBytes(0, false), laneBytes(1, false),
                                                                      laneBytes(2, false)};
alignas(16) constexpr std::array<std::array<char, 16>, 3> alphaLanes{laneBytes(0, true), laneBytes(1, true),
                                                                     laneBytes(2, true)};
// Each colour byte of vector k in all four bytes of its lane, for masks.
constexpr std::array<char, 16> maskBytes(int k)
{
    std::array<char, 16> lanes{};
    for (int j = 0; j < 16; ++j)
        lanes[j] = char(colourBytes[4 * k + j / 4]);
    return lanes;
}

alignas(16) constexpr std::array<std::array<char, 16>, 3> maskLanes{maskBytes(0), maskBytes(1), maskBytes(2)};
// The packed values' twelve colour bytes back in their pixels, the alpha
// bytes 0.
alignas(16) constexpr std::array<char, 16> pixelBytes{0, 1, 2, char(0x80), 3, 4,  5,  char(0x80),
                                                      6, 7, 8, char(0x80), 9, 10, 11, char(0x80)};

// The byte bits (4p + c) of the lanes of vector k set in `lanes`, four
// lanes to each 128-bit half.
inline unsigned byteBits(int k, int lanes)
{
    unsigned bits = 0;
    for (; lanes != 0; lanes &= lanes - 1) {
        const int j = __builtin_ctz(unsigned(lanes));
        bits |= 1u << (colourBytes[4 * k + j % 4] + 16 * (j / 4));
    }
    return bits;
}

// B of bytes b, s' and As (32-bit lanes, As also in floats), eight at a
// time.
template <ImageEditorBlendMode Mode>
__attribute__((target("avx2"), always_inline)) inline __m256 blendedEight(__m256i b, __m256i s, __m256i as,
                                                                          __m256 asFloats)
{
    const __m256i all255 = _mm256_set1_epi32(255);
    const __m256i zero = _mm256_setzero_si256();
    // The numerator over As and the divisor.
    __m256i numerator;
    __m256i divisor;
    __m256i burns = zero;
    if constexpr (Mode == M::colorDodge) {
        numerator = b;
        divisor = _mm256_sub_epi32(as, s);
    } else if constexpr (Mode == M::colorBurn) {
        numerator = _mm256_sub_epi32(all255, b);
        divisor = s;
    } else {
        const __m256i twice = _mm256_add_epi32(s, s);
        burns = _mm256_cmpgt_epi32(as, twice);
        numerator = _mm256_blendv_epi8(b, _mm256_sub_epi32(all255, b), burns);
        divisor = _mm256_blendv_epi8(_mm256_sub_epi32(_mm256_add_epi32(as, as), twice), twice, burns);
    }
    const __m256i end = _mm256_cmpeq_epi32(divisor, zero);
    const __m256 n = _mm256_blendv_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(numerator), asFloats),
                                      _mm256_set1_ps(endNumerator), _mm256_castsi256_ps(end));
    const __m256 quotient = _mm256_div_ps(n, _mm256_cvtepi32_ps(_mm256_sub_epi32(divisor, end)));
    const __m256 ceiling = _mm256_set1_ps(255);
    if constexpr (Mode == M::colorDodge)
        return _mm256_min_ps(quotient, ceiling);
    else if constexpr (Mode == M::colorBurn)
        return _mm256_max_ps(_mm256_sub_ps(ceiling, quotient), _mm256_setzero_ps());
    else
        return _mm256_blendv_ps(_mm256_min_ps(quotient, ceiling),
                                _mm256_max_ps(_mm256_sub_ps(ceiling, quotient), _mm256_setzero_ps()),
                                _mm256_castsi256_ps(burns));
}

// blendedEight four at a time, from the numerator and divisor over As
// (vivid light's divisor halved) and, for vivid light, the lanes of burn.
// Worked out in the bytes of four pixels at once, where in each vector of
// lanes they made the soft edges of a vivid light layer a fifth slower.
template <ImageEditorBlendMode Mode>
__attribute__((target("sse4.1"), always_inline)) inline __m128 blendedFour(__m128i numerator, __m128i divisor,
                                                                           __m128i burns, __m128 asFloats)
{
    if constexpr (Mode == M::vividLight)
        divisor = _mm_add_epi32(divisor, divisor);
    const __m128i end = _mm_cmpeq_epi32(divisor, _mm_setzero_si128());
    const __m128 n = _mm_blendv_ps(_mm_mul_ps(_mm_cvtepi32_ps(numerator), asFloats), _mm_set1_ps(endNumerator),
                                   _mm_castsi128_ps(end));
    const __m128 quotient = _mm_div_ps(n, _mm_cvtepi32_ps(_mm_sub_epi32(divisor, end)));
    const __m128 ceiling = _mm_set1_ps(255);
    if constexpr (Mode == M::colorDodge)
        return _mm_min_ps(quotient, ceiling);
    else if constexpr (Mode == M::colorBurn)
        return _mm_max_ps(_mm_sub_ps(ceiling, quotient), _mm_setzero_ps());
    else
        return _mm_blendv_ps(_mm_min_ps(quotient, ceiling), _mm_max_ps(_mm_sub_ps(ceiling, quotient), _mm_setzero_ps()),
                             _mm_castsi128_ps(burns));
}

// Of the `halves` lanes, those where B is a whole number (within 1e-3 of
// one, where B is one or at least 1 / 510 from one) take their byte as the
// separable modes' kernels do: b + opacity × K / 255 with K = As (B − b) a
// whole number within ±65025, whose offset the opacity's rounded weights
// give exactly in two multiply-adds. Those lanes are put in `rounded`; the
// lanes left are returned. At 70 % one lane in ten over an opaque pair is
// such a half (b + 0.7 (255 − b) is 178.5 + 0.3 b): taken one by one they
// made the blend half as slow again.
__attribute__((target("avx2,fma"), always_inline)) inline int takeWholeHalves(__m256i& rounded, int halves,
                                                                              __m256 blended, __m256i b, __m256i as,
                                                                              const ImageEditorOpacityFloatForms& w)
{
    const __m256 whole = _mm256_round_ps(blended, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256 near = _mm256_cmp_ps(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), _mm256_sub_ps(blended, whole)),
                                      _mm256_set1_ps(1e-3f), _CMP_LT_OQ);
    const __m256 k = _mm256_mul_ps(_mm256_sub_ps(whole, _mm256_cvtepi32_ps(b)), _mm256_cvtepi32_ps(as));
    const __m256i offset = _mm256_cvtps_epi32(
        _mm256_fmadd_ps(k, _mm256_set1_ps(w.roundedScale),
                        _mm256_fmadd_ps(k, _mm256_set1_ps(w.roundedScaleLow), _mm256_set1_ps(w.roundedBias))));
    rounded = _mm256_blendv_epi8(rounded, _mm256_add_epi32(b, offset), _mm256_castps_si256(near));
    return halves & ~_mm256_movemask_ps(near);
}

template <ImageEditorBlendMode Mode>
__attribute__((target("avx2,fma"))) unsigned eight(uint8_t* backdrop, const uint8_t* source, const Row& row)
{
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(backdrop));
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
    const __m256i alphaShuffle = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                  7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i underOpaque = _mm256_cmpeq_epi32(_mm256_srli_epi32(dst, 24), _mm256_set1_epi32(0xFF));
    const __m256i sClamped = _mm256_min_epu8(src, _mm256_shuffle_epi8(src, alphaShuffle));
    const __m256 step = _mm256_set1_ps(float(row.opacity / 255));
    // As four's.
    const bool full = row.opacity >= 1
                      && !_mm256_testz_si256(_mm256_cmpeq_epi32(_mm256_srli_epi32(src, 24), _mm256_set1_epi32(0xFF)),
                                             _mm256_set1_epi32(-1));
    __m256i r[3];
    unsigned halves = 0;
    for (int k = 0; k < 3; ++k) {
        const __m256i lanes =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(colourLanes[k].data())));
        const __m256i b32 = _mm256_shuffle_epi8(dst, lanes);
        const __m256i as32 = _mm256_shuffle_epi8(
            src, _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(alphaLanes[k].data()))));
        const __m256 asFloats = _mm256_cvtepi32_ps(as32);
        const __m256 blended = blendedEight<Mode>(b32, _mm256_shuffle_epi8(sClamped, lanes), as32, asFloats);
        const __m256 under = _mm256_cvtepi32_ps(b32);
        const __m256 share = _mm256_mul_ps(asFloats, step);
        const __m256 value = _mm256_fmadd_ps(share, _mm256_sub_ps(blended, under), under);
        const __m256 rounded = _mm256_round_ps(value, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        const __m256 distance = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), _mm256_sub_ps(value, rounded));
        int near = _mm256_movemask_ps(_mm256_cmp_ps(distance, _mm256_set1_ps(nearHalfDistance), _CMP_GT_OQ));
        r[k] = _mm256_cvtps_epi32(rounded);
        if (row.fusedWeights)
            near = takeWholeHalves(r[k], near, blended, b32, as32, *row.fusedWeights);
        if (full) {
            const __m256i opaque = _mm256_cmpeq_epi32(as32, _mm256_set1_epi32(0xFF));
            r[k] =
                _mm256_blendv_epi8(r[k], _mm256_cvttps_epi32(_mm256_add_ps(blended, _mm256_set1_ps(fullHalf))), opaque);
            near &= ~_mm256_movemask_ps(_mm256_castsi256_ps(opaque));
        }
        if (near != 0) [[unlikely]]
            halves |= byteBits(k, near);
    }
    const __m256i values = _mm256_packus_epi16(_mm256_packs_epi32(r[0], r[1]), _mm256_packs_epi32(r[2], r[2]));
    const __m256i pixels = _mm256_or_si256(
        _mm256_shuffle_epi8(
            values, _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(pixelBytes.data())))),
        _mm256_set1_epi32(int(0xFF000000u)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(backdrop), _mm256_blendv_epi8(dst, pixels, underOpaque));
    return halves;
}

// At full opacity four pixels take their bytes exactly, from whole numbers,
// with no lane left at a half. With d the divisor (dodge's As − s', burn's
// s', vivid light's 2s' or 2 (As − s')) and m the numerator over it,
// clamped (dodge's min(255 d, b As), burn's max(0, 255 d − (255 − b) As)),
// B = m / d and 255 × the value is b (255 − As) + As m / d: the value is
// N / D with N = b (255 − As) d + As m and D = 255 d. A divisor of 0 is
// taken as 1 with m at B's end (255 d for dodge, 0 for burn), which gives
// the clear pixels (As = 0) b too. As d ≤ As and m ≤ 255 d, N ≤ 65025 As,
// and u = N + ⌊D / 2⌋ is below 2²⁴: exact in floats, as D is. The byte,
// N / D with its half up, is ⌊u / D⌋; where u / D is no whole number it is
// at least 1 / D ≥ 1 / 65025 below the next, more than the division's
// rounding error (half a unit in the last place, 2⁻¹⁷ below 256), so the
// division's quotient truncated is that floor. The formula's doubles land
// within 1e-9 of N / D, which is a half exactly or at least 1 / 130050
// from one (every b, s and As tried through the kernel gives the formula's
// byte). Against the floats, their margin's checks and their opaque
// sources' own rounding, a layer of semi-transparent pixels took a fifth
// less time.
template <ImageEditorBlendMode Mode>
__attribute__((target("sse4.1"))) unsigned fourAtFull(uint8_t* backdrop, const uint8_t* source)
{
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(backdrop));
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i zero = _mm_setzero_si128();
    const __m128i all255 = _mm_set1_epi32(255);
    const __m128i alphaShuffle = _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m128i underOpaque = _mm_cmpeq_epi32(_mm_srli_epi32(dst, 24), all255);
    const __m128i alphas = _mm_shuffle_epi8(src, alphaShuffle);
    const __m128i sClamped = _mm_min_epu8(src, alphas);
    const __m128i rest = _mm_sub_epi8(alphas, sClamped);
    // The divisors in bytes: vivid light's 2s' is below As where it burns,
    // its 2 (As − s') at most As where it dodges.
    __m128i divisors = rest;
    __m128i burns = zero;
    if constexpr (Mode == M::colorBurn) {
        divisors = sClamped;
    } else if constexpr (Mode == M::vividLight) {
        burns = _mm_xor_si128(_mm_cmpeq_epi8(_mm_max_epu8(sClamped, rest), sClamped), _mm_set1_epi8(char(0xFF)));
        const __m128i half = _mm_blendv_epi8(rest, sClamped, burns);
        divisors = _mm_add_epi8(half, half);
    }
    __m128i r[3];
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        const __m128i lanes = _mm_load_si128(reinterpret_cast<const __m128i*>(colourLanes[k].data()));
        const __m128i b = _mm_shuffle_epi8(dst, lanes);
        const __m128i as =
            _mm_shuffle_epi8(src, _mm_load_si128(reinterpret_cast<const __m128i*>(alphaLanes[k].data())));
        const __m128i d = _mm_shuffle_epi8(divisors, lanes);
        const __m128i none = _mm_cmpeq_epi32(d, zero);
        const __m128i divisor = _mm_sub_epi32(d, none);
        const __m128i scaled = _mm_mullo_epi32(divisor, all255);
        // Dodge's numerator at its end where d is 0 by the unsigned minimum
        // with all bits set, burn's put at 0 there.
        const __m128i t = _mm_mullo_epi32(b, as);
        const __m128i dodged = _mm_min_epu32(scaled, _mm_or_si128(t, none));
        __m128i m = dodged;
        if constexpr (Mode != M::colorDodge) {
            // (255 − b) As, as 255 As − b As.
            const __m128i w = _mm_sub_epi32(_mm_mullo_epi32(as, all255), t);
            const __m128i burned = _mm_andnot_si128(none, _mm_max_epi32(_mm_sub_epi32(scaled, w), zero));
            m = Mode == M::colorBurn
                    ? burned
                    : _mm_blendv_epi8(
                        dodged, burned,
                        _mm_shuffle_epi8(burns, _mm_load_si128(reinterpret_cast<const __m128i*>(maskLanes[k].data()))));
        }
        const __m128i n = _mm_add_epi32(_mm_mullo_epi32(_mm_mullo_epi32(b, _mm_sub_epi32(all255, as)), divisor),
                                        _mm_mullo_epi32(as, m));
        const __m128i u = _mm_add_epi32(n, _mm_srli_epi32(scaled, 1));
        r[k] = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(u), _mm_cvtepi32_ps(scaled)));
    }
    const __m128i values = _mm_packus_epi16(_mm_packs_epi32(r[0], r[1]), _mm_packs_epi32(r[2], r[2]));
    const __m128i pixels =
        _mm_or_si128(_mm_shuffle_epi8(values, _mm_load_si128(reinterpret_cast<const __m128i*>(pixelBytes.data()))),
                     _mm_set1_epi32(int(0xFF000000u)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(backdrop), _mm_blendv_epi8(dst, pixels, underOpaque));
    return 0;
}

template <ImageEditorBlendMode Mode>
__attribute__((target("sse4.1"))) unsigned four(uint8_t* backdrop, const uint8_t* source, const Row& row)
{
    if (row.opacity >= 1)
        return fourAtFull<Mode>(backdrop, source);
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(backdrop));
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i alphaShuffle = _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m128i underOpaque = _mm_cmpeq_epi32(_mm_srli_epi32(dst, 24), _mm_set1_epi32(0xFF));
    const __m128i alphas = _mm_shuffle_epi8(src, alphaShuffle);
    const __m128i sClamped = _mm_min_epu8(src, alphas);
    // The numerators and divisors of blendedFour in bytes: As − s' is no
    // byte below 0, and vivid light burns where s' is below As − s'.
    const __m128i ones = _mm_set1_epi8(char(0xFF));
    const __m128i rest = _mm_sub_epi8(alphas, sClamped);
    __m128i numerators = dst;
    __m128i divisors = rest;
    __m128i burns = _mm_setzero_si128();
    if constexpr (Mode == M::colorBurn) {
        numerators = _mm_xor_si128(dst, ones);
        divisors = sClamped;
    } else if constexpr (Mode == M::vividLight) {
        burns = _mm_xor_si128(_mm_cmpeq_epi8(_mm_max_epu8(sClamped, rest), sClamped), ones);
        numerators = _mm_xor_si128(dst, burns);
        divisors = _mm_blendv_epi8(rest, sClamped, burns);
    }
    const __m128 step = _mm_set1_ps(float(row.opacity / 255));
    // Opaque sources at full opacity take B rounded, where they meet the
    // others: at the rims of soft edges, so told for the four pixels.
    const bool full =
        row.opacity >= 1 && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(src, 24), _mm_set1_epi32(0xFF))) != 0;
    __m128i r[3];
    unsigned halves = 0;
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        const __m128i lanes = _mm_load_si128(reinterpret_cast<const __m128i*>(colourLanes[k].data()));
        const __m128i b32 = _mm_shuffle_epi8(dst, lanes);
        const __m128i as32 =
            _mm_shuffle_epi8(src, _mm_load_si128(reinterpret_cast<const __m128i*>(alphaLanes[k].data())));
        const __m128 asFloats = _mm_cvtepi32_ps(as32);
        const __m128 blended = blendedFour<Mode>(
            _mm_shuffle_epi8(numerators, lanes), _mm_shuffle_epi8(divisors, lanes),
            Mode == M::vividLight
                ? _mm_shuffle_epi8(burns, _mm_load_si128(reinterpret_cast<const __m128i*>(maskLanes[k].data())))
                : burns,
            asFloats);
        const __m128 under = _mm_cvtepi32_ps(b32);
        const __m128 share = _mm_mul_ps(asFloats, step);
        const __m128 value = _mm_add_ps(under, _mm_mul_ps(share, _mm_sub_ps(blended, under)));
        const __m128 rounded = _mm_round_ps(value, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        const __m128 distance = _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(value, rounded));
        int near = _mm_movemask_ps(_mm_cmpgt_ps(distance, _mm_set1_ps(nearHalfDistance)));
        r[k] = _mm_cvtps_epi32(rounded);
        if (full) {
            const __m128i opaque = _mm_cmpeq_epi32(as32, _mm_set1_epi32(0xFF));
            r[k] = _mm_blendv_epi8(r[k], _mm_cvttps_epi32(_mm_add_ps(blended, _mm_set1_ps(fullHalf))), opaque);
            near &= ~_mm_movemask_ps(_mm_castsi128_ps(opaque));
        }
        if (near != 0) [[unlikely]]
            halves |= byteBits(k, near);
    }
    const __m128i values = _mm_packus_epi16(_mm_packs_epi32(r[0], r[1]), _mm_packs_epi32(r[2], r[2]));
    const __m128i pixels =
        _mm_or_si128(_mm_shuffle_epi8(values, _mm_load_si128(reinterpret_cast<const __m128i*>(pixelBytes.data()))),
                     _mm_set1_epi32(int(0xFF000000u)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(backdrop), _mm_blendv_epi8(dst, pixels, underOpaque));
    return halves;
}

} // namespace
} // namespace overOpaque

unsigned overOpaqueEight(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, const Row& row)
{
    switch (mode) {
    case M::colorDodge:
        return overOpaque::eight<M::colorDodge>(backdrop, source, row);
    case M::colorBurn:
        return overOpaque::eight<M::colorBurn>(backdrop, source, row);
    default:
        return overOpaque::eight<M::vividLight>(backdrop, source, row);
    }
}

unsigned overOpaqueFour(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, const Row& row)
{
    switch (mode) {
    case M::colorDodge:
        return overOpaque::four<M::colorDodge>(backdrop, source, row);
    case M::colorBurn:
        return overOpaque::four<M::colorBurn>(backdrop, source, row);
    default:
        return overOpaque::four<M::vividLight>(backdrop, source, row);
    }
}

} // namespace nilt::ImageEditorDodgeBurnKernel

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif
