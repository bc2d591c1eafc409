#include "render/ImageEditorBlendRows.h"

#include "pixels/PixelMath.h"
#include "render/ImageEditorBlendModeMath.h"
#include "render/ImageEditorBlendPixel.h"
#include "render/ImageEditorColourPickRows.h"
#include "render/ImageEditorDodgeBurnKernel.h"
#include "render/ImageEditorHardMixKernel.h"
#include "render/ImageEditorHslBlendKernel.h"
#include "render/ImageEditorKeptBlendTables.h"
#include "render/ImageEditorNormalBlendKernel.h"
#include "render/ImageEditorOpacityWeights.h"
#include "render/ImageEditorSoftLightDivideKernel.h"
#include "render/ImageEditorWholeWeightsFour.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include "platform/ProcessorFeatures.h"
#include "render/ImageEditorBlendHalves.h"
#include "render/ImageEditorOpaqueBlendBytes.h"
#include "render/ImageEditorOpaquePairKs.h"
#include "render/ImageEditorOpaqueTies.h"
#include "render/ImageEditorWideBlendProducts.h"
#endif

namespace nilt {

namespace {

using M = ImageEditorBlendMode;
using ImageEditorBlendPixel::compositePixel;
#if defined(__GNUC__) && defined(__x86_64__)
using ImageEditorBlendHalves::halvesDecidedInDoubles;
using ImageEditorOpaqueBlendBytes::hasOpaqueBytes;
using ImageEditorOpaqueBlendBytes::hasOpaqueTies;
using ImageEditorOpaqueBlendBytes::hasOpaqueTiesEight;
using ImageEditorOpaqueBlendBytes::opaqueBytes;
using ImageEditorOpaqueBlendBytes::opaqueBytesEight;
using ImageEditorWideBlendProducts::hasProductTies;
using ImageEditorWideBlendProducts::hasWideProduct;
#endif

// Below this many pixels (of one call or of many at the mode and opacity)
// the table of opaque results costs more than it saves.
constexpr qint64 opaqueTableMinimumPixels = qint64(1) << 18;
// And normal's weights, which take a millisecond or two to make (kept once
// made, as the tables are): the pixels of a 256 × 256 layer are worth them.
constexpr qint64 weightsMinimumPixels = qint64(1) << 16;

// Modes whose blend, premultiplied by both alphas, is a whole number for
// whole-byte inputs: P = As × Ab × B(b' / Ab, s' / As), with s' = min(s, As)
// and b' = min(b, Ab) (the clamped straight values).
constexpr bool hasWholeProduct(ImageEditorBlendMode mode)
{
    switch (mode) {
    case M::passThrough:
    case M::normal:
    case M::multiply:
    case M::screen:
    case M::overlay:
    case M::darken:
    case M::lighten:
    case M::linearDodge:
    case M::linearBurn:
    case M::subtract:
    case M::hardLight:
    case M::linearLight:
    case M::pinLight:
    case M::difference:
    case M::exclusion:
        return true;
    default:
        return false;
    }
}

template <ImageEditorBlendMode Mode>
inline int wholeProduct(int b, int ab, int s, int as)
{
    const int bs = as * b; // As × Ab × Cb
    const int sb = ab * s; // As × Ab × Cs
    const int both = as * ab;
    if constexpr (Mode == M::multiply) {
        return b * s;
    } else if constexpr (Mode == M::screen) {
        return bs + sb - b * s;
    } else if constexpr (Mode == M::overlay) {
        return 2 * b < ab ? 2 * b * s : both - 2 * (ab - b) * (as - s);
    } else if constexpr (Mode == M::hardLight) {
        return 2 * s < as ? 2 * b * s : both - 2 * (ab - b) * (as - s);
    } else if constexpr (Mode == M::darken) {
        return std::min(bs, sb);
    } else if constexpr (Mode == M::lighten) {
        return std::max(bs, sb);
    } else if constexpr (Mode == M::linearDodge) {
        return std::min(both, bs + sb);
    } else if constexpr (Mode == M::linearBurn) {
        return std::max(0, bs + sb - both);
    } else if constexpr (Mode == M::subtract) {
        return std::max(0, bs - sb);
    } else if constexpr (Mode == M::linearLight) {
        return std::clamp(bs + 2 * sb - both, 0, both);
    } else if constexpr (Mode == M::pinLight) {
        return 2 * s < as ? std::min(2 * sb, bs) : std::max(bs, 2 * sb - both);
    } else if constexpr (Mode == M::difference) {
        return std::abs(bs - sb);
    } else if constexpr (Mode == M::exclusion) {
        return bs + sb - 2 * b * s;
    } else {
        return sb; // B = Cs
    }
}

// At full opacity (a = αs) the formula's value × 255 is, exactly,
//   ((255 − Ab) s' + P + (255 − As) b') / 255   and   As + Ab (255 − As) / 255
// for colour and alpha: whole numbers over 255, never within 1 / 510 of a
// half, while the double evaluation stays within 1e-12 of them. The
// thresholds of overlay, hard light and pin light (Cb < 0.5, Cs < 0.5) fall on
// the same side in both, and these modes are continuous there anyway. So
// integer arithmetic rounds to the very bytes of the formula.
template <ImageEditorBlendMode Mode>
inline void compositePixelAtFullOpacity(uint8_t* b, const uint8_t* s)
{
    const int as = s[3];
    const int ab = b[3];
    for (int c = 0; c < 3; ++c) {
        const int sc = std::min<int>(s[c], as);
        const int bc = std::min<int>(b[c], ab);
        const int n = (255 - ab) * sc + wholeProduct<Mode>(bc, ab, sc, as) + (255 - as) * bc;
        b[c] = uint8_t((n + 127) / 255);
    }
    b[3] = uint8_t(as + (ab * (255 - as) + 127) / 255);
}

#if defined(__GNUC__) && defined(__x86_64__)
#define NILT_BLEND_ROWS_AVX2 1

#include "render/ImageEditorEightPixels.inc"

// The pixels of `ties` among the `n` at b (their backdrop bytes as they
// were in `original`) put through the formula.
template <ImageEditorBlendMode Mode>
inline void blendTiesByFormula(uint8_t* b, const uint8_t* s, const uint8_t* original, int ties, double opacity)
{
    for (; ties != 0; ties &= ties - 1) {
        const int p = __builtin_ctz(unsigned(ties));
        std::memcpy(b + 4 * p, original + 4 * p, 4);
        compositePixel<Mode>(b + 4 * p, s + 4 * p, opacity * PixelMath::unitTable()[s[4 * p + 3]]);
    }
}

// A separable mode eight pixels at a time, at any opacity. The formula's
// value × 255 is, exactly, b' + opacity × K / 255 with the whole number
//   K = (255 − Ab) s' + P − As b'
// (P the whole product; for alpha P = As Ab), whose two positive parts each
// fit 16 bits. It is evaluated in floats, within 1e-4 of the exact value,
// and rounded. Lanes within that of a half are many at some opacities: where
// the mode's opaque result is a whole byte (darken, difference, linear
// dodge, …) K is a multiple of 255, and at 50 % half of those lanes sit on
// a half. Where `halvesInDoubles` (the opacity's steps keep clear of the
// formula's rounding, see halvesDecidedInDoubles) the eight pixels are
// evaluated again in doubles, within 1e-12, which tell a half from its
// neighbours as the formula does; else such lanes take the formula's own
// bytes, from the opaque table where both pixels are opaque
// (readOpaqueHalves), else pixel by pixel.
template <ImageEditorBlendMode Mode>
__attribute__((target("avx2"))) int modeEight(uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                                              const uint8_t* table, bool halvesInDoubles, RowsBelow below)
{
    const RowsBelow ahead{askedAhead(below.source), askedAhead(below.backdrop)};
    const __m256 scale = _mm256_set1_ps(float(opacity / 255));
    const __m256 nearHalfDistance = _mm256_set1_ps(0.5f - 4e-4f);
    const __m256d step = _mm256_set1_pd(opacity / 255);
    const __m256d halfUp = _mm256_set1_pd(0.5 + PixelMath::blendHalfNoise + ImageEditorBlendHalves::halvesShift);
    const __m256i unshift = _mm256_set1_epi32(int(ImageEditorBlendHalves::halvesShift));
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    const bool full = opacity >= 1;
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint8_t* b = backdrop + 4 * i;
        const uint8_t* s = source + 4 * i;
        if constexpr (hasOpaqueBytes(Mode)) {
            if (full) {
                __builtin_prefetch(s + ahead.source, 0, 3);
                __builtin_prefetch(b + ahead.backdrop, 0, 3);
                const __m256i source8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
                const __m256i backdrop8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
                if (_mm256_testc_si256(_mm256_and_si256(source8, backdrop8), alphaBits)
                    && !hasOpaqueTiesEight<Mode>(backdrop8, source8)) {
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(b), opaqueBytesEight<Mode>(backdrop8, source8));
                    continue;
                }
            }
        }
        EightPixels p;
        if (!eightPixels<Mode>(b, s, p, ahead))
            continue;
        const auto& [src, dst, transparent, k32, b32, s32, ties] = p;
        __m256 v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = _mm256_add_ps(_mm256_cvtepi32_ps(b32[k]), _mm256_mul_ps(_mm256_cvtepi32_ps(k32[k]), scale));
        __m256i r[4];
        __m256 d[4];
        for (int k = 0; k < 4; ++k) {
            const __m256 f = _mm256_round_ps(v[k], _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
            d[k] = _mm256_andnot_ps(signBit, _mm256_sub_ps(v[k], f));
            r[k] = _mm256_cvtps_epi32(f);
        }
        int n[4] = {0, 0, 0, 0};
        const __m256 farthest = _mm256_max_ps(_mm256_max_ps(d[0], d[1]), _mm256_max_ps(d[2], d[3]));
        const bool nearHalf = _mm256_movemask_ps(_mm256_cmp_ps(farthest, nearHalfDistance, _CMP_GT_OQ)) != 0;
        if (nearHalf && halvesInDoubles) {
            // Every vector, without a branch each, as at such an opacity a
            // half is as likely in one as in another. b' is whole, so only
            // opacity × K / 255 is rounded (shifted up to be positive, so
            // that truncation takes the floor).
            for (int k = 0; k < 4; ++k) {
                const auto floors = [&](__m128i k4) __attribute__((always_inline, target("avx2")))
                {
                    return _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(k4), step), halfUp));
                };
                const __m256i shifted = _mm256_set_m128i(floors(_mm256_extracti128_si256(k32[k], 1)),
                                                         floors(_mm256_castsi256_si128(k32[k])));
                r[k] = _mm256_add_epi32(b32[k], _mm256_sub_epi32(shifted, unshift));
            }
        } else if (nearHalf) [[unlikely]] {
            for (int k = 0; k < 4; ++k)
                n[k] = _mm256_movemask_ps(_mm256_cmp_ps(d[k], nearHalfDistance, _CMP_GT_OQ));
            if (table) {
                __m256i index[4];
                for (int k = 0; k < 4; ++k)
                    index[k] = _mm256_or_si256(_mm256_slli_epi32(b32[k], 8), s32[k]);
                readOpaqueHalves(r, n, index, src, dst, table);
            }
        }
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(r[0], r[1]), _mm256_packs_epi32(r[2], r[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(b), _mm256_blendv_epi8(packed, dst, transparent));
        if constexpr (hasProductTies(Mode)) {
            if (ties != 0) {
                alignas(32) uint8_t original[32];
                _mm256_store_si256(reinterpret_cast<__m256i*>(original), dst);
                blendTiesByFormula<Mode>(b, s, original, ties, opacity);
            }
        }
        if ((n[0] | n[1] | n[2] | n[3]) != 0) [[unlikely]] {
            const int pending = (n[0] & 15 ? 1 : 0) | (n[1] & 15 ? 2 : 0) | (n[2] & 15 ? 4 : 0) | (n[3] & 15 ? 8 : 0)
                                | (n[0] >> 4 ? 16 : 0) | (n[1] >> 4 ? 32 : 0) | (n[2] >> 4 ? 64 : 0)
                                | (n[3] >> 4 ? 128 : 0);
            alignas(32) uint8_t original[32];
            _mm256_store_si256(reinterpret_cast<__m256i*>(original), dst);
            for (int p = 0; p < 8; ++p) {
                if ((pending >> p & 1) && s[4 * p + 3] != 0) {
                    std::memcpy(b + 4 * p, original + 4 * p, 4);
                    compositePixel<Mode>(b + 4 * p, s + 4 * p, opacity * PixelMath::unitTable()[s[4 * p + 3]]);
                }
            }
        }
    }
    return i;
}

// modeEight where two multiply-adds give every lane's offset exactly (the
// opacity's rounded weights, checked over every K): no lane is left at a
// half, so none is worked out again. At 90 % or 50 %, where a mode's opaque
// results are whole bytes (darken, difference, linear burn, …), nearly every
// eight pixels held a half and went through the doubles as well.
template <ImageEditorBlendMode Mode>
__attribute__((target("avx2,fma"))) int modeEightRounded(uint8_t* backdrop, const uint8_t* source, int count,
                                                         const ImageEditorOpacityWeights& weights, RowsBelow below)
{
    const RowsBelow ahead{askedAhead(below.source), askedAhead(below.backdrop)};
    const __m256 scale = _mm256_set1_ps(weights.roundedScale);
    const __m256 scaleLow = _mm256_set1_ps(weights.roundedScaleLow);
    const __m256 bias = _mm256_set1_ps(weights.roundedBias);
    const auto offsetOf = [&](__m256i k) __attribute__((always_inline, target("avx2,fma")))
    {
        const __m256 kf = _mm256_cvtepi32_ps(k);
        return _mm256_cvtps_epi32(_mm256_fmadd_ps(kf, scale, _mm256_fmadd_ps(kf, scaleLow, bias)));
    };
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        // Eight opaque pairs (most of a layer's pixels) from their K alone,
        // without the alphas' shuffles, clamps and products of the any-pair
        // lanes; the backdrop of a source not all opaque (a hole in the
        // layer, say) is read only where eightPixels needs it.
        if constexpr (ImageEditorOpaquePairKs::takes(Mode)) {
            uint8_t* b = backdrop + 4 * i;
            const uint8_t* s = source + 4 * i;
            const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
            if (_mm256_testc_si256(src, alphaBits)) {
                __builtin_prefetch(s + ahead.source, 0, 3);
                __builtin_prefetch(b + ahead.backdrop, 0, 3);
                const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
                if (_mm256_testc_si256(dst, alphaBits)) {
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(b),
                                        ImageEditorOpaquePairKs::overEight<Mode>(dst, src, offsetOf, weights));
                    continue;
                }
            }
        }
        EightPixels p;
        if (!eightPixels<Mode>(backdrop + 4 * i, source + 4 * i, p, ahead))
            continue;
        __m256i r[4];
        for (int k = 0; k < 4; ++k)
            r[k] = _mm256_add_epi32(p.b32[k], offsetOf(p.k32[k]));
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(r[0], r[1]), _mm256_packs_epi32(r[2], r[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(backdrop + 4 * i),
                            _mm256_blendv_epi8(packed, p.dst, p.transparent));
        if constexpr (hasProductTies(Mode)) {
            if (p.ties != 0) {
                alignas(32) uint8_t original[32];
                _mm256_store_si256(reinterpret_cast<__m256i*>(original), p.dst);
                blendTiesByFormula<Mode>(backdrop + 4 * i, source + 4 * i, original, p.ties, weights.opacity);
            }
        }
    }
    return i;
}

// How modeFourWeightedAs takes a K's offset: from the 64-bit products of
// the whole-number weights, or from the unfused float form, truncated (its
// value the offset plus 256, or plus 768 where it lies in [512, 1024)) or
// rounded (the offset itself). The float forms take half the steps of the
// products, which were a fifth of the kernel's.
enum class FourForm { whole, truncated, rounded };

// A separable mode four pixels at a time, for processors without AVX2
// (SSE4.1 is enough): K as modeEight forms it, and its offset from normal's
// weights at the opacity (the same K, the same rounding, checked over every
// K), so no lane is left at a half. Without it each pixel went through
// doubles, a texture in multiply at 70 % taking a third longer than Qt's.
template <ImageEditorBlendMode Mode, FourForm Form>
__attribute__((target("sse4.1"))) int modeFourWeightedAs(uint8_t* backdrop, const uint8_t* source, int count,
                                                         const ImageEditorOpacityWeights& weights, RowsBelow below)
{
    const RowsBelow ahead{askedAhead(below.source), askedAhead(below.backdrop)};
    const __m128i zero = _mm_setzero_si128();
    const __m128i all255 = _mm_set1_epi16(255);
    const __m128i alphaShuffle = _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const ImageEditorWholeWeightsFour whole(weights.multiplier, weights.bias, weights.shift);
    const __m128 scale = _mm_set1_ps(weights.unfusedScale);
    const __m128 scaleLow = _mm_set1_ps(weights.unfusedScaleLow);
    const __m128 bias = _mm_set1_ps(weights.unfusedBias);
    // What the form's whole number exceeds the offset by.
    const __m128i offset = _mm_set1_epi32(Form == FourForm::rounded                                ? 0
                                          : Form == FourForm::truncated && weights.unfusedFromBits ? 768
                                                                                                   : 256);
    const auto offsets = [&](__m128i k) __attribute__((always_inline, target("sse4.1")))
    {
        if constexpr (Form == FourForm::whole) {
            return whole.offsets(k);
        } else {
            const __m128 kf = _mm_cvtepi32_ps(k);
            if constexpr (Form == FourForm::rounded)
                return _mm_cvtps_epi32(_mm_add_ps(_mm_mul_ps(kf, scale), _mm_add_ps(_mm_mul_ps(kf, scaleLow), bias)));
            else
                return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(kf, scale), bias));
        }
    };
    const bool full = weights.opacity >= 1;
    const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        uint8_t* b = backdrop + 4 * i;
        __builtin_prefetch(source + 4 * i + ahead.source, 0, 3);
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * i));
        const __m128i transparent = _mm_cmpeq_epi32(_mm_srli_epi32(src, 24), zero);
        if (_mm_movemask_epi8(transparent) == 0xFFFF)
            continue;
        __builtin_prefetch(b + ahead.backdrop, 0, 3);
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        if constexpr (hasOpaqueBytes(Mode)) {
            if (full && _mm_testc_si128(_mm_and_si128(src, dst), alphaBits) && !hasOpaqueTies<Mode>(dst, src)) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(b), opaqueBytes<Mode>(dst, src));
                continue;
            }
        }
        // Four opaque pairs (most of a layer's pixels) from their K alone,
        // without the alphas' shuffles, clamps and products of the any-pair
        // lanes below.
        if constexpr (ImageEditorOpaquePairKs::takes(Mode)) {
            if (!full && _mm_testc_si128(_mm_and_si128(src, dst), alphaBits)) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(b),
                                 ImageEditorOpaquePairKs::overFour<Mode>(dst, src, offsets, weights));
                continue;
            }
        }
        const __m128i sourceAlphas = _mm_shuffle_epi8(src, alphaShuffle);
        const __m128i backdropAlphas = _mm_shuffle_epi8(dst, alphaShuffle);
        const __m128i sClamped = _mm_min_epu8(src, sourceAlphas);
        const __m128i bClamped = _mm_min_epu8(dst, backdropAlphas);
        // Vector 2h + q holds the four channels of pixel 2h + q.
        __m128i r[4];
        __m128i tieWords[2];
        for (int h = 0; h < 2; ++h) {
            const auto widen = [&](__m128i bytes) __attribute__((always_inline, target("sse4.1")))
            {
                return h == 0 ? _mm_unpacklo_epi8(bytes, zero) : _mm_unpackhi_epi8(bytes, zero);
            };
            const __m128i s16 = widen(sClamped);
            const __m128i b16 = widen(bClamped);
            const __m128i as16 = widen(sourceAlphas);
            const __m128i ab16 = widen(backdropAlphas);
            const __m128i both = _mm_mullo_epi16(as16, ab16);
            const __m128i product =
                _mm_blend_epi16(ImageEditorWideBlendProducts::narrowProduct<Mode>(b16, ab16, s16, as16), both, 0x88);
            if constexpr (hasProductTies(Mode))
                tieWords[h] = ImageEditorWideBlendProducts::narrowTies(b16, ab16, s16, as16);
            const __m128i positive = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(all255, ab16), s16), product);
            const __m128i negative = _mm_mullo_epi16(as16, b16);
            for (int q = 0; q < 2; ++q) {
                const auto widen16 = [&](__m128i words) __attribute__((always_inline, target("sse4.1")))
                {
                    return q == 0 ? _mm_unpacklo_epi16(words, zero) : _mm_unpackhi_epi16(words, zero);
                };
                const __m128i k = _mm_sub_epi32(widen16(positive), widen16(negative));
                r[2 * h + q] = _mm_add_epi32(widen16(b16), _mm_sub_epi32(offsets(k), offset));
            }
        }
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(r[0], r[1]), _mm_packs_epi32(r[2], r[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_blendv_epi8(packed, dst, transparent));
        if constexpr (hasProductTies(Mode)) {
            const int bytes = _mm_movemask_epi8(_mm_packs_epi16(tieWords[0], tieWords[1]));
            if (bytes != 0) {
                int ties = 0;
                for (int q = 0; q < 4; ++q)
                    ties |= (bytes >> (4 * q) & 15) != 0 ? 1 << q : 0;
                alignas(16) uint8_t original[16];
                _mm_store_si128(reinterpret_cast<__m128i*>(original), dst);
                blendTiesByFormula<Mode>(b, source + 4 * i, original, ties, weights.opacity);
            }
        }
    }
    return i;
}

// modeFourWeightedAs in the fastest form `weights` have.
template <ImageEditorBlendMode Mode>
int modeFourWeighted(uint8_t* backdrop, const uint8_t* source, int count, const ImageEditorOpacityWeights& weights,
                     RowsBelow below = {})
{
    if (!weights.unfused)
        return modeFourWeightedAs<Mode, FourForm::whole>(backdrop, source, count, weights, below);
    if (weights.unfusedRounded)
        return modeFourWeightedAs<Mode, FourForm::rounded>(backdrop, source, count, weights, below);
    return modeFourWeightedAs<Mode, FourForm::truncated>(backdrop, source, count, weights, below);
}

// The eight-pixel kernels as the rows choose them (`rows`, the context),
// and the four-pixel one with its weights: the weights are the rounded
// ones only where FMA runs them.
template <ImageEditorBlendMode Mode>
int modeEightOf(uint8_t* b, const uint8_t* s, int count, const void* context, RowsBelow below = {})
{
    const auto& rows = *static_cast<const ImageEditorBlendRows*>(context);
    const ImageEditorOpacityWeights* weights = rows.modeWeights();
    return weights && canBlendWeighted()
               ? modeEightRounded<Mode>(b, s, count, *weights, below)
               : modeEight<Mode>(b, s, count, rows.opacity(), rows.opaqueTable(), rows.halvesInDoubles(), below);
}

template <ImageEditorBlendMode Mode>
int modeFourOf(uint8_t* b, const uint8_t* s, int count, const void* weights)
{
    return modeFourWeighted<Mode>(b, s, count, *static_cast<const ImageEditorOpacityWeights*>(weights));
}

// Hard mix's groups over opaque backdrops through its own kernel, in whole
// numbers, where they went through the products and the floats, a pixel on
// its line through the doubles (and linear light's and pin light's opaque
// pairs below full opacity, see ImageEditorHardMixKernel::takes); `others`,
// the other groups.
template <ImageEditorBlendMode Mode>
int hardMixFirst(int (*kernel)(uint8_t*, const uint8_t*, int, const ImageEditorHardMixKernel::Row&), uint8_t* b,
                 const uint8_t* s, int count, double opacity, const ImageEditorOpacityWeights* weights,
                 ImageEditorHardMixKernel::OtherGroups others, const void* context, RowsBelow below = {})
{
    if constexpr (ImageEditorHardMixKernel::takes(Mode))
        return kernel(b, s, count, {opacity, weights, others, context, Mode, below});
    return 0;
}

#endif

#if defined(NILT_BLEND_ROWS_AVX2)
// Full opacity's whole-number weights where the four-pixel kernel runs, or
// none: one pixel at a time, a semi-transparent texture in multiply took
// three and a half times as long there as with AVX2.
const ImageEditorOpacityWeights* fullOpacityFourWeights()
{
    static const ImageEditorOpacityWeights* const weights =
        runsWeightedRows() && ImageEditorOpacityWeights::wholeAtFullOpacity().wholeOnly
            ? &ImageEditorOpacityWeights::wholeAtFullOpacity()
            : nullptr;
    return weights;
}
#endif

template <ImageEditorBlendMode Mode>
void modeRow(const ImageEditorBlendRows& rows, uint8_t* b, const uint8_t* s, int count, int, int, RowsBelow below)
{
    const double opacity = rows.opacity();
    const double* unit = PixelMath::unitTable().data();
    const uint8_t* table = rows.opaqueTable();
    const bool full = opacity >= 1;
    if constexpr (Mode == M::hue || Mode == M::saturation || Mode == M::color || Mode == M::luminosity) {
        const int done = ImageEditorHslBlendKernel::blendLeadingPixels(Mode, b, s, count, opacity, rows.modeWeights());
        b += 4 * done;
        s += 4 * done;
        count -= done;
    }
    if constexpr (Mode == M::softLight || Mode == M::divide) {
        const ImageEditorOpacityWeights* weights = rows.modeWeights();
        const int done =
            ImageEditorSoftLightDivideKernel::blendLeadingPixels(Mode, b, s, count, opacity, table, weights);
        b += 4 * done;
        s += 4 * done;
        count -= done;
    }
#if defined(NILT_BLEND_ROWS_AVX2)
    if constexpr (ImageEditorDodgeBurnKernel::takes(Mode)) {
        const ImageEditorOpacityWeights* weights = rows.modeWeights();
        const ImageEditorDodgeBurnKernel::Row row{opacity, table, compositePixel<Mode>,
                                                  weights && weights->rounded ? weights : nullptr};
        int done = canBlendWeighted() ? ImageEditorDodgeBurnKernel::blendSixteen(Mode, b, s, count, row) : 0;
        done += canBlendWeighted()
                    ? ImageEditorDodgeBurnKernel::blendEight(Mode, b + 4 * done, s + 4 * done, count - done, row)
                : processorHasSse41() ? ImageEditorDodgeBurnKernel::blendFour(Mode, b, s, count, row)
                                      : 0;
        b += 4 * done;
        s += 4 * done;
        count -= done;
    }
    if constexpr (hasWideProduct(Mode)) {
        const ImageEditorOpacityWeights* weights = rows.modeWeights();
        if (processorHasAvx2()) {
            int done = hardMixFirst<Mode>(
                ImageEditorHardMixKernel::blendWidest, b, s, count, opacity, weights,
                [](uint8_t* g, const uint8_t* t, int n, const void* c) { return modeEightOf<Mode>(g, t, n, c); }, &rows,
                below);
            // As normal's kernels do, the next row's source and backdrop
            // are asked for: a large layer's backdrop came from memory as
            // the kernel reached it, a seventh of multiply's time at 70 %.
            done += modeEightOf<Mode>(b + 4 * done, s + 4 * done, count - done, &rows, below);
            b += 4 * done;
            s += 4 * done;
            count -= done;
        } else if (const ImageEditorOpacityWeights* four = weights ? weights
                                                           : full  ? fullOpacityFourWeights()
                                                                   : nullptr) {
            int done = hardMixFirst<Mode>(ImageEditorHardMixKernel::blendFour, b, s, count, opacity, four,
                                          modeFourOf<Mode>, four, below);
            done += modeFourWeighted<Mode>(b + 4 * done, s + 4 * done, count - done, *four, below);
            b += 4 * done;
            s += 4 * done;
            count -= done;
        }
    }
#endif
    for (int i = 0; i < count; ++i, b += 4, s += 4) {
        const int sa = s[3];
        if (sa == 0)
            continue;
        if constexpr (BlendFormula::isSeparable(Mode)) {
            if (table && (sa & b[3]) == 255) {
                b[0] = table[b[0] * 256 + s[0]];
                b[1] = table[b[1] * 256 + s[1]];
                b[2] = table[b[2] * 256 + s[2]];
                continue;
            }
        }
        if constexpr (hasWholeProduct(Mode)) {
            if (full) {
                compositePixelAtFullOpacity<Mode>(b, s);
                continue;
            }
        }
        compositePixel<Mode>(b, s, opacity * unit[sa]);
    }
}

// A dissolved pixel is either the backdrop unchanged (a = 0) or the source
// put on fully (a = 1).
void dissolveRow(const ImageEditorBlendRows& rows, uint8_t* b, const uint8_t* s, int count, int x, int y, RowsBelow)
{
    ImageEditorDissolveRows::blendRow(b, s, count, x, y, rows.dissolveThresholds());
}

void normalRow(const ImageEditorBlendRows& rows, uint8_t* b, const uint8_t* s, int count, int, int, RowsBelow)
{
    ImageEditorNormalBlendKernel::blendRow(b, s, count, rows.opacity(), rows.opacityWeights());
}

void normalRowOntoValid(const ImageEditorBlendRows& rows, uint8_t* b, const uint8_t* s, int count, int, int, RowsBelow)
{
    ImageEditorNormalBlendKernel::blendRowOntoValid(b, s, count, rows.opacity(), rows.opacityWeights());
}

template <ImageEditorBlendMode Mode>
void colourPickRow(const ImageEditorBlendRows& rows, uint8_t* b, const uint8_t* s, int count, int, int, RowsBelow)
{
    ImageEditorColourPickRows::blendRow(
        b, s, count, {Mode == M::darkerColor, rows.opacity(), rows.opacityWeights(), compositePixel<Mode>});
}

// Soft light at full opacity over an opaque backdrop gives a byte of x and
// 2s' − As alone (s' the source's byte held to its alpha As), the same for
// every As (worked out over every x, As and s' in the formula's doubles):
// the opaque rows hold the odd differences, and a second half of the table
// the even ones, made from sources of alpha 254.
constexpr bool hasEvenHalf(ImageEditorBlendMode mode, double opacity)
{
    return mode == ImageEditorBlendMode::softLight && opacity == 1;
}

template <ImageEditorBlendMode Mode>
std::shared_ptr<const uint8_t[]> makeOpaqueTable(double opacity)
{
    const int halves = hasEvenHalf(Mode, opacity) ? 2 : 1;
    std::shared_ptr<uint8_t[]> table(new uint8_t[halves * 65536 + 3]());
    uint8_t backdrop[4];
    uint8_t source[4];
    for (int half = 0; half < halves; ++half) {
        const auto alpha = uint8_t(255 - half);
        const double a = opacity * PixelMath::unitTable()[alpha];
        for (int bv = 0; bv < 256; ++bv) {
            for (int sv = 0; sv < 256; ++sv) {
                backdrop[0] = backdrop[1] = backdrop[2] = uint8_t(bv);
                backdrop[3] = 255;
                source[0] = source[1] = source[2] = uint8_t(sv);
                source[3] = alpha;
                compositePixel<Mode>(backdrop, source, a);
                table[half * 65536 + bv * 256 + sv] = backdrop[0];
            }
        }
    }
    return table;
}

} // namespace

#if defined(NILT_BLEND_ROWS_AVX2)
int blendModeFourAtATime(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count,
                         const ImageEditorOpacityWeights& weights, const uint8_t* opaqueTable)
{
    int done = 0;
    visitBlendMode(mode, [&]<ImageEditorBlendMode Mode>() {
        if constexpr (hasWideProduct(Mode)) {
            done = hardMixFirst<Mode>(ImageEditorHardMixKernel::blendFour, backdrop, source, count, weights.opacity,
                                      &weights, modeFourOf<Mode>, &weights);
            done += modeFourWeighted<Mode>(backdrop + 4 * done, source + 4 * done, count - done, weights);
        }
        if constexpr (ImageEditorDodgeBurnKernel::takes(Mode))
            done = ImageEditorDodgeBurnKernel::blendFour(Mode, backdrop, source, count,
                                                         {weights.opacity, opaqueTable, compositePixel<Mode>});
    });
    return done;
}

int blendModeEightAtATime(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count,
                          const ImageEditorOpacityWeights& weights)
{
    int done = 0;
    visitBlendMode(mode, [&]<ImageEditorBlendMode Mode>() {
        if constexpr (hasWideProduct(Mode)) {
            if (canBlendWeighted() && weights.rounded)
                done = modeEightRounded<Mode>(backdrop, source, count, weights, {});
        }
    });
    return done;
}
#endif

ImageEditorBlendRows::ImageEditorBlendRows(ImageEditorBlendMode mode, double opacity, qint64 pixelCount)
    : m_opacity(opacity)
{
    // Pass-through on a layer blends as normal does, for the same bytes;
    // darker and lighter colour blend the sources they keep as normal does,
    // with normal's weights (kept with normal's), called by their rows.
    if (mode == M::passThrough)
        mode = M::normal;
    const bool colourPick = mode == M::darkerColor || mode == M::lighterColor;
    if (mode == M::normal || colourPick) {
        m_normal = !colourPick;
        m_row = mode == M::normal        ? normalRow
                : mode == M::darkerColor ? colourPickRow<M::darkerColor>
                                         : colourPickRow<M::lighterColor>;
        m_validRow = mode == M::normal ? normalRowOntoValid : m_row;
        if (opacity < 1)
            m_weights = ImageEditorKeptBlendTables::kept<ImageEditorOpacityWeights>(
                M::normal, opacity, pixelCount, weightsMinimumPixels, [&] {
                    return std::make_shared<const ImageEditorOpacityWeights>(ImageEditorOpacityWeights::of(opacity));
                });
#if defined(__GNUC__) && defined(__x86_64__)
        if (!colourPick && m_weights && m_weights->exact && m_weights->opacity == opacity && runsWeightedRows()) {
            m_weightedRow = weightedRowFor(*m_weights, false);
            m_weightedValidRow = weightedRowFor(*m_weights, true);
        }
#endif
        return;
    }
    if (mode == M::dissolve) {
        m_row = m_validRow = dissolveRow;
        m_dissolveThresholds =
            std::make_shared<const ImageEditorDissolveRows::Thresholds>(ImageEditorDissolveRows::thresholdsAt(opacity));
        return;
    }
    visitBlendMode(mode, [&]<ImageEditorBlendMode Mode>() {
        m_row = m_validRow = modeRow<Mode>;
        if constexpr (BlendFormula::isSeparable(Mode)) {
            m_opaqueTable = ImageEditorKeptBlendTables::kept<uint8_t[]>(
                mode, opacity, pixelCount, opaqueTableMinimumPixels, [&] { return makeOpaqueTable<Mode>(opacity); });
        }
#if defined(NILT_BLEND_ROWS_AVX2)
        // Colour dodge, colour burn, vivid light and divide take the weights
        // only; hue their narrow form on SSE4.1.
        if constexpr (hasWideProduct(Mode) || ImageEditorDodgeBurnKernel::takes(Mode) || Mode == M::divide
                      || Mode == M::hue) {
            if constexpr (hasWideProduct(Mode))
                m_halvesInDoubles = opacity < 1 && processorHasAvx2() && halvesDecidedInDoubles(opacity);
            // The weights are normal's, kept with them.
            if (opacity < 1 && runsWeightedRows()) {
                m_modeWeights = ImageEditorKeptBlendTables::kept<ImageEditorOpacityWeights>(
                    M::normal, opacity, pixelCount, weightsMinimumPixels, [&] {
                        return std::make_shared<const ImageEditorOpacityWeights>(
                            ImageEditorOpacityWeights::of(opacity));
                    });
                // The eight-pixel kernel takes the two multiply-adds, the
                // four-pixel one the whole numbers.
                const bool usable = m_modeWeights && m_modeWeights->opacity == opacity
                                    && (canBlendWeighted() ? m_modeWeights->rounded : m_modeWeights->exact);
                if (!usable)
                    m_modeWeights.reset();
            }
        }
#endif
    });
}

bool ImageEditorBlendRows::servesAlso(ImageEditorBlendMode mode, double opacity) const
{
    return m_normal && mode == M::normal && opacity == m_opacity && (opacity >= 1 || m_weights);
}

} // namespace nilt
