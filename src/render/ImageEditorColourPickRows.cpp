#include "render/ImageEditorColourPickRows.h"

#include "pixels/PixelMath.h"
#include "render/ImageEditorNormalBlendKernel.h"

#include <algorithm>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include "platform/ProcessorFeatures.h"

#include <immintrin.h>
#if !defined(__clang__)
// GCC 12 takes the undefined start value inside several vector intrinsics
// for a read of an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace nilt::ImageEditorColourPickRows {

namespace {

// Luma's weights (0.2126, 0.7152, 0.0722) × 10000. With s' = min(s, As),
// luma(s) < luma(b) over an opaque b is, exactly, W·s' × 255 < W·b × As;
// the two sides differ by at least 1 / (255 × 255 × 10000) of a unit where
// they are not equal, far beyond the doubles' error, so only an exact tie
// is left to the doubles. A tie of a source whose bytes are the backdrop's
// is no choice (both picks are the same doubles): the backdrop stays, as
// layers of near copies of what is below have it often. Both sides stay
// below 2^31.
constexpr int redWeight = 2126;
constexpr int greenWeight = 7152;
constexpr int blueWeight = 722;

// Pixels blended at once: the kept sources are gathered on the stack.
constexpr int chunk = 256;

// Where the pixels of a chunk go: `shown[i]` is the source pixel where it
// is kept over an opaque backdrop and 0 (which normal's kernel skips)
// elsewhere, or the backdrop's pixel where the four-pixel pick leaves one
// of an opaque pair (which it blends onto itself unchanged), and the index of every pixel the formula takes is added to
// `formula`. At full opacity a kept opaque source is the result itself
// (a = 1 over αb = 1 leaves Cs alone) and is laid on the backdrop at once.
struct Pick {
    bool darker = true;
    bool full = false;
    uint32_t* shown = nullptr;
    uint16_t* formula = nullptr;
    int taken = 0;
    // Whether any pixel of `shown` is not 0.
    bool anyShown = false;
};

void pickPixels(uint8_t* b, const uint8_t* s, int from, int n, Pick& pick)
{
    for (int i = from; i < n; ++i) {
        const uint8_t* sp = s + 4 * i;
        uint8_t* bp = b + 4 * i;
        uint32_t* shown = pick.shown;
        uint16_t* formula = pick.formula;
        int& taken = pick.taken;
        shown[i] = 0;
        const int sa = sp[3];
        if (sa == 0)
            continue;
        if (bp[3] != 255) {
            formula[taken++] = uint16_t(i);
            continue;
        }
        const int ls = redWeight * std::min<int>(sp[0], sa) + greenWeight * std::min<int>(sp[1], sa)
                       + blueWeight * std::min<int>(sp[2], sa);
        const int lb = redWeight * bp[0] + greenWeight * bp[1] + blueWeight * bp[2];
        const int sourceSide = ls * 255;
        const int backdropSide = lb * sa;
        if (sourceSide == backdropSide) {
            if (std::memcmp(sp, bp, 4) != 0)
                formula[taken++] = uint16_t(i);
        } else if ((sourceSide < backdropSide) == pick.darker) {
            if (pick.full && sa == 255) {
                std::memcpy(bp, sp, 4);
            } else {
                std::memcpy(shown + i, sp, 4);
                pick.anyShown = true;
            }
        }
    }
}

#if defined(__GNUC__) && defined(__x86_64__)
// W·c for each pixel's colour bytes in 32-bit lanes (alpha weighs 0). hadd
// pairs the halves' pixels as 0 1 4 5 | 2 3 6 7; the permute puts them back
// in order.
__attribute__((target("avx2"), always_inline)) inline __m256i lumaEight(__m256i v, __m256i weights)
{
    const __m256i low = _mm256_madd_epi16(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)), weights);
    const __m256i high = _mm256_madd_epi16(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)), weights);
    return _mm256_permute4x64_epi64(_mm256_hadd_epi32(low, high), 0xD8);
}

// lumaDifferenceFour of eight pairs, as lumaEight lays them.
__attribute__((target("avx2"), always_inline)) inline __m256i lumaDifferenceEight(__m256i s, __m256i b, __m256i weights)
{
    const auto half = [&](__m128i sh, __m128i bh) __attribute__((always_inline, target("avx2")))
    {
        return _mm256_madd_epi16(_mm256_sub_epi16(_mm256_cvtepu8_epi16(sh), _mm256_cvtepu8_epi16(bh)), weights);
    };
    const __m256i low = half(_mm256_castsi256_si128(s), _mm256_castsi256_si128(b));
    const __m256i high = half(_mm256_extracti128_si256(s, 1), _mm256_extracti128_si256(b, 1));
    return _mm256_permute4x64_epi64(_mm256_hadd_epi32(low, high), 0xD8);
}

__attribute__((target("sse4.1"), always_inline)) inline __m128i lumaFour(__m128i v, __m128i weights)
{
    const __m128i low = _mm_madd_epi16(_mm_cvtepu8_epi16(v), weights);
    const __m128i high = _mm_madd_epi16(_mm_cvtepu8_epi16(_mm_srli_si128(v, 8)), weights);
    return _mm_hadd_epi32(low, high);
}

// W·(s − b) for each pixel of an opaque pair, whose sign is the pick's at
// full opacity (As = 255 falls out of both sides); 16-bit differences keep
// the products of a pair of channels within the 32-bit lanes.
__attribute__((target("sse4.1"), always_inline)) inline __m128i lumaDifferenceFour(__m128i s, __m128i b,
                                                                                   __m128i weights)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_madd_epi16(_mm_sub_epi16(_mm_cvtepu8_epi16(s), _mm_cvtepu8_epi16(b)), weights);
    const __m128i high = _mm_madd_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(b, zero)), weights);
    return _mm_hadd_epi32(low, high);
}

// The same pick eight pixels at a time with AVX2 (four with SSE4.1), in
// 32-bit lanes; a tail of fewer is left to pickPixels. Returns how many
// pixels it visited.
__attribute__((target("avx2"))) int pickEight(uint8_t* b, const uint8_t* s, int n, Pick& pick)
{
    const __m256i alphaBytes = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i weights =
        _mm256_setr_epi16(redWeight, greenWeight, blueWeight, 0, redWeight, greenWeight, blueWeight, 0, redWeight,
                          greenWeight, blueWeight, 0, redWeight, greenWeight, blueWeight, 0);
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i all = _mm256_set1_epi32(-1);
    const __m256i full = pick.full ? all : zero;
    __m256i anyShown = zero;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
        const __m256i bv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 4 * i));
        // Eight opaque pairs as pickFour takes four.
        if (_mm256_testc_si256(_mm256_and_si256(sv, bv), alphaMask)) {
            const __m256i d = lumaDifferenceEight(sv, bv, weights);
            const __m256i kept = pick.darker ? _mm256_cmpgt_epi32(zero, d) : _mm256_cmpgt_epi32(d, zero);
            const __m256i tie = _mm256_andnot_si256(_mm256_cmpeq_epi32(sv, bv), _mm256_cmpeq_epi32(d, zero));
            const __m256i picked = _mm256_blendv_epi8(bv, sv, kept);
            if (pick.full) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(b + 4 * i), picked);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(pick.shown + i), zero);
            } else {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(pick.shown + i), picked);
                anyShown = all;
            }
            for (unsigned bits = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(tie))); bits; bits &= bits - 1)
                pick.formula[pick.taken++] = uint16_t(i + __builtin_ctz(bits));
            continue;
        }
        const __m256i sa = _mm256_srli_epi32(sv, 24);
        const __m256i ls = lumaEight(_mm256_min_epu8(sv, _mm256_shuffle_epi8(sv, alphaBytes)), weights);
        const __m256i sourceSide = _mm256_sub_epi32(_mm256_slli_epi32(ls, 8), ls);
        const __m256i backdropSide = _mm256_mullo_epi32(lumaEight(bv, weights), sa);
        const __m256i clear = _mm256_cmpeq_epi32(sa, zero);
        const __m256i opaque = _mm256_cmpeq_epi32(_mm256_and_si256(bv, alphaMask), alphaMask);
        const __m256i tie =
            _mm256_andnot_si256(_mm256_cmpeq_epi32(sv, bv), _mm256_cmpeq_epi32(sourceSide, backdropSide));
        const __m256i kept =
            pick.darker ? _mm256_cmpgt_epi32(backdropSide, sourceSide) : _mm256_cmpgt_epi32(sourceSide, backdropSide);
        const __m256i keptMask = _mm256_andnot_si256(clear, _mm256_and_si256(opaque, kept));
        const __m256i laid = _mm256_and_si256(_mm256_and_si256(keptMask, full),
                                              _mm256_cmpeq_epi32(_mm256_and_si256(sv, alphaMask), alphaMask));
        const __m256i shown = _mm256_andnot_si256(laid, _mm256_and_si256(sv, keptMask));
        const __m256i formulaMask = _mm256_andnot_si256(clear, _mm256_or_si256(tie, _mm256_xor_si256(opaque, all)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(b + 4 * i), _mm256_blendv_epi8(bv, sv, laid));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pick.shown + i), shown);
        anyShown = _mm256_or_si256(anyShown, shown);
        for (unsigned bits = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(formulaMask))); bits; bits &= bits - 1)
            pick.formula[pick.taken++] = uint16_t(i + __builtin_ctz(bits));
    }
    pick.anyShown = pick.anyShown || !_mm256_testz_si256(anyShown, anyShown);
    return i;
}

__attribute__((target("sse4.1"))) int pickFour(uint8_t* b, const uint8_t* s, int n, Pick& pick)
{
    const __m128i alphaBytes = _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m128i weights =
        _mm_setr_epi16(redWeight, greenWeight, blueWeight, 0, redWeight, greenWeight, blueWeight, 0);
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    const __m128i all = _mm_set1_epi32(-1);
    // Held apart from `pick`, which the stores through `shown` and `formula`
    // would otherwise make the loop read again at every step.
    const bool darker = pick.darker;
    const bool fullOpacity = pick.full;
    uint32_t* const shownRow = pick.shown;
    uint16_t* const formula = pick.formula;
    int taken = pick.taken;
    const __m128i full = fullOpacity ? all : zero;
    __m128i anyShown = zero;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4 * i));
        // Four clear sources, a layer's holes: nothing to show or blend.
        if (_mm_testz_si128(sv, alphaMask)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(shownRow + i), zero);
            continue;
        }
        // Four opaque pairs, most of a layer's pixels: the pick is a byte
        // select, laid on the backdrop at full opacity, and only a tie of
        // unequal pixels is left to the formula. Below it a pixel not kept
        // shows the backdrop's own, which normal's kernel blends onto
        // itself unchanged (K = 0, and the formula's doubles land on the
        // whole byte): the four stays opaque for normal's opaque-source
        // form, where kept sources beside clear pixels went through its
        // any-source lanes.
        if (_mm_testc_si128(_mm_and_si128(sv, bv), alphaMask)) {
            const __m128i d = lumaDifferenceFour(sv, bv, weights);
            const __m128i kept = darker ? _mm_cmpgt_epi32(zero, d) : _mm_cmpgt_epi32(d, zero);
            const __m128i tie = _mm_andnot_si128(_mm_cmpeq_epi32(sv, bv), _mm_cmpeq_epi32(d, zero));
            const __m128i picked = _mm_blendv_epi8(bv, sv, kept);
            if (fullOpacity) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(b + 4 * i), picked);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(shownRow + i), zero);
            } else {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(shownRow + i), picked);
                anyShown = all;
            }
            for (unsigned bits = unsigned(_mm_movemask_ps(_mm_castsi128_ps(tie))); bits; bits &= bits - 1)
                formula[taken++] = uint16_t(i + __builtin_ctz(bits));
            continue;
        }
        const __m128i sa = _mm_srli_epi32(sv, 24);
        const __m128i ls = lumaFour(_mm_min_epu8(sv, _mm_shuffle_epi8(sv, alphaBytes)), weights);
        const __m128i sourceSide = _mm_sub_epi32(_mm_slli_epi32(ls, 8), ls);
        const __m128i backdropSide = _mm_mullo_epi32(lumaFour(bv, weights), sa);
        const __m128i clear = _mm_cmpeq_epi32(sa, zero);
        const __m128i opaque = _mm_cmpeq_epi32(_mm_and_si128(bv, alphaMask), alphaMask);
        const __m128i tie = _mm_andnot_si128(_mm_cmpeq_epi32(sv, bv), _mm_cmpeq_epi32(sourceSide, backdropSide));
        const __m128i kept =
            darker ? _mm_cmpgt_epi32(backdropSide, sourceSide) : _mm_cmpgt_epi32(sourceSide, backdropSide);
        const __m128i keptMask = _mm_andnot_si128(clear, _mm_and_si128(opaque, kept));
        const __m128i laid =
            _mm_and_si128(_mm_and_si128(keptMask, full), _mm_cmpeq_epi32(_mm_and_si128(sv, alphaMask), alphaMask));
        const __m128i shown = _mm_andnot_si128(laid, _mm_and_si128(sv, keptMask));
        const __m128i formulaMask = _mm_andnot_si128(clear, _mm_or_si128(tie, _mm_xor_si128(opaque, all)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + 4 * i), _mm_blendv_epi8(bv, sv, laid));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(shownRow + i), shown);
        anyShown = _mm_or_si128(anyShown, shown);
        for (unsigned bits = unsigned(_mm_movemask_ps(_mm_castsi128_ps(formulaMask))); bits; bits &= bits - 1)
            formula[taken++] = uint16_t(i + __builtin_ctz(bits));
    }
    pick.taken = taken;
    pick.anyShown = pick.anyShown || !_mm_testz_si128(anyShown, anyShown);
    return i;
}
#endif

} // namespace

void blendRow(uint8_t* backdrop, const uint8_t* source, int count, const Row& row)
{
    const double* unit = PixelMath::unitTable().data();
    alignas(64) uint32_t shown[chunk];
    uint16_t formula[chunk];
    while (count > 0) {
        const int n = std::min(count, chunk);
        Pick pick{row.darker, row.opacity >= 1, shown, formula};
        int from = 0;
#if defined(__GNUC__) && defined(__x86_64__)
        if (row.lanes == Lanes::best && processorHasAvx2())
            from = pickEight(backdrop, source, n, pick);
        else if (row.lanes != Lanes::plain && processorHasSse41())
            from = pickFour(backdrop, source, n, pick);
#endif
        pickPixels(backdrop, source, from, n, pick);
        if (pick.anyShown)
            ImageEditorNormalBlendKernel::blendRow(backdrop, reinterpret_cast<const uint8_t*>(shown), n, row.opacity,
                                                   row.weights);
        for (int k = 0; k < pick.taken; ++k) {
            const int i = formula[k];
            row.formula(backdrop + 4 * i, source + 4 * i, row.opacity * unit[source[4 * i + 3]]);
        }
        backdrop += 4 * n;
        source += 4 * n;
        count -= n;
    }
}

} // namespace nilt::ImageEditorColourPickRows

#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
