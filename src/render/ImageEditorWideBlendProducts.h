#pragma once

// For the separable modes' wide kernels only: they include it where AVX2
// and SSE4.1 code is compiled for run-time dispatch.

#include "document/styles/ImageEditorBlendMode.h"

#include <immintrin.h>

namespace nilt::ImageEditorWideBlendProducts {

using M = ImageEditorBlendMode;

// Modes whose whole product P = As × Ab × B (b' and s' the clamped bytes,
// B of b' / Ab and s' / As) the wide kernels form in 16-bit lanes: every
// intermediate, taken modulo 2^16, ends within 0...65535 (linear light's
// and pin light's doubled products reach past it, so their two sides are
// formed apart, each within it where it is taken).
constexpr bool hasWideProduct(ImageEditorBlendMode mode)
{
    switch (mode) {
    case M::multiply:
    case M::screen:
    case M::overlay:
    case M::hardLight:
    case M::darken:
    case M::lighten:
    case M::linearDodge:
    case M::linearBurn:
    case M::subtract:
    case M::difference:
    case M::exclusion:
    case M::linearLight:
    case M::pinLight:
    case M::hardMix:
        return true;
    default:
        return false;
    }
}

// Hard mix is 1 where b' / Ab + s' / As > 1 and 0 where it is below, as the
// formula's vivid light decides it (checked over every four bytes); on the
// line itself (b' As + s' Ab = As Ab, Ab > 0) the formula's doubles fall
// either way, so the kernels take such a pixel's bytes from the formula.
constexpr bool hasProductTies(ImageEditorBlendMode mode) { return mode == M::hardMix; }

// wholeProduct in sixteen 16-bit lanes.
template <ImageEditorBlendMode Mode>
__attribute__((target("avx2"), always_inline)) inline __m256i wideProduct(__m256i b, __m256i ab, __m256i s, __m256i as)
{
    const __m256i bs = _mm256_mullo_epi16(as, b);
    const __m256i sb = _mm256_mullo_epi16(ab, s);
    const auto light = [&](__m256i low, __m256i limit) __attribute__((always_inline, target("avx2")))
    {
        // 2 × low < limit ? 2 b s : As Ab − 2 (Ab − b)(As − s)
        const __m256i twice = _mm256_slli_epi16(_mm256_mullo_epi16(b, s), 1);
        const __m256i inverse = _mm256_sub_epi16(
            _mm256_mullo_epi16(as, ab),
            _mm256_slli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(ab, b), _mm256_sub_epi16(as, s)), 1));
        return _mm256_blendv_epi8(inverse, twice, _mm256_cmpgt_epi16(limit, _mm256_slli_epi16(low, 1)));
    };
    if constexpr (Mode == M::multiply) {
        return _mm256_mullo_epi16(b, s);
    } else if constexpr (Mode == M::screen) {
        return _mm256_sub_epi16(_mm256_add_epi16(bs, sb), _mm256_mullo_epi16(b, s));
    } else if constexpr (Mode == M::overlay) {
        return light(b, ab);
    } else if constexpr (Mode == M::hardLight) {
        return light(s, as);
    } else if constexpr (Mode == M::darken) {
        return _mm256_min_epu16(bs, sb);
    } else if constexpr (Mode == M::lighten) {
        return _mm256_max_epu16(bs, sb);
    } else if constexpr (Mode == M::linearDodge) {
        return _mm256_min_epu16(_mm256_mullo_epi16(as, ab), _mm256_adds_epu16(bs, sb));
    } else if constexpr (Mode == M::linearBurn) {
        return _mm256_subs_epu16(bs, _mm256_sub_epi16(_mm256_mullo_epi16(as, ab), sb));
    } else if constexpr (Mode == M::subtract) {
        return _mm256_subs_epu16(bs, sb);
    } else if constexpr (Mode == M::difference) {
        return _mm256_sub_epi16(_mm256_max_epu16(bs, sb), _mm256_min_epu16(bs, sb));
    } else if constexpr (Mode == M::linearLight) {
        // clamp(bs + 2 sb − both, 0, both): below 2 s = As the part taken
        // off, both − 2 sb, lies within (0, both]; from there on the part
        // added, its negation, within [0, both].
        const __m256i both = _mm256_mullo_epi16(as, ab);
        const __m256i below = _mm256_sub_epi16(both, _mm256_slli_epi16(sb, 1));
        const __m256i added =
            _mm256_min_epu16(both, _mm256_adds_epu16(bs, _mm256_sub_epi16(_mm256_setzero_si256(), below)));
        return _mm256_blendv_epi8(added, _mm256_subs_epu16(bs, below), _mm256_cmpgt_epi16(as, _mm256_slli_epi16(s, 1)));
    } else if constexpr (Mode == M::pinLight) {
        // 2 s < As ? min(2 sb, bs) : max(bs, 2 sb − both), each side whole
        // in 16 bits where it is taken.
        const __m256i twice = _mm256_slli_epi16(sb, 1);
        const __m256i upper = _mm256_max_epu16(bs, _mm256_sub_epi16(twice, _mm256_mullo_epi16(as, ab)));
        return _mm256_blendv_epi8(upper, _mm256_min_epu16(twice, bs), _mm256_cmpgt_epi16(as, _mm256_slli_epi16(s, 1)));
    } else if constexpr (Mode == M::hardMix) {
        // b' As ≥ Ab (As − s'), the sum's test without its 17th bit; on the
        // line itself As Ab (see productTies).
        const __m256i line = _mm256_mullo_epi16(ab, _mm256_sub_epi16(as, s));
        return _mm256_and_si256(_mm256_cmpeq_epi16(_mm256_max_epu16(bs, line), bs), _mm256_mullo_epi16(as, ab));
    } else {
        return _mm256_sub_epi16(_mm256_add_epi16(bs, sb), _mm256_slli_epi16(_mm256_mullo_epi16(b, s), 1));
    }
}

// wideProduct in eight 16-bit lanes, for processors without AVX2.
template <ImageEditorBlendMode Mode>
__attribute__((target("sse4.1"), always_inline)) inline __m128i narrowProduct(__m128i b, __m128i ab, __m128i s,
                                                                              __m128i as)
{
    const __m128i bs = _mm_mullo_epi16(as, b);
    const __m128i sb = _mm_mullo_epi16(ab, s);
    const auto light = [&](__m128i low, __m128i limit) __attribute__((always_inline, target("sse4.1")))
    {
        const __m128i twice = _mm_slli_epi16(_mm_mullo_epi16(b, s), 1);
        const __m128i inverse = _mm_sub_epi16(
            _mm_mullo_epi16(as, ab), _mm_slli_epi16(_mm_mullo_epi16(_mm_sub_epi16(ab, b), _mm_sub_epi16(as, s)), 1));
        return _mm_blendv_epi8(inverse, twice, _mm_cmpgt_epi16(limit, _mm_slli_epi16(low, 1)));
    };
    if constexpr (Mode == M::multiply) {
        return _mm_mullo_epi16(b, s);
    } else if constexpr (Mode == M::screen) {
        return _mm_sub_epi16(_mm_add_epi16(bs, sb), _mm_mullo_epi16(b, s));
    } else if constexpr (Mode == M::overlay) {
        return light(b, ab);
    } else if constexpr (Mode == M::hardLight) {
        return light(s, as);
    } else if constexpr (Mode == M::darken) {
        return _mm_min_epu16(bs, sb);
    } else if constexpr (Mode == M::lighten) {
        return _mm_max_epu16(bs, sb);
    } else if constexpr (Mode == M::linearDodge) {
        return _mm_min_epu16(_mm_mullo_epi16(as, ab), _mm_adds_epu16(bs, sb));
    } else if constexpr (Mode == M::linearBurn) {
        return _mm_subs_epu16(bs, _mm_sub_epi16(_mm_mullo_epi16(as, ab), sb));
    } else if constexpr (Mode == M::subtract) {
        return _mm_subs_epu16(bs, sb);
    } else if constexpr (Mode == M::difference) {
        return _mm_sub_epi16(_mm_max_epu16(bs, sb), _mm_min_epu16(bs, sb));
    } else if constexpr (Mode == M::linearLight) {
        // clamp(bs + 2 sb − both, 0, both): below 2 s = As the part taken
        // off, both − 2 sb, lies within (0, both]; from there on the part
        // added, its negation, within [0, both].
        const __m128i both = _mm_mullo_epi16(as, ab);
        const __m128i below = _mm_sub_epi16(both, _mm_slli_epi16(sb, 1));
        const __m128i added = _mm_min_epu16(both, _mm_adds_epu16(bs, _mm_sub_epi16(_mm_setzero_si128(), below)));
        return _mm_blendv_epi8(added, _mm_subs_epu16(bs, below), _mm_cmpgt_epi16(as, _mm_slli_epi16(s, 1)));
    } else if constexpr (Mode == M::pinLight) {
        // 2 s < As ? min(2 sb, bs) : max(bs, 2 sb − both), each side whole
        // in 16 bits where it is taken.
        const __m128i twice = _mm_slli_epi16(sb, 1);
        const __m128i upper = _mm_max_epu16(bs, _mm_sub_epi16(twice, _mm_mullo_epi16(as, ab)));
        return _mm_blendv_epi8(upper, _mm_min_epu16(twice, bs), _mm_cmpgt_epi16(as, _mm_slli_epi16(s, 1)));
    } else if constexpr (Mode == M::hardMix) {
        // b' As ≥ Ab (As − s'), the sum's test without its 17th bit; on the
        // line itself As Ab (see productTies).
        const __m128i line = _mm_mullo_epi16(ab, _mm_sub_epi16(as, s));
        return _mm_and_si128(_mm_cmpeq_epi16(_mm_max_epu16(bs, line), bs), _mm_mullo_epi16(as, ab));
    } else {
        return _mm_sub_epi16(_mm_add_epi16(bs, sb), _mm_slli_epi16(_mm_mullo_epi16(b, s), 1));
    }
}

// The 16-bit lanes on hard mix's line where both alphas are above 0. The
// sum b' As + s' Ab, up to 2 × 65025, meets As Ab modulo 2^16 only where
// it is As Ab: it is at most twice that, which is below 65536.
__attribute__((target("avx2"), always_inline)) inline __m256i wideTies(__m256i b, __m256i ab, __m256i s, __m256i as)
{
    const __m256i both = _mm256_mullo_epi16(as, ab);
    const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(as, b), _mm256_mullo_epi16(ab, s));
    return _mm256_andnot_si256(_mm256_cmpeq_epi16(both, _mm256_setzero_si256()), _mm256_cmpeq_epi16(sum, both));
}

// wideTies in eight lanes.
__attribute__((target("sse4.1"), always_inline)) inline __m128i narrowTies(__m128i b, __m128i ab, __m128i s, __m128i as)
{
    const __m128i both = _mm_mullo_epi16(as, ab);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(as, b), _mm_mullo_epi16(ab, s));
    return _mm_andnot_si128(_mm_cmpeq_epi16(both, _mm_setzero_si128()), _mm_cmpeq_epi16(sum, both));
}

} // namespace nilt::ImageEditorWideBlendProducts
