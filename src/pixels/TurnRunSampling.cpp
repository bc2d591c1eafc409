#include "pixels/TurnRunSampling.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include "platform/ProcessorFeatures.h"

#include <immintrin.h>
#define NILT_HAVE_AVX2_DISPATCH 1
#endif

#include <algorithm>
#include <cstring>
#include <vector>

namespace nilt::turnruns {

namespace {

#if !defined(__SSE2__)
// Two channels (the even or the odd bytes) of four pixels mixed: first the
// rows, then the columns, each weight out of 256 and each step truncated.
inline std::uint32_t mixedChannels(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br,
                                   std::uint32_t distx, std::uint32_t disty)
{
    const std::uint32_t l = ((tl * (256 - disty) + bl * disty) >> 8) & 0x00ff00ffu;
    const std::uint32_t r = ((tr * (256 - disty) + br * disty) >> 8) & 0x00ff00ffu;
    return ((l * (256 - distx) + r * distx) >> 8) & 0x00ff00ffu;
}
#endif

#if defined(__SSE2__)
// The same mix, all four channels at once in 16-bit lanes, from the two
// pixels of the upper row and the two of the lower one.
inline std::uint32_t mixedPair(__m128i upper, __m128i lower, std::uint32_t distx, std::uint32_t disty)
{
    const __m128i zero = _mm_setzero_si128();
    upper = _mm_mullo_epi16(_mm_unpacklo_epi8(upper, zero), _mm_set1_epi16(short(256 - disty)));
    lower = _mm_mullo_epi16(_mm_unpacklo_epi8(lower, zero), _mm_set1_epi16(short(disty)));
    __m128i columns = _mm_srli_epi16(_mm_add_epi16(upper, lower), 8);
    // The left and right pixel's channels side by side, weighed and added.
    columns = _mm_unpacklo_epi16(columns, _mm_srli_si128(columns, 8));
    const __m128i weights = _mm_unpacklo_epi16(_mm_set1_epi16(short(256 - distx)), _mm_set1_epi16(short(distx)));
    columns = _mm_srli_epi32(_mm_madd_epi16(columns, weights), 8);
    columns = _mm_packs_epi32(columns, columns);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(columns, columns)));
}
#endif

inline std::uint32_t mixedPixel(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br,
                                std::uint32_t distx, std::uint32_t disty)
{
#if defined(__SSE2__)
    return mixedPair(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(tl)), _mm_cvtsi32_si128(int(tr))),
                     _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(bl)), _mm_cvtsi32_si128(int(br))), distx, disty);
#else
    constexpr std::uint32_t even = 0x00ff00ffu;
    const std::uint32_t low = mixedChannels(tl & even, tr & even, bl & even, br & even, distx, disty);
    const std::uint32_t high =
        mixedChannels((tl >> 8) & even, (tr >> 8) & even, (bl >> 8) & even, (br >> 8) & even, distx, disty);
    return low | (high << 8);
#endif
}

// A coordinate and its neighbour, both held to the sampled edge.
inline void heldPair(int v, int first, int last, int& v1, int& v2)
{
    if (v < first) {
        v1 = v2 = first;
    } else if (v >= last) {
        v1 = v2 = last;
    } else {
        v1 = v;
        v2 = v + 1;
    }
}

// The columns of N pixels from 16.16 position `x` on, a step of `fdx`
// apart, counted from `firstColumn`: stepped along in scalar registers,
// where taken out of a vector of positions each cost a move between the
// two kinds of register.
template <int N>
inline void columnsFrom(int x, int fdx, int firstColumn, std::int32_t (&column)[N])
{
    for (int k = 0; k < N; ++k, x += fdx)
        column[k] = (x >> 16) - firstColumn;
}

#if defined(NILT_HAVE_AVX2_DISPATCH)
// The scaled run's two rows mixed down, four columns to a vector as on
// SSE2, with the same operations in each 16-bit lane. The columns done.
__attribute__((target("avx2"))) int mixedRowsAvx2(const uchar* upper, const uchar* lower, std::uint16_t* columns,
                                                  int count, short disty)
{
    const __m256i upperWeight = _mm256_set1_epi16(short(256 - disty));
    const __m256i lowerWeight = _mm256_set1_epi16(disty);
    int c = 0;
    for (; c + 4 <= count; c += 4) {
        const __m256i up = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + 4 * c)));
        const __m256i down = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + 4 * c)));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(columns + 4 * c),
            _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(up, upperWeight), _mm256_mullo_epi16(down, lowerWeight)), 8));
    }
    return c;
}

// Pixels [begin, end) of the scaled run from its mixed columns, eight at a
// time. A pixel's channels, left column L and right R, mix to
// (L × (256 − distx) + R × distx) >> 8, which is L + ((R − L) × distx) >> 8
// (L × 256 has no low byte to lose): taken in 16-bit lanes as the high
// half of 2(R − L) × distx × 128, four pixels to a vector, where one
// multiply-add a pixel in 32-bit lanes kept the shuffle unit twice as busy.
// The pixel it stopped at.
__attribute__((target("avx2"))) int mixedColumnsAvx2(const std::uint16_t* columns, std::uint32_t* out, int fx, int fdx,
                                                     int begin, int end, int firstColumn)
{
    const __m256i steps = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(fdx));
    // Pixels 0 1 4 5 lie in one pair of vectors and 2 3 6 7 in the other,
    // so that each half's weights come from its own half of the positions
    // and the bytes pack back in order.
    const __m256i firstWeights = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0, 1, 0,
                                                  1, 4, 5, 4, 5, 4, 5, 4, 5);
    const __m256i secondWeights = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8, 9,
                                                   8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
    const auto pair = [&](std::int64_t low, std::int64_t high) __attribute__((always_inline, target("avx2")))
    {
        return _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + 4 * low))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + 4 * high)), 1);
    };
    const auto mixed = [&](__m256i a, __m256i b, __m256i weights) __attribute__((always_inline, target("avx2")))
    {
        const __m256i left = _mm256_unpacklo_epi64(a, b);
        const __m256i difference = _mm256_sub_epi16(_mm256_unpackhi_epi64(a, b), left);
        return _mm256_add_epi16(left, _mm256_mulhi_epi16(_mm256_add_epi16(difference, difference), weights));
    };
    // The positions stepped along in a vector for the weights and in a
    // 64-bit count from the first column for the columns, with nothing to
    // take away or widen for each.
    const __m256i eightSteps = _mm256_set1_epi32(8 * fdx);
    __m256i at = _mm256_add_epi32(_mm256_set1_epi32(fx + begin * fdx), steps);
    std::int64_t x = std::int64_t(fx) + std::int64_t(begin) * fdx - (std::int64_t(firstColumn) << 16);
    int i = begin;
    for (; i + 8 <= end; i += 8) {
        // distx × 128 in the low half of each position's lane.
        const __m256i scaled = _mm256_srli_epi32(_mm256_and_si256(at, _mm256_set1_epi32(0x0000ff00)), 1);
        at = _mm256_add_epi32(at, eightSteps);
        std::int64_t column[8];
        for (std::int64_t& c : column) {
            c = x >> 16;
            x += fdx;
        }
        const __m256i first =
            mixed(pair(column[0], column[4]), pair(column[1], column[5]), _mm256_shuffle_epi8(scaled, firstWeights));
        const __m256i second =
            mixed(pair(column[2], column[6]), pair(column[3], column[7]), _mm256_shuffle_epi8(scaled, secondWeights));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(first, second));
    }
    return i;
}
#endif

} // namespace

// Lays `length` pixels of a run, the first sampled at (fx, fy) and each
// next one a step of (fdx, fdy) on.
void layTurnRun(const SourcePixels& source, const SampledBounds& bounds, std::uint32_t* out, int fx, int fy, int fdx,
                int fdy, int length)
{
#if defined(__SSE2__)
    // Scaled, not turned: the run samples two source rows alone, so their
    // columns are mixed down once each, four at a time, and each pixel then
    // mixes the two columns it falls between: mixedPair's two steps, apart.
    if (fdy == 0 && fdx > 0 && length >= 8
        && unsigned((fy >> 16) - bounds.top) < unsigned(bounds.bottom - bounds.top)) {
        // The first pixel whose column is `column` or past it, worked out
        // at once: stepped to one pixel at a time, the search cost more
        // than the mix of a short run.
        const auto firstReaching = [&](int column) {
            const std::int64_t shortOfIt = (std::int64_t(column) << 16) - fx;
            return shortOfIt <= 0 ? 0 : int(std::min<std::int64_t>(length, (shortOfIt + fdx - 1) / fdx));
        };
        const int begin = firstReaching(bounds.left);
        const int end = std::max(begin, firstReaching(bounds.right));
        if (end - begin >= 8) {
            layTurnRun(source, bounds, out, fx, fy, fdx, fdy, begin);
            const int y = fy >> 16;
            const auto disty = short((fy & 0x0000ffff) >> 8);
            const int firstColumn = (fx + begin * fdx) >> 16;
            const int columnCount = ((fx + (end - 1) * fdx) >> 16) + 2 - firstColumn;
            thread_local std::vector<std::uint16_t> columnsKept;
            columnsKept.resize(std::size_t(4 * (columnCount + 4)));
            // Held apart from the vector: a store through a vector of
            // pixels may alias anything, so the vector's own pointer, reached
            // through it, was read again from memory after every store.
            std::uint16_t* const columns = columnsKept.data();
            const qsizetype stride = source.stride;
            const uchar* upper = source.bits + stride * y + 4 * firstColumn;
            const uchar* lower = upper + stride;
            const __m128i zero = _mm_setzero_si128();
            const __m128i upperWeight = _mm_set1_epi16(short(256 - disty));
            const __m128i lowerWeight = _mm_set1_epi16(disty);
            const auto mixedRows = [&](__m128i up, __m128i down) {
                return _mm_srli_epi16(
                    _mm_add_epi16(_mm_mullo_epi16(up, upperWeight), _mm_mullo_epi16(down, lowerWeight)), 8);
            };
            int c = 0;
#if defined(NILT_HAVE_AVX2_DISPATCH)
            if (processorHasAvx2())
                c = mixedRowsAvx2(upper, lower, columns, columnCount, disty);
#endif
            for (; c + 4 <= columnCount; c += 4) {
                const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + 4 * c));
                const __m128i down = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + 4 * c));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(columns + 4 * c),
                                 mixedRows(_mm_unpacklo_epi8(up, zero), _mm_unpacklo_epi8(down, zero)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(columns + 4 * c + 8),
                                 mixedRows(_mm_unpackhi_epi8(up, zero), _mm_unpackhi_epi8(down, zero)));
            }
            for (; c < columnCount; ++c) {
                const __m128i up =
                    _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(reinterpret_cast<const std::uint32_t*>(upper)[c])), zero);
                const __m128i down =
                    _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(reinterpret_cast<const std::uint32_t*>(lower)[c])), zero);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(columns + 4 * c), mixedRows(up, down));
            }
            // A pixel's four channels mixed from the column it falls in and
            // the next, in the 32-bit lanes of one vector: `weights` holds
            // 256 − distx beside distx in each lane, against the left
            // column's channel beside the right one's.
            const auto mixedFrom = [&](int column, __m128i weights) {
                const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + 4 * column));
                return _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8)), weights), 8);
            };
            int i = begin;
#if defined(NILT_HAVE_AVX2_DISPATCH)
            if (processorHasAvx2())
                i = mixedColumnsAvx2(columns, out, fx, fdx, begin, end, firstColumn);
#endif
            // Four pixels at a time, their places and weights worked out in
            // one vector and their bytes packed at once.
            const __m128i stepsOfFour = _mm_setr_epi32(0, fdx, 2 * fdx, 3 * fdx);
            for (; i + 4 <= end; i += 4) {
                const __m128i at = _mm_add_epi32(_mm_set1_epi32(fx + i * fdx), stepsOfFour);
                const __m128i distx = _mm_srli_epi32(_mm_and_si128(at, _mm_set1_epi32(0x0000ffff)), 8);
                const __m128i weights =
                    _mm_or_si128(_mm_slli_epi32(distx, 16), _mm_sub_epi32(_mm_set1_epi32(256), distx));
                std::int32_t column[4];
                columnsFrom(fx + i * fdx, fdx, firstColumn, column);
                const __m128i first = _mm_packs_epi32(mixedFrom(column[0], _mm_shuffle_epi32(weights, 0x00)),
                                                      mixedFrom(column[1], _mm_shuffle_epi32(weights, 0x55)));
                const __m128i second = _mm_packs_epi32(mixedFrom(column[2], _mm_shuffle_epi32(weights, 0xAA)),
                                                       mixedFrom(column[3], _mm_shuffle_epi32(weights, 0xFF)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(first, second));
            }
            for (; i < end; ++i) {
                const int at = fx + i * fdx;
                const int distx = (at & 0x0000ffff) >> 8;
                const __m128i mixed = _mm_packs_epi32(
                    mixedFrom((at >> 16) - firstColumn, _mm_set1_epi32((distx << 16) | (256 - distx))), zero);
                out[i] = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, mixed)));
            }
            layTurnRun(source, bounds, out + end, fx + end * fdx, fy, fdx, fdy, length - end);
            return;
        }
    }
#endif
    const int firstX = bounds.left;
    const int firstY = bounds.top;
    const int lastX = bounds.right;
    const int lastY = bounds.bottom;
    const uchar* bits = source.bits;
    const qsizetype stride = source.stride;
    for (int i = 0; i < length; ++i) {
        const int x = fx >> 16;
        const int y = fy >> 16;
        const auto distx = std::uint32_t((fx & 0x0000ffff) >> 8);
        const auto disty = std::uint32_t((fy & 0x0000ffff) >> 8);
        if (unsigned(x - firstX) < unsigned(lastX - firstX) && unsigned(y - firstY) < unsigned(lastY - firstY)) {
            // Inside, where neither neighbour is held to an edge.
            const auto* row1 = reinterpret_cast<const std::uint32_t*>(bits + stride * y) + x;
            const auto* row2 = reinterpret_cast<const std::uint32_t*>(bits + stride * (y + 1)) + x;
            std::uint64_t upper = 0;
            std::uint64_t lower = 0;
            std::memcpy(&upper, row1, sizeof upper);
            std::memcpy(&lower, row2, sizeof lower);
            // Four equal pixels mix to themselves whatever the weights:
            // p × (256 − d) + p × d is p × 256 at each step.
            if (upper == lower && std::uint32_t(upper) == std::uint32_t(upper >> 32)) {
                out[i] = row1[0];
                fx += fdx;
                fy += fdy;
                continue;
            }
#if defined(__SSE2__)
            out[i] = mixedPair(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row2)), distx, disty);
#else
            out[i] = mixedPixel(row1[0], row1[1], row2[0], row2[1], distx, disty);
#endif
        } else {
            int x1 = 0;
            int x2 = 0;
            int y1 = 0;
            int y2 = 0;
            heldPair(x, firstX, lastX, x1, x2);
            heldPair(y, firstY, lastY, y1, y2);
            const auto* row1 = reinterpret_cast<const std::uint32_t*>(bits + stride * y1);
            const auto* row2 = reinterpret_cast<const std::uint32_t*>(bits + stride * y2);
            out[i] = mixedPixel(row1[x1], row1[x2], row2[x1], row2[x2], distx, disty);
        }
        fx += fdx;
        fy += fdy;
    }
}

// Lays `length` pixels of a run sampled without smoothing: each the source
// pixel its 16.16 position falls in, held to the source's edge.
void layNearestRun(const SourcePixels& source, const SampledBounds& bounds, std::uint32_t* out, int fx, int fy, int fdx,
                   int fdy, int length)
{
    const uchar* bits = source.bits;
    const qsizetype stride = source.stride;
    for (int i = 0; i < length; ++i) {
        const int x = std::clamp(fx >> 16, bounds.left, bounds.right);
        const int y = std::clamp(fy >> 16, bounds.top, bounds.bottom);
        out[i] = reinterpret_cast<const std::uint32_t*>(bits + stride * y)[x];
        fx += fdx;
        fy += fdy;
    }
}

} // namespace nilt::turnruns
