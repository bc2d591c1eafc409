#include "render/ImageEditorDissolveRows.h"

#include "pixels/PixelMath.h"
#include "render/ImageEditorDissolvePattern.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#if !defined(__clang__)
// GCC 12 takes the undefined start value inside several vector intrinsics
// for a read of an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace nilt::ImageEditorDissolveRows {

namespace {

// A semi-transparent source pixel shown is put on at an effective alpha of
// 1: the formula's colour is then (1 − αb) × Cs + αb × Cs and its alpha 1,
// whatever the backdrop. That sum lies within a few ulps of Cs, and Cs × 255
// = 255 s / As is a half exactly or at least 1 / 510 from one, far outside
// the rounding's noise: so each colour byte is Cs's own, one table for every
// backdrop.
const uint8_t* shownBytes()
{
    static const std::array<uint8_t, 65536> table = [] {
        std::array<uint8_t, 65536> t{};
        const double* straight = PixelMath::straightTable();
        for (int i = 0; i < 65536; ++i)
            t[std::size_t(i)] = PixelMath::byteFromBlendedUnit(straight[i]);
        return t;
    }();
    return table.data();
}

inline void putShown(uint8_t* b, const uint8_t* s, const uint8_t* bytes)
{
    const uint8_t* row = bytes + s[3] * 256;
    b[0] = row[s[0]];
    b[1] = row[s[1]];
    b[2] = row[s[2]];
    b[3] = 255;
}

// The pixels from `from` on, one at a time, the first of the row's at
// value `z`. Which pixels are shown is the pattern's noise, so the choice is
// made in data, not in branches a processor would miss a third of.
void blendEach(uint8_t* b, const uint8_t* s, int count, uint64_t z, const Thresholds& thresholds, int from)
{
    const uint8_t* bytes = shownBytes();
    z += uint64_t(from) * dissolveColumnStep;
    for (int i = from; i < count; ++i, z += dissolveColumnStep) {
        const uint8_t* p = s + 4 * i;
        const uint32_t sa = p[3];
        const uint32_t threshold = thresholds[sa];
        // Transparent pixels, and opaque ones at full opacity, need no step;
        // they come in runs.
        if (threshold == 0)
            continue;
        if (threshold == 65536 && sa == 255) {
            std::memcpy(b + 4 * i, p, 4);
            continue;
        }
        const bool shown = threshold == 65536 || dissolveStepOf(z) < threshold;
        const uint8_t* row = bytes + sa * 256;
        const uint8_t straightBytes[4] = {row[p[0]], row[p[1]], row[p[2]], 255};
        uint32_t pixel;
        uint32_t straight;
        uint32_t back;
        std::memcpy(&pixel, p, 4);
        std::memcpy(&straight, straightBytes, 4);
        std::memcpy(&back, b + 4 * i, 4);
        const uint32_t put = sa == 255 ? pixel : straight;
        const uint32_t keep = uint32_t(shown) - 1;
        const uint32_t out = (put & ~keep) | (back & keep);
        std::memcpy(b + 4 * i, &out, 4);
    }
}

#if defined(__GNUC__) && defined(__x86_64__)
// The low 64 bits of each lane times a constant, from the three 32-bit
// products that reach them.
__attribute__((target("avx2"), always_inline)) inline __m256i timesConstant(__m256i v, uint64_t c)
{
    const __m256i low = _mm256_set1_epi64x(int64_t(c & 0xFFFFFFFFu));
    const __m256i high = _mm256_set1_epi64x(int64_t(c >> 32));
    const __m256i lowProduct = _mm256_mul_epu32(v, low);
    const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(v, 32), low), _mm256_mul_epu32(v, high));
    return _mm256_add_epi64(lowProduct, _mm256_slli_epi64(cross, 32));
}

__attribute__((target("avx2"), always_inline)) inline __m256i stepsOf(__m256i z)
{
    z = _mm256_xor_si256(z, _mm256_srli_epi64(z, 30));
    z = timesConstant(z, 0xBF58476D1CE4E5B9ull);
    z = _mm256_xor_si256(z, _mm256_srli_epi64(z, 27));
    z = timesConstant(z, 0x94D049BB133111EBull);
    return _mm256_xor_si256(z, _mm256_srli_epi64(z, 31));
}

// blendEach eight pixels at a time: how many it took, a whole number of
// eights.
__attribute__((target("avx2"))) int blendEight(uint8_t* b, const uint8_t* s, int count, uint64_t z,
                                               const Thresholds& thresholds)
{
    const uint8_t* bytes = shownBytes();
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(255);
    const __m256i lowSteps = _mm256_set1_epi32(0xFFFF);
    const __m256i eightSteps = _mm256_set1_epi64x(int64_t(8 * dissolveColumnStep));
    // The low halves of the two vectors' lanes, in order.
    const __m256i evens = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const bool everyOpaqueShown = thresholds[255] == 65536;
    const __m256i opaqueLimits = _mm256_set1_epi32(int(thresholds[255]));
    __m256i first = _mm256_setr_epi64x(int64_t(z), int64_t(z + dissolveColumnStep), int64_t(z + 2 * dissolveColumnStep),
                                       int64_t(z + 3 * dissolveColumnStep));
    __m256i second = _mm256_add_epi64(first, _mm256_set1_epi64x(int64_t(4 * dissolveColumnStep)));
    int i = 0;
    for (; i + 8 <= count;
         i += 8, first = _mm256_add_epi64(first, eightSteps), second = _mm256_add_epi64(second, eightSteps)) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
        const __m256i alpha = _mm256_srli_epi32(src, 24);
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        const __m256i full = _mm256_cmpeq_epi32(alpha, opaque);
        if (_mm256_movemask_epi8(clear) == -1)
            continue;
        __m256i shown;
        if (everyOpaqueShown && _mm256_movemask_epi8(_mm256_or_si256(clear, full)) == -1) {
            shown = full;
        } else {
            // Eight opaque pixels share their threshold, which a gather read
            // eight times: its wait held a sixth of the loop's samples at
            // 70 %.
            const __m256i limits =
                _mm256_movemask_epi8(full) == -1
                    ? opaqueLimits
                    : _mm256_i32gather_epi32(reinterpret_cast<const int*>(thresholds.data()), alpha, 4);
            const __m256i low = _mm256_permutevar8x32_epi32(stepsOf(first), evens);
            const __m256i high = _mm256_permutevar8x32_epi32(stepsOf(second), evens);
            const __m256i steps = _mm256_and_si256(_mm256_permute2x128_si256(low, high, 0x20), lowSteps);
            shown = _mm256_cmpgt_epi32(limits, steps);
        }
        const __m256i shownOpaque = _mm256_and_si256(shown, full);
        if (!_mm256_testz_si256(shownOpaque, shownOpaque)) {
            __m256i* to = reinterpret_cast<__m256i*>(b + 4 * i);
            _mm256_storeu_si256(to, _mm256_blendv_epi8(_mm256_loadu_si256(to), src, shownOpaque));
        }
        // The few semi-transparent pixels shown, one at a time.
        unsigned semi = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(full, shown))));
        for (; semi != 0; semi &= semi - 1) {
            const int p = i + __builtin_ctz(semi);
            putShown(b + 4 * p, s + 4 * p, bytes);
        }
    }
    return i;
}

__attribute__((target("avx512f,avx512dq"), always_inline)) inline __m512i stepsOfEight(__m512i z)
{
    z = _mm512_xor_si512(z, _mm512_srli_epi64(z, 30));
    z = _mm512_mullo_epi64(z, _mm512_set1_epi64(int64_t(0xBF58476D1CE4E5B9ull)));
    z = _mm512_xor_si512(z, _mm512_srli_epi64(z, 27));
    z = _mm512_mullo_epi64(z, _mm512_set1_epi64(int64_t(0x94D049BB133111EBull)));
    return _mm512_xor_si512(z, _mm512_srli_epi64(z, 31));
}

// blendEach sixteen pixels at a time, where the processor multiplies 64-bit
// lanes itself: how many it took, a whole number of sixteens.
__attribute__((target("avx512f,avx512dq"))) int blendSixteen(uint8_t* b, const uint8_t* s, int count, uint64_t z,
                                                             const Thresholds& thresholds)
{
    const uint8_t* bytes = shownBytes();
    const __m512i zero = _mm512_setzero_si512();
    const __m512i opaque = _mm512_set1_epi32(255);
    const __m512i lowSteps = _mm512_set1_epi32(0xFFFF);
    const __m512i sixteenSteps = _mm512_set1_epi64(int64_t(16 * dissolveColumnStep));
    const bool everyOpaqueShown = thresholds[255] == 65536;
    __m512i first = _mm512_add_epi64(
        _mm512_set1_epi64(int64_t(z)),
        _mm512_mullo_epi64(_mm512_setr_epi64(0, 1, 2, 3, 4, 5, 6, 7), _mm512_set1_epi64(int64_t(dissolveColumnStep))));
    __m512i second = _mm512_add_epi64(first, _mm512_set1_epi64(int64_t(8 * dissolveColumnStep)));
    int i = 0;
    for (; i + 16 <= count;
         i += 16, first = _mm512_add_epi64(first, sixteenSteps), second = _mm512_add_epi64(second, sixteenSteps)) {
        const __m512i src = _mm512_loadu_si512(s + 4 * i);
        const __m512i alpha = _mm512_srli_epi32(src, 24);
        const __mmask16 clear = _mm512_cmpeq_epi32_mask(alpha, zero);
        if (clear == 0xFFFF)
            continue;
        const __mmask16 full = _mm512_cmpeq_epi32_mask(alpha, opaque);
        __mmask16 shown;
        if (everyOpaqueShown && __mmask16(clear | full) == 0xFFFF) {
            shown = full;
        } else {
            // As in blendEight, sixteen opaque pixels share their threshold.
            const __m512i limits = full == 0xFFFF ? _mm512_set1_epi32(int(thresholds[255]))
                                                  : _mm512_i32gather_epi32(alpha, thresholds.data(), 4);
            const __m512i steps =
                _mm512_and_si512(_mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi64_epi32(stepsOfEight(first))),
                                                    _mm512_cvtepi64_epi32(stepsOfEight(second)), 1),
                                 lowSteps);
            shown = _mm512_cmpgt_epi32_mask(limits, steps);
        }
        if (const __mmask16 shownOpaque = shown & full)
            _mm512_mask_storeu_epi32(b + 4 * i, shownOpaque, src);
        for (unsigned semi = shown & ~full & 0xFFFFu; semi != 0; semi &= semi - 1) {
            const int p = i + __builtin_ctz(semi);
            putShown(b + 4 * p, s + 4 * p, bytes);
        }
    }
    return i;
}
#endif

#if defined(__GNUC__) && defined(__x86_64__)
// Four pixels at a time with SSE2, which every such processor runs: a four
// of clear pixels is passed, and one of opaque pixels copied at full
// opacity, in one step each; below it the four steps of an opaque four are
// mixed one by one (64-bit multiplies of two lanes a vector take longer)
// and the pixels shown put on in one masked store, where each went through
// blendEach's choice with a table read of its own. Any other four goes to
// blendEach (with the semi-transparent pixels shown there in branches, a
// layer's soft edges took longer). Where it left off.
int blendFour(uint8_t* b, const uint8_t* s, int count, uint64_t z, const Thresholds& thresholds, int from)
{
    // The mask of each four decisions, bit p for pixel p.
    alignas(16) static constexpr std::array<std::array<uint32_t, 4>, 16> shownMasks = [] {
        std::array<std::array<uint32_t, 4>, 16> masks{};
        for (std::size_t bits = 0; bits < 16; ++bits) {
            for (std::size_t p = 0; p < 4; ++p)
                masks[bits][p] = bits >> p & 1 ? 0xFFFFFFFFu : 0;
        }
        return masks;
    }();
    const uint32_t opaqueLimit = thresholds[255];
    const __m128i opaque = _mm_set1_epi32(255);
    int i = from;
    uint64_t zi = z + uint64_t(from) * dissolveColumnStep;
    for (; i + 4 <= count; i += 4, zi += 4 * dissolveColumnStep) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        const __m128i alpha = _mm_srli_epi32(src, 24);
        __m128i* to = reinterpret_cast<__m128i*>(b + 4 * i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xFFFF) {
            if (opaqueLimit == 65536) {
                _mm_storeu_si128(to, src);
                continue;
            }
            const unsigned shown = unsigned(dissolveStepOf(zi) < opaqueLimit)
                                   | unsigned(dissolveStepOf(zi + dissolveColumnStep) < opaqueLimit) << 1
                                   | unsigned(dissolveStepOf(zi + 2 * dissolveColumnStep) < opaqueLimit) << 2
                                   | unsigned(dissolveStepOf(zi + 3 * dissolveColumnStep) < opaqueLimit) << 3;
            const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(shownMasks[shown].data()));
            _mm_storeu_si128(to, _mm_or_si128(_mm_and_si128(mask, src), _mm_andnot_si128(mask, _mm_loadu_si128(to))));
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) != 0xFFFF) {
            blendEach(b, s, i + 4, z, thresholds, i);
        }
    }
    return i;
}
#endif

} // namespace

Thresholds thresholdsAt(double opacity)
{
    Thresholds thresholds{};
    const double* unit = PixelMath::unitTable().data();
    for (int alpha = 0; alpha < 256; ++alpha) {
        const double e = opacity * unit[alpha];
        if (e >= 1) {
            thresholds[std::size_t(alpha)] = 65536;
            continue;
        }
        // The test is monotonic in the step: start next to the edge and
        // walk to the first step that fails it (65535 always does, e < 1).
        int k = std::clamp(int(e * 65535.0), 0, 65535);
        while (k > 0 && !(double(k - 1) / 65535.0 < e))
            --k;
        while (double(k) / 65535.0 < e)
            ++k;
        thresholds[std::size_t(alpha)] = uint32_t(k);
    }
    return thresholds;
}

namespace {

uint64_t firstValue(int x, int y)
{
    return dissolveStart + uint64_t(y) * dissolveRowStep + uint64_t(x) * dissolveColumnStep;
}

} // namespace

void blendRow(uint8_t* b, const uint8_t* s, int count, int x, int y, const Thresholds& thresholds)
{
    const uint64_t z = firstValue(x, y);
    int done = 0;
#if defined(__GNUC__) && defined(__x86_64__)
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq"))
        done = blendSixteen(b, s, count, z, thresholds);
    if (__builtin_cpu_supports("avx2"))
        done +=
            blendEight(b + 4 * done, s + 4 * done, count - done, z + uint64_t(done) * dissolveColumnStep, thresholds);
    done = blendFour(b, s, count, z, thresholds, done);
#endif
    blendEach(b, s, count, z, thresholds, done);
}

void blendRowFourAtATime(uint8_t* b, const uint8_t* s, int count, int x, int y, const Thresholds& thresholds)
{
    const uint64_t z = firstValue(x, y);
    int done = 0;
#if defined(__GNUC__) && defined(__x86_64__)
    done = blendFour(b, s, count, z, thresholds, 0);
#endif
    blendEach(b, s, count, z, thresholds, done);
}

} // namespace nilt::ImageEditorDissolveRows

#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
