#include "render/ImageEditorNormalBlendKernel.h"

#include "pixels/PixelMath.h"
#include "platform/ProcessorFeatures.h"
#include "render/ImageEditorNormalBlendEight.h"
#include "render/ImageEditorNormalBlendFour.h"
#include "render/ImageEditorOpacityWeights.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_AVX2_DISPATCH 1
#endif

namespace nilt::ImageEditorNormalBlendKernel {

namespace {

// How far ahead of the pixels being copied or blended the source is asked
// of memory where the caller names no row below.
constexpr std::ptrdiff_t prefetchDistance = askedAhead(0);

// The specified per-pixel formula, evaluated as written:
//   a = opacity × αs
//   channel = a × (αb × Cs + (1 − αb) × Cs) + (1 − a) × αb × Cb
//   alpha = a + αb × (1 − a)
inline void blendPixelExactly(uint8_t* b, const uint8_t* s, double opacity)
{
    const double* unit = PixelMath::unitTable().data();
    const double* straight = PixelMath::straightTable();
    const int sa = s[3];
    const int ba = b[3];
    const double alphaB = unit[ba];
    const double a = opacity * unit[sa];
    for (int c = 0; c < 3; ++c) {
        const double cs = straight[sa * 256 + s[c]];
        const double cb = straight[ba * 256 + b[c]];
        b[c] = PixelMath::byteFromBlendedUnit(a * (alphaB * cs + (1 - alphaB) * cs) + (1 - a) * alphaB * cb);
    }
    b[3] = PixelMath::byteFromBlendedUnit(a + alphaB * (1 - a));
}

} // namespace

// Why the fast paths are exact: with s' = min(s, As) and b' = min(b, Ab)
// (the clamp of the straight values), the formula's value × 255 is, in exact
// arithmetic, b' + opacity × (255 s' − As b') / 255, for the colour bytes and
// (with s' = As, b' = Ab) for alpha. The double evaluation of the formula
// stays within 1e-12 of that, and the formula rounds a value within 1e-9 of
// a half up; so where the exact value is further from that turn than a fast
// evaluation's own error, both give the same byte. The float kernels take the
// formula near a half; ImageEditorOpacityWeights are checked on every K.
namespace {

// Scalar pixels, evaluated in doubles (error below 1e-12); only a value within
// both evaluations' errors of where the rounding turns takes the formula.
inline void blendPixelFast(uint8_t* backdrop, const uint8_t* source, double opacity, bool full, double scale)
{
    constexpr double nearTurn = 1e-11;
    const int sa = source[3];
    if (sa == 0)
        return;
    const int ba = backdrop[3];
    if (full && (sa == 255 || ba == 0)) {
        backdrop[0] = uint8_t(std::min<int>(source[0], sa));
        backdrop[1] = uint8_t(std::min<int>(source[1], sa));
        backdrop[2] = uint8_t(std::min<int>(source[2], sa));
        backdrop[3] = uint8_t(sa);
        return;
    }
    uint8_t out[4];
    bool tie = false;
    for (int c = 0; c < 4; ++c) {
        const int sc = c == 3 ? sa : std::min<int>(source[c], sa);
        const int bc = c == 3 ? ba : std::min<int>(backdrop[c], ba);
        const int k = 255 * sc - sa * bc;
        const double shifted = bc + k * scale + 0.5 + PixelMath::blendHalfNoise;
        const int rounded = int(shifted);
        const double fraction = shifted - rounded;
        tie |= fraction < nearTurn || fraction > 1 - nearTurn;
        out[c] = uint8_t(std::clamp(rounded, 0, 255));
    }
    if (tie) [[unlikely]]
        blendPixelExactly(backdrop, source, opacity);
    else
        std::memcpy(backdrop, out, 4);
}

#if defined(__SSE2__)
// Broadcasts each pixel's alpha byte over its four bytes.
inline __m128i alphaBytes(__m128i pixels)
{
    const __m128i alpha = _mm_srli_epi32(pixels, 24);
    const __m128i twice = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
    return _mm_or_si128(twice, _mm_slli_epi32(twice, 16));
}

// The four channels of one pixel as floats: b' + (255 s' − As b') × scale.
// `pairs` interleaves s' and b' (16-bit), `weights` 255 and −As.
inline __m128 pixelValues(__m128i pairs, __m128i weights, __m128i backdrop32, __m128 scale)
{
    const __m128i k = _mm_madd_epi16(pairs, weights);
    return _mm_add_ps(_mm_cvtepi32_ps(backdrop32), _mm_mul_ps(_mm_cvtepi32_ps(k), scale));
}

// Lanes whose value lies within the float evaluation's error (below 1e-4 on
// this 0...255 scale) of a half.
inline __m128 nearHalf(__m128 values, __m128i rounded)
{
    const __m128 distance = _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(values, _mm_cvtepi32_ps(rounded)));
    return _mm_cmpgt_ps(distance, _mm_set1_ps(0.5f - 4e-4f));
}

// At full opacity the exact value is s' + b' × (255 − As) / 255, for the
// colour bytes and alpha alike: a whole number plus m / 255, never within
// 1 / 510 of a half. So the byte is s' plus that quotient rounded, computed
// exactly in 16-bit integers, eight channels at a time, with no check.
int blendFourAtFullOpacity(uint8_t* backdrop, const uint8_t* source, int count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i all255 = _mm_set1_epi32(255);
    const __m128i ones = _mm_set1_epi8(char(0xFF));
    const __m128i half = _mm_set1_epi16(128);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        uint8_t* b = backdrop + 4 * i;
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * i));
        const __m128i alphaS = _mm_srli_epi32(src, 24);
        const __m128i transparent = _mm_cmpeq_epi32(alphaS, zero);
        const int transparentMask = _mm_movemask_epi8(transparent);
        if (transparentMask == 0xFFFF)
            continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphaS, all255)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(b), src);
            continue;
        }
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        const __m128i sourceAlphas = alphaBytes(src);
        const __m128i sClamped = _mm_min_epu8(src, sourceAlphas);
        const __m128i bClamped = _mm_min_epu8(dst, alphaBytes(dst));
        const __m128i remaining = _mm_xor_si128(sourceAlphas, ones); // 255 − As
        // round(x / 255) for x ≤ 65025: (t + (t >> 8)) >> 8 with t = x + 128,
        // which is the high half of t × 257.
        const auto quotient = [&](__m128i b16, __m128i r16) {
            return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(b16, r16), half), _mm_set1_epi16(257));
        };
        const __m128i lo = quotient(_mm_unpacklo_epi8(bClamped, zero), _mm_unpacklo_epi8(remaining, zero));
        const __m128i hi = quotient(_mm_unpackhi_epi8(bClamped, zero), _mm_unpackhi_epi8(remaining, zero));
        const __m128i blended = _mm_add_epi8(sClamped, _mm_packus_epi16(lo, hi));
        // Transparent source pixels keep the backdrop's bytes.
        const __m128i result = _mm_or_si128(_mm_and_si128(transparent, dst), _mm_andnot_si128(transparent, blended));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b), result);
    }
    return i;
}

#if defined(NILT_HAVE_AVX2_DISPATCH)
// The same as blendFourAtFullOpacity, eight pixels at a time, for processors
// with AVX2 (chosen at run time; the build targets baseline x86-64).
// Macros rather than helpers: a lambda or function would not inherit the
// target, and passing 256-bit vectors to one would change the ABI.
// round(x / 255) for x ≤ 65025 as the high half of (x + 128) × 257, which
// equals (t + (t >> 8)) >> 8 for t = x + 128 there, in two operations.
#define NILT_QUOTIENT_255_256(product) _mm256_mulhi_epu16(_mm256_add_epi16(product, half), _mm256_set1_epi16(257))

// The lanes of the first `count` of a group of eight pixels.
__attribute__((target("avx2"), always_inline)) inline __m256i firstLanes(int count)
{
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Every pixel, the last few as one masked group: a layer's piece of a row
// ends anywhere, and among many small layers those few pixels, one at a
// time through the scalar path, cost each many times a pixel of a group.
// No pixel is read or written past `count`. `Valid`: the backdrop holds no
// colour above its alpha.
template <bool Valid>
__attribute__((target("avx2"))) int blendEightAtFullOpacity(uint8_t* backdrop, const uint8_t* source, int count,
                                                            std::ptrdiff_t sourceAhead)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint8_t* b = backdrop + 4 * i;
        __builtin_prefetch(source + 4 * i + sourceAhead, 0, 3);
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * i));
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(b), overEightAtFullOpacityOnto<Valid>(dst, src));
    }
    if (i < count) {
        const __m256i mask = firstLanes(count - i);
        int* b = reinterpret_cast<int*>(backdrop + 4 * i);
        const __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(source + 4 * i), mask);
        _mm256_maskstore_epi32(b, mask, overEightAtFullOpacityOnto<Valid>(_mm256_maskload_epi32(b, mask), src));
        i = count;
    }
    return i;
}

// The pixels a stack starts from at pixel `at`, eight at a time.
template <StackStart Start>
__attribute__((target("avx2"), always_inline)) inline __m256i stackStartEight(const uint8_t* backdrop,
                                                                              const uint8_t* base, int at)
{
    if constexpr (Start == StackStart::backdrop) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(backdrop + 4 * at));
    } else if constexpr (Start == StackStart::clear) {
        return _mm256_setzero_si256();
    } else {
        const __m256i alphaShuffle = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3,
                                                      3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + 4 * at));
        return _mm256_min_epu8(src, _mm256_shuffle_epi8(src, alphaShuffle));
    }
}

// A stack of sources eight pixels at a time: each group is carried through
// every source in registers and stored once, so a composite of many layers
// reads each source byte once and writes each canvas byte once. One group's
// pass through a source waits on its pass through the one below, so several
// groups go side by side to keep the processor busy while each waits, as
// many as the sixteen vector registers hold without spilling: five when every group does the whole formula, four
// when groups wholly clear or opaque skip it (worth its branches only over
// few sources; over many, a branch missed costs more than the arithmetic it
// saves), two from a backdrop, which keeps its original bytes beside.
//
// Clear and copied starts are valid premultiplied pixels, and so is every
// blend of a source over one, so the lighter step serves. A backdrop read
// as it is may hold colours above their alpha: it is clamped first, and a
// pixel that every source leaves transparent gets its own bytes back.
template <StackStart Start, bool Branchy>
__attribute__((target("avx2"))) int blendStackEight(uint8_t* backdrop, const uint8_t* base,
                                                    const uint8_t* const* sources, int sourceCount, int count)
{
    constexpr int groups = Start == StackStart::backdrop ? 2 : Branchy ? 4 : 5;
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i alphaShuffle = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                  7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    int i = 0;
    for (; i + 8 * groups <= count; i += 8 * groups) {
        __m256i dst[groups];
        __m256i original[groups];
        __m256i touched[groups];
        for (int g = 0; g < groups; ++g) {
            dst[g] = stackStartEight<Start>(backdrop, base, i + 8 * g);
            if constexpr (Start == StackStart::backdrop) {
                original[g] = dst[g];
                dst[g] = _mm256_min_epu8(dst[g], _mm256_shuffle_epi8(dst[g], alphaShuffle));
                touched[g] = _mm256_setzero_si256();
            }
        }
        for (int k = 0; k < sourceCount; ++k) {
            const uint8_t* s = sources[k] + 4 * i;
            for (int g = 0; g < groups; ++g) {
                const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32 * g));
                if constexpr (Start == StackStart::backdrop)
                    touched[g] = _mm256_or_si256(touched[g], src);
                dst[g] = overValidEightAtFullOpacity<Branchy>(dst[g], src);
            }
        }
        for (int g = 0; g < groups; ++g) {
            if constexpr (Start == StackStart::backdrop) {
                const __m256i untouched =
                    _mm256_cmpeq_epi32(_mm256_and_si256(touched[g], alphaBits), _mm256_setzero_si256());
                dst[g] = _mm256_blendv_epi8(dst[g], original[g], untouched);
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(backdrop + 4 * (i + 8 * g)), dst[g]);
        }
    }
    // The last groups one at a time, the very last one masked to the pixels
    // there are: no pixel is read or written past `count`, and none takes a
    // slower path.
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (; i < count; i += 8) {
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), lanes);
        const auto load = [&](const uint8_t* pixels) __attribute__((always_inline, target("avx2")))
        {
            return _mm256_maskload_epi32(reinterpret_cast<const int*>(pixels), mask);
        };
        __m256i dst = Start == StackStart::clear ? _mm256_setzero_si256()
                                                 : load(Start == StackStart::copied ? base + 4 * i : backdrop + 4 * i);
        if constexpr (Start == StackStart::copied)
            dst = _mm256_min_epu8(dst, _mm256_shuffle_epi8(dst, alphaShuffle));
        for (int k = 0; k < sourceCount; ++k)
            dst = overEightAtFullOpacity(dst, load(sources[k] + 4 * i));
        _mm256_maskstore_epi32(reinterpret_cast<int*>(backdrop + 4 * i), mask, dst);
    }
    return count;
}

// Over this many sources a stack takes the loop without branches; at or
// below it, the one that skips wholly clear and opaque groups.
constexpr int stackBranchySources = 1;

template <StackStart Start>
__attribute__((target("avx2"))) int blendStackEightDispatched(uint8_t* backdrop, const uint8_t* base,
                                                              std::span<const uint8_t* const> sources, int count)
{
    const int n = int(sources.size());
    if (n <= stackBranchySources)
        return blendStackEight<Start, true>(backdrop, base, sources.data(), n, count);
    return blendStackEight<Start, false>(backdrop, base, sources.data(), n, count);
}

#undef NILT_QUOTIENT_255_256

// blendFourAtATime eight pixels at a time. Within each 128-bit lane the
// unpacks give pixels (0, 4), (1, 5), (2, 6), (3, 7) in the four value
// vectors, and the packs put them back in order.
#define NILT_PIXEL_VALUES_256(pairs, weights, backdrop32)                                                              \
    _mm256_add_ps(_mm256_cvtepi32_ps(backdrop32),                                                                      \
                  _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_madd_epi16(pairs, weights)), scale))
// Values near a half are evaluated one by one.
__attribute__((target("avx2"))) int blendEightAtATime(uint8_t* backdrop, const uint8_t* source, int count,
                                                      double opacity)
{
    const __m256 scale = _mm256_set1_ps(float(opacity / 255));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weight255 = _mm256_set1_epi16(255);
    const __m256i alphaShuffle = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                  7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256 nearHalfDistance = _mm256_set1_ps(0.5f - 4e-4f);
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint8_t* b = backdrop + 4 * i;
        const uint8_t* s = source + 4 * i;
        __builtin_prefetch(s + prefetchDistance, 0, 3);
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        const __m256i transparent = _mm256_cmpeq_epi32(_mm256_srli_epi32(src, 24), zero);
        if (uint32_t(_mm256_movemask_epi8(transparent)) == 0xFFFFFFFFu)
            continue;
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
        const __m256i sourceAlphas = _mm256_shuffle_epi8(src, alphaShuffle);
        const __m256i sClamped = _mm256_min_epu8(src, sourceAlphas);
        const __m256i bClamped = _mm256_min_epu8(dst, _mm256_shuffle_epi8(dst, alphaShuffle));

        const __m256i s16lo = _mm256_unpacklo_epi8(sClamped, zero);
        const __m256i s16hi = _mm256_unpackhi_epi8(sClamped, zero);
        const __m256i b16lo = _mm256_unpacklo_epi8(bClamped, zero);
        const __m256i b16hi = _mm256_unpackhi_epi8(bClamped, zero);
        const __m256i negA16lo = _mm256_sub_epi16(zero, _mm256_unpacklo_epi8(sourceAlphas, zero));
        const __m256i negA16hi = _mm256_sub_epi16(zero, _mm256_unpackhi_epi8(sourceAlphas, zero));

        // Lane j of value vector k is channel j % 4 of pixel k + 4 × (j / 4).
        const __m256i pairs[4] = {_mm256_unpacklo_epi16(s16lo, b16lo), _mm256_unpackhi_epi16(s16lo, b16lo),
                                  _mm256_unpacklo_epi16(s16hi, b16hi), _mm256_unpackhi_epi16(s16hi, b16hi)};
        // Rounded in floats; the distances to a half looked at all at once.
        __m256i r[4];
        __m256 d[4];
        for (int k = 0; k < 4; ++k) {
            const __m256i negA = k < 2 ? negA16lo : negA16hi;
            const __m256i b16 = k < 2 ? b16lo : b16hi;
            const __m256 v = k % 2 ? NILT_PIXEL_VALUES_256(pairs[k], _mm256_unpackhi_epi16(weight255, negA),
                                                           _mm256_unpackhi_epi16(b16, zero))
                                   : NILT_PIXEL_VALUES_256(pairs[k], _mm256_unpacklo_epi16(weight255, negA),
                                                           _mm256_unpacklo_epi16(b16, zero));
            const __m256 f = _mm256_round_ps(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
            d[k] = _mm256_andnot_ps(signBit, _mm256_sub_ps(v, f));
            r[k] = _mm256_cvtps_epi32(f);
        }
        int n[4] = {0, 0, 0, 0};
        const __m256 farthest = _mm256_max_ps(_mm256_max_ps(d[0], d[1]), _mm256_max_ps(d[2], d[3]));
        if (_mm256_movemask_ps(_mm256_cmp_ps(farthest, nearHalfDistance, _CMP_GT_OQ)) != 0) [[unlikely]] {
            for (int k = 0; k < 4; ++k)
                n[k] = _mm256_movemask_ps(_mm256_cmp_ps(d[k], nearHalfDistance, _CMP_GT_OQ));
        }
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(r[0], r[1]), _mm256_packs_epi32(r[2], r[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(b), _mm256_blendv_epi8(packed, dst, transparent));

        if ((n[0] | n[1] | n[2] | n[3]) != 0) [[unlikely]] {
            int pending = 0; // bit p for pixel p of the eight
            for (int k = 0; k < 4; ++k)
                pending |= (n[k] & 15 ? 1 << k : 0) | (n[k] >> 4 ? 16 << k : 0);
            alignas(32) uint8_t original[32];
            _mm256_store_si256(reinterpret_cast<__m256i*>(original), dst);
            for (int p = 0; p < 8; ++p) {
                if ((pending >> p & 1) && s[4 * p + 3] != 0) {
                    std::memcpy(b + 4 * p, original + 4 * p, 4);
                    blendPixelExactly(b + 4 * p, s + 4 * p, opacity);
                }
            }
        }
    }
    return i;
}
#undef NILT_PIXEL_VALUES_256

// Whether the whole-number weights' loops run for this blend below full
// opacity: weights checked for it, and a processor with SSE4.1 at least.
bool blendsWeighted(double opacity, const ImageEditorOpacityWeights* weights)
{
    return opacity < 1 && weights && weights->exact && weights->opacity == opacity && runsWeightedRows();
}

// blendEightAtFullOpacity sixteen pixels at a time, on processors with
// AVX-512BW. The rounded quotient (t + (t >> 8)) >> 8, t = x + 128, is the
// high half of t × 257, one multiply. Inlined only into functions of the same
// target, so the 512-bit values never cross a call.
#define NILT_AVX512 __attribute__((target("avx512f,avx512bw")))
NILT_AVX512 __attribute__((always_inline)) inline __m512i overAtFullOpacity(__m512i dst, __m512i src)
{
    const __m512i alphaBits = _mm512_set1_epi32(int(0xFF000000u));
    const __mmask16 transparent = _mm512_testn_epi32_mask(src, alphaBits);
    if (transparent == 0xFFFF)
        return dst;
    if (_mm512_cmpge_epu32_mask(src, alphaBits) == 0xFFFF) // all sixteen opaque
        return src;
    const __m512i half = _mm512_set1_epi16(128);
    const __m512i times257 = _mm512_set1_epi16(257);
    const __m512i lowBytes = _mm512_set1_epi16(0x00FF);
    const __m512i alphaShuffle = _mm512_set4_epi32(0x0F0F0F0F, 0x0B0B0B0B, 0x07070707, 0x03030303);
    const __m512i sourceAlphas = _mm512_shuffle_epi8(src, alphaShuffle);
    const __m512i sClamped = _mm512_min_epu8(src, sourceAlphas);
    const __m512i bClamped = _mm512_min_epu8(dst, _mm512_shuffle_epi8(dst, alphaShuffle));
    // 255 − As in every 16-bit lane: ~As & 0x00FF.
    const __m512i remaining = _mm512_ternarylogic_epi32(sourceAlphas, lowBytes, lowBytes, 0x0C);
    const __m512i even = _mm512_mullo_epi16(_mm512_and_si512(bClamped, lowBytes), remaining);
    const __m512i odd = _mm512_mullo_epi16(_mm512_srli_epi16(bClamped, 8), remaining);
    const __m512i evenQuotient = _mm512_mulhi_epu16(_mm512_add_epi16(even, half), times257);
    const __m512i oddQuotient = _mm512_mulhi_epu16(_mm512_add_epi16(odd, half), times257);
    const __m512i blended = _mm512_add_epi8(sClamped, _mm512_or_si512(evenQuotient, _mm512_slli_epi16(oddQuotient, 8)));
    // Transparent source pixels keep the backdrop's bytes.
    return _mm512_mask_mov_epi32(blended, transparent, dst);
}

NILT_AVX512 int blendSixteenAtFullOpacity(uint8_t* backdrop, const uint8_t* source, int count,
                                          std::ptrdiff_t sourceAhead)
{
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        uint8_t* b = backdrop + 4 * i;
        __builtin_prefetch(source + 4 * i + sourceAhead, 0, 3);
        _mm512_storeu_si512(b, overAtFullOpacity(_mm512_loadu_si512(b), _mm512_loadu_si512(source + 4 * i)));
    }
    return i;
}
#undef NILT_AVX512

bool hasAvx512()
{
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return available;
}
#endif

// Four pixels at a time. Float is exact enough away from halves: the value
// is at most 255 + 255, so each of its few roundings is below 3.1e-5.
int blendFourAtATime(uint8_t* backdrop, const uint8_t* source, int count, double opacity)
{
    const __m128 scale = _mm_set1_ps(float(opacity / 255));
    const bool full = opacity >= 1;
    const __m128i zero = _mm_setzero_si128();
    const __m128i all255 = _mm_set1_epi32(255);
    const __m128i weight255 = _mm_set1_epi16(255);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        uint8_t* b = backdrop + 4 * i;
        const uint8_t* s = source + 4 * i;
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i alphaS = _mm_srli_epi32(src, 24);
        const __m128i transparent = _mm_cmpeq_epi32(alphaS, zero);
        const int transparentMask = _mm_movemask_epi8(transparent);
        if (transparentMask == 0xFFFF)
            continue;
        if (full && _mm_movemask_epi8(_mm_cmpeq_epi32(alphaS, all255)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(b), src);
            continue;
        }
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        const __m128i sourceAlphas = alphaBytes(src);
        const __m128i sClamped = _mm_min_epu8(src, sourceAlphas);
        const __m128i bClamped = _mm_min_epu8(dst, alphaBytes(dst));

        const __m128i s16lo = _mm_unpacklo_epi8(sClamped, zero);
        const __m128i s16hi = _mm_unpackhi_epi8(sClamped, zero);
        const __m128i b16lo = _mm_unpacklo_epi8(bClamped, zero);
        const __m128i b16hi = _mm_unpackhi_epi8(bClamped, zero);
        const __m128i negA16lo = _mm_sub_epi16(zero, _mm_unpacklo_epi8(sourceAlphas, zero));
        const __m128i negA16hi = _mm_sub_epi16(zero, _mm_unpackhi_epi8(sourceAlphas, zero));

        const __m128 v0 = pixelValues(_mm_unpacklo_epi16(s16lo, b16lo), _mm_unpacklo_epi16(weight255, negA16lo),
                                      _mm_unpacklo_epi16(b16lo, zero), scale);
        const __m128 v1 = pixelValues(_mm_unpackhi_epi16(s16lo, b16lo), _mm_unpackhi_epi16(weight255, negA16lo),
                                      _mm_unpackhi_epi16(b16lo, zero), scale);
        const __m128 v2 = pixelValues(_mm_unpacklo_epi16(s16hi, b16hi), _mm_unpacklo_epi16(weight255, negA16hi),
                                      _mm_unpacklo_epi16(b16hi, zero), scale);
        const __m128 v3 = pixelValues(_mm_unpackhi_epi16(s16hi, b16hi), _mm_unpackhi_epi16(weight255, negA16hi),
                                      _mm_unpackhi_epi16(b16hi, zero), scale);
        const __m128i r0 = _mm_cvtps_epi32(v0);
        const __m128i r1 = _mm_cvtps_epi32(v1);
        const __m128i r2 = _mm_cvtps_epi32(v2);
        const __m128i r3 = _mm_cvtps_epi32(v3);
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(r0, r1), _mm_packs_epi32(r2, r3));
        // Transparent source pixels keep the backdrop's bytes.
        const __m128i result = _mm_or_si128(_mm_and_si128(transparent, dst), _mm_andnot_si128(transparent, packed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b), result);

        const int ties = (_mm_movemask_ps(nearHalf(v0, r0)) ? 1 : 0) | (_mm_movemask_ps(nearHalf(v1, r1)) ? 2 : 0)
                         | (_mm_movemask_ps(nearHalf(v2, r2)) ? 4 : 0) | (_mm_movemask_ps(nearHalf(v3, r3)) ? 8 : 0);
        if (ties) [[unlikely]] {
            alignas(16) uint8_t original[16];
            _mm_store_si128(reinterpret_cast<__m128i*>(original), dst);
            for (int p = 0; p < 4; ++p) {
                if ((ties >> p & 1) && s[4 * p + 3] != 0) {
                    std::memcpy(b + 4 * p, original + 4 * p, 4);
                    blendPixelExactly(b + 4 * p, s + 4 * p, opacity);
                }
            }
        }
    }
    return i;
}
#endif

} // namespace

namespace {

template <bool Valid>
void blendRowAs(uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                const ImageEditorOpacityWeights* weights, RowsBelow below)
{
    int i = 0;
#if defined(__SSE2__)
    if (opacity >= 1) {
#if defined(NILT_HAVE_AVX2_DISPATCH)
        const std::ptrdiff_t sourceAhead = askedAhead(below.source);
        if (hasAvx512())
            i = blendSixteenAtFullOpacity(backdrop, source, count, sourceAhead);
        if (processorHasAvx2())
            i += blendEightAtFullOpacity<Valid>(backdrop + 4 * i, source + 4 * i, count - i, sourceAhead);
#endif
        if (i < count && ImageEditorNormalBlendFour::available()) {
            ImageEditorNormalBlendFour::blendAtFullOpacity(backdrop + 4 * i, source + 4 * i, count - i, Valid, below);
            i = count;
        }
        i += blendFourAtFullOpacity(backdrop + 4 * i, source + 4 * i, count - i);
    } else {
#if defined(NILT_HAVE_AVX2_DISPATCH)
        if (blendsWeighted(opacity, weights))
            i = Valid ? blendWeightedOntoValid(backdrop, source, count, *weights, below)
                      : blendWeighted(backdrop, source, count, *weights, below);
        else if (processorHasAvx2())
            i = blendEightAtATime(backdrop, source, count, opacity);
#endif
        // The wide kernels mostly leave nothing: then the narrower loops'
        // setup, two divisions among it, is not paid (a row of eight pixels
        // took nearly three times as long with it).
        if (i < count)
            i += blendFourAtATime(backdrop + 4 * i, source + 4 * i, count - i, opacity);
    }
#endif
    for (; i < count; ++i)
        blendPixelFast(backdrop + 4 * i, source + 4 * i, opacity, opacity >= 1, opacity / 255);
}

} // namespace

bool asksRowsBelow(double opacity, const ImageEditorOpacityWeights* weights)
{
#if defined(NILT_HAVE_AVX2_DISPATCH)
    return opacity >= 1 ? processorHasSse41() : blendsWeighted(opacity, weights);
#else
    (void)opacity;
    (void)weights;
    return false;
#endif
}

void blendRow(uint8_t* backdrop, const uint8_t* source, int count, double opacity,
              const ImageEditorOpacityWeights* weights, RowsBelow below)
{
    blendRowAs<false>(backdrop, source, count, opacity, weights, below);
}

void blendRowOntoValid(uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                       const ImageEditorOpacityWeights* weights, RowsBelow below)
{
    blendRowAs<true>(backdrop, source, count, opacity, weights, below);
}

#if defined(NILT_HAVE_AVX2_DISPATCH)
namespace {

// copyOverClear eight pixels at a time: the copy of the bottom layer is the
// largest single pass of a composite.
__attribute__((target("avx2"))) int copyEightOverClear(uint8_t* backdrop, const uint8_t* source, int count)
{
    const __m256i alphaShuffle = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                  7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        if (i % 16 == 0)
            __builtin_prefetch(source + 4 * i + prefetchDistance, 0, 3);
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(backdrop + 4 * i),
                            _mm256_min_epu8(src, _mm256_shuffle_epi8(src, alphaShuffle)));
    }
    // The last few as one masked group, as blendEightAtFullOpacity's.
    if (i < count) {
        const __m256i mask = firstLanes(count - i);
        const __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(source + 4 * i), mask);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(backdrop + 4 * i), mask,
                               _mm256_min_epu8(src, _mm256_shuffle_epi8(src, alphaShuffle)));
        i = count;
    }
    return i;
}

} // namespace
#endif

void copyOverClear(uint8_t* backdrop, const uint8_t* source, int count)
{
    int i = 0;
#if defined(NILT_HAVE_AVX2_DISPATCH)
    if (processorHasAvx2())
        i = copyEightOverClear(backdrop, source, count);
#endif
    if (i < count && ImageEditorNormalBlendFour::available()) {
        ImageEditorNormalBlendFour::copyOverClear(backdrop + 4 * i, source + 4 * i, count - i);
        return;
    }
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        if (i % 16 == 0)
            __builtin_prefetch(source + 4 * i + prefetchDistance, 0, 3);
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(backdrop + 4 * i), _mm_min_epu8(src, alphaBytes(src)));
    }
#endif
    for (; i < count; ++i) {
        const uint8_t alpha = source[4 * i + 3];
        for (int c = 0; c < 3; ++c)
            backdrop[4 * i + c] = std::min(source[4 * i + c], alpha);
        backdrop[4 * i + 3] = alpha;
    }
}

void blendRowOverCopied(uint8_t* backdrop, const uint8_t* base, const uint8_t* source, int count, double opacity,
                        const ImageEditorOpacityWeights* weights, RowsBelow below)
{
    if (count <= 0)
        return;
#if defined(NILT_HAVE_AVX2_DISPATCH)
    if (blendsWeighted(opacity, weights)) {
        blendWeightedOverCopied(backdrop, base, source, count, *weights, below);
        return;
    }
#endif
    copyOverClear(backdrop, base, count);
    blendRow(backdrop, source, count, opacity, weights, {.source = below.source});
}

#if defined(NILT_HAVE_AVX2_DISPATCH)
namespace {

__attribute__((target("avx2"))) int blendLinesAtFullOpacityPastCachesAvx2(uint8_t* backdrop, const uint8_t* source,
                                                                          int count, RowsBelow below)
{
    const std::ptrdiff_t sourceAhead = askedAhead(below.source);
    const std::ptrdiff_t backdropAhead = askedAhead(below.backdrop);
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        auto* line = reinterpret_cast<__m256i*>(backdrop + 4 * i);
        const uint8_t* s = source + 4 * i;
        __builtin_prefetch(s + sourceAhead, 0, 3);
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32));
        if (_mm256_testc_si256(_mm256_and_si256(low, high), alphaBits)) {
            _mm256_stream_si256(line, low);
            _mm256_stream_si256(line + 1, high);
            continue;
        }
        // A line under sixteen transparent pixels keeps its bytes: left
        // unread and unwritten, it is never written back to memory either.
        if (_mm256_testz_si256(_mm256_or_si256(low, high), alphaBits))
            continue;
        // Only a line blended asks for the backdrop ahead: under an opaque
        // run the lines ahead are most likely streamed over unread.
        __builtin_prefetch(backdrop + 4 * i + backdropAhead, 0, 3);
        _mm256_store_si256(line, overEightAtFullOpacityOnto<false>(_mm256_load_si256(line), low));
        _mm256_store_si256(line + 1, overEightAtFullOpacityOnto<false>(_mm256_load_si256(line + 1), high));
    }
    return i;
}

} // namespace
#endif

int blendLinesAtFullOpacityPastCaches(uint8_t* backdrop, const uint8_t* source, int count, RowsBelow below)
{
#if defined(NILT_HAVE_AVX2_DISPATCH)
    if (processorHasAvx2())
        return blendLinesAtFullOpacityPastCachesAvx2(backdrop, source, count, below);
#else
    (void)backdrop;
    (void)source;
    (void)count;
    (void)below;
#endif
    return 0;
}

void blendRowOverCopiedPastCaches(uint8_t* backdrop, const uint8_t* base, const uint8_t* source, int count,
                                  double opacity, const ImageEditorOpacityWeights* weights)
{
    int i = 0;
#if defined(NILT_HAVE_AVX2_DISPATCH)
    if (blendsWeighted(opacity, weights) && reinterpret_cast<std::uintptr_t>(backdrop) % 32 == 0)
        i = blendWeightedOverCopiedPastCaches(backdrop, base, source, std::max(count, 0), *weights);
#endif
    blendRowOverCopied(backdrop + 4 * i, base + 4 * i, source + 4 * i, count - i, opacity, weights);
}

namespace {

// Pixels [first, end) of a stack source by source, through the row kernel.
void blendStackPiece(uint8_t* backdrop, const uint8_t* base, std::span<const uint8_t* const> sources, int first,
                     int end, StackStart start)
{
    if (end <= first)
        return;
    if (start == StackStart::clear)
        std::memset(backdrop + 4 * first, 0, std::size_t(end - first) * 4);
    else if (start == StackStart::copied)
        copyOverClear(backdrop + 4 * first, base + 4 * first, end - first);
    for (const uint8_t* source : sources)
        blendRow(backdrop + 4 * first, source + 4 * first, end - first, 1);
}

} // namespace

void blendStackAtFullOpacity(uint8_t* backdrop, const uint8_t* base, std::span<const uint8_t* const> sources, int count,
                             StackStart start)
{
    if (count <= 0)
        return;
    int i = 0;
#if defined(NILT_HAVE_AVX2_DISPATCH)
    if (processorHasAvx2()) {
        switch (start) {
        case StackStart::backdrop:
            i = blendStackEightDispatched<StackStart::backdrop>(backdrop, base, sources, count);
            break;
        case StackStart::clear:
            i = blendStackEightDispatched<StackStart::clear>(backdrop, base, sources, count);
            break;
        case StackStart::copied:
            i = blendStackEightDispatched<StackStart::copied>(backdrop, base, sources, count);
            break;
        }
    }
#endif
    // Every pixel, without the wide loops.
    if (!ImageEditorNormalBlendFour::blendStackAtFullOpacity(backdrop, base, sources, i, count, start))
        blendStackPiece(backdrop, base, sources, i, count, start);
}

std::optional<QByteArray> blend(const QByteArray& backdrop, const QByteArray& source, double opacity)
{
    if (backdrop.isEmpty() || backdrop.size() != source.size() || backdrop.size() % 4 != 0 || !std::isfinite(opacity))
        return std::nullopt;
    const double clamped = std::clamp(opacity, 0.0, 1.0);
    if (clamped == 0)
        return backdrop;
    QByteArray result = backdrop;
    auto* out = reinterpret_cast<uint8_t*>(result.data());
    const auto* in = reinterpret_cast<const uint8_t*>(source.constData());
    const qsizetype pixels = result.size() / 4;
    // A transparent source pixel copies the backdrop pixel with its colour
    // bytes lowered to its alpha; the row kernel leaves such pixels alone.
    for (qsizetype i = 0; i < pixels; ++i) {
        if (in[4 * i + 3] == 0) {
            uint8_t* p = out + 4 * i;
            p[0] = std::min(p[0], p[3]);
            p[1] = std::min(p[1], p[3]);
            p[2] = std::min(p[2], p[3]);
        }
    }
    // Weights take a millisecond or two to make: for large buffers.
    const ImageEditorOpacityWeights weights =
        ImageEditorOpacityWeights::of(clamped < 1 && pixels >= qsizetype(1) << 16 ? clamped : 1);
    for (qsizetype start = 0; start < pixels; start += 1 << 20) {
        const int count = int(std::min<qsizetype>(pixels - start, 1 << 20));
        blendRow(out + 4 * start, in + 4 * start, count, clamped, &weights);
    }
    return result;
}

} // namespace nilt::ImageEditorNormalBlendKernel
