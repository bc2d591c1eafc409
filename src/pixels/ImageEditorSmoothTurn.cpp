#include "pixels/ImageEditorSmoothTurn.h"

#include "pixels/ImageEditorTurnedRows.h"
#include "platform/ConversionsOnThisThread.h"
#include "platform/LargeImageBuffer.h"
#include "platform/ParallelRows.h"
#include "platform/WorkingFormat.h"

#include <QPainterPath>
#include <QPointF>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include "platform/ProcessorFeatures.h"

#include <immintrin.h>
#define NILT_HAVE_AVX2_DISPATCH 1
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

// Qt's own test of whether a transform scales both ways alike, which picks
// how its raster engine lays a turned image's edges; exported by QtGui.
Q_GUI_EXPORT bool qt_scaleForTransform(const QTransform& transform, qreal* scale);

namespace nilt {
namespace {

// What follows walks the raster engine's own arithmetic step for step (its
// types, its order of operations, its fixed-point formats), since a pixel
// laid a hair apart is a byte apart: the rows the draw covers are found as
// ImageEditorTurnedRows finds them, the road through the engine is picked
// as the engine picks it, and each pixel samples the source at a 16.16
// position stepped along its row from the start of each run of at most
// turnRunPixels.

constexpr int turnRunPixels = 2048;
constexpr int fixedOne = 1 << 16;
constexpr int fixedHalf = 1 << 15;

std::atomic<std::int64_t> smoothTurnsMade{0};

// The device-to-source mapping the raster engine samples through.
struct TurnSampling {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

// Whether the fixed-point path holds for a run of `length` pixels from the
// pixel centre (cx, cy).
bool fitsFixedPoint(const TurnSampling& m, double cx, double cy, int length)
{
    double fx = (m.m21 * cy + m.m11 * cx + m.dx) * fixedOne;
    double fy = (m.m22 * cy + m.m12 * cx + m.dy) * fixedOne;
    double minc = std::min(fx, fy);
    double maxc = std::max(fx, fy);
    fx += std::trunc(m.m11 * fixedOne) * length;
    fy += std::trunc(m.m12 * fixedOne) * length;
    minc = std::min(minc, std::min(fx, fy));
    maxc = std::max(maxc, std::max(fx, fy));
    return minc >= std::numeric_limits<int>::min() && maxc <= std::numeric_limits<int>::max();
}

// Whether every run of every row fits, as fitsFixedPoint checks a run:
// the positions a run starts at move one way along a row and one way down
// a column (each a product and sums of doubles, which rounding keeps in
// order), and where a run ends is its start moved by its length, so over
// rows of one span the extremes lie in the first and last rows, in their
// first, last whole and last runs. Those alone are checked, the same
// answer as every run: each of a few hundred layers laid a row at a time
// spent most of its setting out on the check of every run.
bool fitsFixedPointOverRows(const TurnSampling& m, std::span<const TurnRowSpan> rows, int firstRow)
{
    const auto rowFits = [&](std::size_t i) {
        const TurnRowSpan& span = rows[i];
        const int runs = (span.right + 1 - span.left + turnRunPixels - 1) / turnRunPixels;
        if (runs <= 0)
            return true;
        const double cy = double(firstRow + int(i)) + double(0.5);
        for (const int run : {0, std::max(runs - 2, 0), runs - 1}) {
            const int x = span.left + run * turnRunPixels;
            if (!fitsFixedPoint(m, x + double(0.5), cy, std::min(turnRunPixels, span.right + 1 - x)))
                return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end].left == rows[i].left && rows[end].right == rows[i].right)
            ++end;
        if (!rowFits(i) || !rowFits(end - 1))
            return false;
        i = end;
    }
    return true;
}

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

// A source bitmap's pixels as the runs read them, taken from the image once:
// read through it for every run, each of thousands of layers laid a row at
// a time cost a far read of the image's own data at every row.
struct SourcePixels {
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;

    static SourcePixels of(const QImage& image)
    {
        return {image.constBits(), image.bytesPerLine(), image.width(), image.height()};
    }
};

// The source pixels a draw samples: its whole bitmap, or the part of it a
// draw of a source rectangle reads, each coordinate held to these.
struct SampledBounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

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

// How the raster engine lays an image drawn through a transform: the rows
// it covers and where each of their pixels reads the source.
struct TransformedDraw {
    // The device's rows from `firstRow` on.
    std::vector<TurnRowSpan> rows;
    int firstRow = 0;
    TurnSampling m;
    SampledBounds bounds;
    // Drawn without a scale, the engine copies the source's pixels at a
    // whole offset rather than sample them; none past the source's edge.
    bool untransformed = false;
    int xOffset = 0;
    int yOffset = 0;
};

// The draw over rows [firstRow, endRow) of the device (all of them by
// default).
std::optional<TransformedDraw> transformedDraw(const QImage& source, QSize deviceSize, const QTransform& world,
                                               const QRectF& target, const QRectF& sourceRect, int firstRow = 0,
                                               int endRow = -1)
{
    if (source.isNull() || source.format() != workingFormat || deviceSize.isEmpty() || !target.isValid()
        || !world.isAffine() || !sourceRect.isValid())
        return std::nullopt;
    // Only a part within the bitmap, whose sampled pixels are those the
    // engine's texture bounds hold to: its near corner truncated, its far
    // sides taken up and held to the bitmap's, as the engine aligns them.
    // A part reckoned from frames may overshoot the far sides by a rounding,
    // which the engine holds so too; a part further out the painter cuts to
    // the bitmap first, moving its target with it.
    constexpr double overshoot = 1e-9;
    if (!(sourceRect.x() >= 0 && sourceRect.y() >= 0
          && sourceRect.x() + sourceRect.width() <= source.width() + overshoot
          && sourceRect.y() + sourceRect.height() <= source.height() + overshoot))
        return std::nullopt;
    const QTransform::TransformationType type = world.type();
    // A one-pixel source the engine fills as a colour where the draw does
    // not turn.
    if (type <= QTransform::TxScale && std::floor(sourceRect.left()) == std::ceil(sourceRect.right()) - 1
        && std::floor(sourceRect.top()) == std::ceil(sourceRect.bottom()) - 1)
        return std::nullopt;
    const bool stretched = target.width() != sourceRect.width() || target.height() != sourceRect.height();
    TransformedDraw draw;
    {
        const int left = int(sourceRect.x());
        const int top = int(sourceRect.y());
        const int right = std::min(int(std::ceil(sourceRect.x() + sourceRect.width())), source.width());
        const int bottom = std::min(int(std::ceil(sourceRect.y() + sourceRect.height())), source.height());
        if (right <= left || bottom <= top)
            return std::nullopt;
        draw.bounds = {left, top, right - 1, bottom - 1};
    }
    const int width = deviceSize.width();
    const int height = deviceSize.height();
    const int first = std::clamp(firstRow, 0, height);
    const int end = endRow < 0 ? height : std::clamp(endRow, first, height);
    draw.firstRow = first;
    if (type <= QTransform::TxTranslate && !stretched) {
        // Moved only: the rounded rectangle, its pixels copied. qRound, as
        // the engine rounds.
        const QRectF moved = target.translated(world.dx(), world.dy());
        if (!(std::abs(moved.x()) < 1e9 && std::abs(moved.y()) < 1e9 && std::abs(moved.right()) < 1e9
              && std::abs(moved.bottom()) < 1e9))
            return std::nullopt;
        const int x1 = std::max(qRound(moved.x()), 0);
        const int y1 = std::max(qRound(moved.y()), 0);
        const int x2 = std::min(qRound(moved.right()), width);
        const int y2 = std::min(qRound(moved.bottom()), height);
        draw.rows.resize(std::size_t(end - first));
        for (int y = std::max(y1, first); y < std::min(y2, end) && x2 > x1; ++y)
            draw.rows[std::size_t(y - first)] = {x1, x2 - 1};
        draw.untransformed = true;
        draw.xOffset = -qRound(target.x() + world.dx() - sourceRect.x());
        draw.yOffset = -qRound(target.y() + world.dy() - sourceRect.y());
        return draw;
    }
    QTransform copy = world;
    copy.translate(target.x(), target.y());
    if (stretched)
        copy.scale(target.width() / sourceRect.width(), target.height() / sourceRect.height());
    copy.translate(-sourceRect.x(), -sourceRect.y());
    QTransform nudge;
    nudge.translate(1.0 / 65536, 1.0 / 65536);
    bool invertible = false;
    const QTransform inverse = (nudge * copy).inverted(&invertible);
    if (!invertible || !inverse.isAffine())
        return std::nullopt;
    draw.m = {inverse.m11(), inverse.m12(), inverse.m21(), inverse.m22(), inverse.dx(), inverse.dy()};
    const TurnSampling& m = draw.m;
    if (inverse.type() <= QTransform::TxTranslate) {
        if (!(std::abs(m.dx) < 1e9 && std::abs(m.dy) < 1e9))
            return std::nullopt;
        draw.untransformed = true;
        draw.xOffset = -qRound(-m.dx);
        draw.yOffset = -qRound(-m.dy);
    } else {
        const double f1 = m.m11 * m.m11 + m.m21 * m.m21;
        const double f2 = m.m12 * m.m12 + m.m22 * m.m22;
        if (!(f1 < 1e4 && f2 < 1e4 && f1 > (1.0 / 65536) && f2 > (1.0 / 65536) && std::abs(m.dx) < 1e4
              && std::abs(m.dy) < 1e4))
            return std::nullopt;
    }

    const bool evenlyScaled = qt_scaleForTransform(world, nullptr);
    if (evenlyScaled || type == QTransform::TxScale) {
        const QRectF rect = target.normalized();
        const QPointF a = world.map((rect.topLeft() + rect.bottomLeft()) * 0.5f);
        const QPointF b = world.map((rect.topRight() + rect.bottomRight()) * 0.5f);
        const double thickness = evenlyScaled ? rect.height() / rect.width()
                                              : std::abs((world.m22() * rect.height()) / (world.m11() * rect.width()));
        draw.rows = turnedRectangleRows(a, b, thickness, width, height, first, end);
    } else {
        QPainterPath outline;
        outline.addRect(target);
        // Far out, the engine clips the outline its own way first.
        if (!(world.mapRect(outline.controlPointRect()).toRect() & QRect(-(1 << 22), -(1 << 22), 1 << 23, 1 << 23))
                 .contains(world.mapRect(outline.controlPointRect()).toRect()))
            return std::nullopt;
        std::optional<std::vector<TurnRowSpan>> rows = turnedOutlineRows(world.map(outline), width, height);
        if (!rows)
            return std::nullopt;
        draw.rows.assign(rows->begin() + first, rows->begin() + end);
    }
    if (!draw.untransformed && !fitsFixedPointOverRows(m, draw.rows, first))
        return std::nullopt;
    return draw;
}

// Lays device row `y`'s pixels [from, to] of `draw` (within the row's
// span) into `out`, from pixel `from` on, in pieces that start and end
// where the row's runs do: a pixel's sample depends on where its run began.
void layDrawRow(const TransformedDraw& draw, const SourcePixels& source, bool smooth, int y, TurnRowSpan span, int from,
                int to, std::uint32_t* out)
{
    const TurnSampling& m = draw.m;
    const int fdx = int(m.m11 * fixedOne);
    const int fdy = int(m.m12 * fixedOne);
    const auto layPiece = [&](int runLeft, int x, int pieceEnd) {
        std::uint32_t* const at = out + (x - from);
        const int length = pieceEnd - x + 1;
        if (draw.untransformed) {
            const int sy = y + draw.yOffset;
            if (sy < 0 || sy >= source.height)
                return;
            const auto* in = reinterpret_cast<const std::uint32_t*>(source.bits + source.stride * sy);
            const int first = std::max(x, -draw.xOffset);
            const int last = std::min(pieceEnd, source.width - 1 - draw.xOffset);
            if (last >= first)
                std::copy(in + first + draw.xOffset, in + last + 1 + draw.xOffset, at + (first - x));
            return;
        }
        const int steps = x - runLeft;
        const double cx = runLeft + double(0.5);
        const double cy = y + double(0.5);
        const int fx = int((m.m21 * cy + m.m11 * cx + m.dx) * fixedOne);
        const int fy = int((m.m22 * cy + m.m12 * cx + m.dy) * fixedOne);
        if (smooth)
            layTurnRun(source, draw.bounds, at, fx - fixedHalf + steps * fdx, fy - fixedHalf + steps * fdy, fdx, fdy,
                       length);
        else
            layNearestRun(source, draw.bounds, at, fx + steps * fdx, fy + steps * fdy, fdx, fdy, length);
    };
    for (int x = from; x <= to;) {
        const int runLeft = span.left + (x - span.left) / turnRunPixels * turnRunPixels;
        const int pieceEnd = std::min(to, runLeft + turnRunPixels - 1);
        layPiece(runLeft, x, pieceEnd);
        x = pieceEnd + 1;
    }
}

// Lays `draw` of `source` into `device`, each covered pixel replaced, the
// others left as they are. `device` holds the pixels of the draw's device
// from `origin` on (all of them by default): each is sampled where the
// whole device's would be, and only those within it are laid.
void layTransformedDraw(const TransformedDraw& draw, const QImage& source, QImage& device, bool smooth,
                        QPoint origin = {})
{
    const int width = origin.x() + device.width();
    uchar* const bits = device.bits();
    const qsizetype stride = device.bytesPerLine();
    const int fdy = int(draw.m.m12 * fixedOne);
    const auto rowAt = [&](int y) { return reinterpret_cast<std::uint32_t*>(bits + stride * (y - origin.y())); };
    // Laid in square tiles: a turned row walks across the source's rows, a
    // page apart each, so that row by row nearly every pixel read would
    // miss the caches; a tile reads a compact patch. A pixel's sample
    // depends only on where its run began, so the order changes no byte.
    // A row that does not turn reads two source rows alone, and goes in
    // one piece: cut into tiles, a layer scaled by 1.1 paid each piece's
    // setting out four times a row.
    constexpr int tileSide = 64;
    const int tileWidth = fdy == 0 ? std::max(width, 1) : tileSide;
    const int partLeft = origin.x();
    const SourcePixels pixels = SourcePixels::of(source);
    parallelRows(device.height(), tileSide, [&](int firstRow, int endRow) {
        const int first = origin.y() + firstRow;
        const int end = origin.y() + endRow;
        for (int top = first; top < end; top += tileSide) {
            const int bottom = std::min(end, top + tileSide);
            int left = width;
            int right = -1;
            for (int y = top; y < bottom; ++y) {
                const TurnRowSpan span = draw.rows[std::size_t(y - draw.firstRow)];
                if (span.right < span.left)
                    continue;
                left = std::min(left, std::max(span.left, partLeft));
                right = std::max(right, std::min(span.right, width - 1));
            }
            for (int tileLeft = left; tileLeft <= right; tileLeft += tileWidth) {
                for (int y = top; y < bottom; ++y) {
                    const TurnRowSpan span = draw.rows[std::size_t(y - draw.firstRow)];
                    const int to = std::min({tileLeft + tileWidth - 1, span.right, width - 1});
                    const int from = std::max({tileLeft, span.left, partLeft});
                    if (from <= to)
                        layDrawRow(draw, pixels, smooth, y, span, from, to, rowAt(y) + (from - origin.x()));
                }
            }
        }
    });
}

std::optional<QImage> turnedBitmap(const QImage& source, QSize deviceSize, const QTransform& world,
                                   const QRectF& target, bool smooth)
{
    const std::optional<TransformedDraw> draw =
        transformedDraw(source, deviceSize, world, target, QRectF(0, 0, source.width(), source.height()));
    if (!draw)
        return std::nullopt;
    // Made cleared: a large one in fresh memory, zero as it comes, whose
    // pages the draw does not reach (a turn's corners, near half of it) are
    // never touched.
    QImage turned = clearedLargeImage(deviceSize, workingFormat);
    if (turned.isNull())
        return std::nullopt;
    layTransformedDraw(*draw, source, turned, smooth);
    smoothTurnsMade.fetch_add(1, std::memory_order_relaxed);
    return turned;
}

// Whether the engine would copy an exact quarter turn of the source rather
// than sample it, as it does for a draw that replaces what lies beneath.
bool isQuarterTurnCopy(const QTransform& world, const QRectF& target, const QImage& source)
{
    return world.type() == QTransform::TxRotate && world.m11() == 0 && world.m22() == 0
           && target.size() == QSizeF(source.size());
}

// The source in the working format. The engine reads a straight source
// with alpha converted pixel by pixel, as one conversion of the whole
// converts it. Others it samples its own ways (ARGB32_Premultiplied through
// a road of its own, whose weights round otherwise) or may copy or blend
// without sampling (those without alpha), so they are left to it (a null
// image).
QImage workingSource(const QImage& source)
{
    switch (source.format()) {
    case QImage::Format_RGBA8888_Premultiplied:
        return source;
    case QImage::Format_ARGB32:
    case QImage::Format_RGBA8888:
        return convertedOnThisThread(source, workingFormat);
    default:
        return {};
    }
}

} // namespace

std::optional<QImage> smoothlyTurnedBitmap(const QImage& source, QSize deviceSize, const QTransform& world,
                                           const QRectF& target)
{
    return turnedBitmap(workingSource(source), deviceSize, world, target, true);
}

std::optional<QImage> turnedBitmapUnsmoothed(const QImage& source, QSize deviceSize, const QTransform& world,
                                             const QRectF& target)
{
    if (isQuarterTurnCopy(world, target, source))
        return std::nullopt;
    return turnedBitmap(workingSource(source), deviceSize, world, target, false);
}

bool drewTransformedInto(QImage& device, const QImage& source, const QTransform& world, const QRectF& target,
                         bool smooth)
{
    return drewTransformedPartInto(device, source, QRectF(0, 0, source.width(), source.height()), world, target,
                                   smooth);
}

bool drewTransformedPartInto(QImage& device, const QImage& source, const QRectF& sourceRect, const QTransform& world,
                             const QRectF& target, bool smooth)
{
    // A quarter turn of a part is left to the engine, whatever its size, as
    // it may copy that too.
    const bool quarterTurn = world.type() == QTransform::TxRotate && world.m11() == 0 && world.m22() == 0;
    if (device.isNull() || device.format() != workingFormat || isQuarterTurnCopy(world, target, source)
        || (quarterTurn && sourceRect != QRectF(source.rect())))
        return false;
    // Unsmoothed and only moved, the engine copies a part of its own
    // rounding on the calling thread, without Qt's pool: left to it.
    if (!smooth && sourceRect != QRectF(source.rect()) && world.type() <= QTransform::TxTranslate
        && target.size() == sourceRect.size())
        return false;
    const QImage working = workingSource(source);
    const std::optional<TransformedDraw> draw = transformedDraw(working, device.size(), world, target, sourceRect);
    if (!draw)
        return false;
    layTransformedDraw(*draw, working, device, smooth);
    smoothTurnsMade.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool drewTransformedIntoPartOf(QSize wholeSize, QImage& part, QPoint partOrigin, const QImage& source,
                               const QTransform& world, const QRectF& target, bool smooth)
{
    if (part.isNull() || part.format() != workingFormat || isQuarterTurnCopy(world, target, source)
        || !QRect(QPoint(0, 0), wholeSize).contains(QRect(partOrigin, part.size())))
        return false;
    const QImage working = workingSource(source);
    const std::optional<TransformedDraw> draw =
        transformedDraw(working, wholeSize, world, target, QRectF(0, 0, source.width(), source.height()));
    if (!draw)
        return false;
    layTransformedDraw(*draw, working, part, smooth, partOrigin);
    smoothTurnsMade.fetch_add(1, std::memory_order_relaxed);
    return true;
}

struct TransformedRows::Draw {
    TransformedDraw draw;
    QImage working;
    SourcePixels pixels;
    bool smooth = false;
    int width = 0;
    // Where the draw lays one span on each of the rows [sameFirst, sameEnd)
    // and none on the others, as a draw that only scales and moves does,
    // that span alone is kept, not a row's: among thousands of layers each
    // row's read of its own missed the caches.
    TurnRowSpan same;
    int sameFirst = 0;
    int sameEnd = -1;

    TurnRowSpan spanOf(int y) const
    {
        if (sameEnd >= 0)
            return y >= sameFirst && y < sameEnd ? same : TurnRowSpan{0, -1};
        const std::size_t at = std::size_t(y - draw.firstRow);
        return y >= draw.firstRow && at < draw.rows.size() ? draw.rows[at] : TurnRowSpan{0, -1};
    }

    // Keeps the one span of a draw that lays the same on every row it
    // reaches.
    void keepOneSpanWhereAllAreTheSame()
    {
        const auto laysNone = [](const TurnRowSpan& span) { return span.right < span.left; };
        const std::vector<TurnRowSpan>& rows = draw.rows;
        std::size_t first = 0;
        while (first < rows.size() && laysNone(rows[first]))
            ++first;
        std::size_t end = rows.size();
        while (end > first && laysNone(rows[end - 1]))
            --end;
        if (first == end)
            return;
        for (std::size_t at = first; at < end; ++at) {
            if (rows[at].left != rows[first].left || rows[at].right != rows[first].right)
                return;
        }
        same = rows[first];
        sameFirst = draw.firstRow + int(first);
        sameEnd = draw.firstRow + int(end);
        draw.rows = {};
    }
};

std::optional<TransformedRows> TransformedRows::of(QSize wholeSize, QRect part, const QImage& source,
                                                   const QTransform& world, const QRectF& target, bool smooth)
{
    if (isQuarterTurnCopy(world, target, source) || part.isEmpty())
        return std::nullopt;
    QImage working = workingSource(source);
    // Only the part's rows are worked out: a row for every row of the
    // device, for each of thousands of layers waiting, came to a hundred
    // megabytes.
    std::optional<TransformedDraw> draw =
        transformedDraw(working, wholeSize, world, target, QRectF(0, 0, source.width(), source.height()), part.top(),
                        part.bottom() + 1);
    // A turned draw's row walks across the source's rows, which its tiles
    // are laid to keep in the caches: it is laid whole.
    if (!draw || int(draw->m.m12 * fixedOne) != 0)
        return std::nullopt;
    const SourcePixels pixels = SourcePixels::of(working);
    auto made = std::make_shared<Draw>(Draw{std::move(*draw), std::move(working), pixels, smooth, wholeSize.width()});
    made->keepOneSpanWhereAllAreTheSame();
    TransformedRows rows;
    rows.m_draw = std::move(made);
    return rows;
}

TransformedRows TransformedRows::ofFill(std::shared_ptr<const CoveragePathFill::CoverageRows> rows, QPoint origin)
{
    TransformedRows laid;
    laid.m_fill = std::move(rows);
    laid.m_fillOrigin = origin;
    return laid;
}

std::optional<ImageRowSpans::Span> TransformedRows::reachOf(int y) const
{
    if (!m_fill)
        return std::nullopt;
    ImageRowSpans::Span reach = m_fill->reachOf(y - m_fillOrigin.y());
    for (std::int32_t* column : {&reach.first, &reach.end, &reach.opaqueFirst, &reach.opaqueEnd})
        *column += m_fillOrigin.x();
    return reach;
}

void TransformedRows::layRow(int y, int left, int right, std::uint32_t* out) const
{
    if (right <= left)
        return;
    if (m_fill) {
        m_fill->layRow(y - m_fillOrigin.y(), left - m_fillOrigin.x(), right - m_fillOrigin.x(), out);
        return;
    }
    const Draw& d = *m_draw;
    const TurnRowSpan span = d.spanOf(y);
    const int from = std::max(left, span.left);
    const int to = std::min({right - 1, span.right, d.width - 1});
    if (from > to) {
        std::fill(out, out + (right - left), 0u);
        return;
    }
    // A sampled run writes each of its pixels, so only the pixels beside it
    // are cleared: cleared as well, a scaled layer's every row was written
    // twice. A copy at a whole offset writes only what the source holds.
    if (d.draw.untransformed) {
        std::fill(out, out + (right - left), 0u);
    } else {
        std::fill(out, out + (from - left), 0u);
        std::fill(out + (to + 1 - left), out + (right - left), 0u);
    }
    layDrawRow(d.draw, d.pixels, d.smooth, y, span, from, to, out + (from - left));
    // The source rows the next row reads are asked of memory now: laid a
    // row at a time beside other layers, each layer's rows are a run of a
    // few lines the processor's own prefetching does not see coming.
    const TurnRowSpan next = d.spanOf(y + 1);
    if (next.right < next.left)
        return;
    const SampledBounds& b = d.draw.bounds;
    const auto firstRowOf = [&](int row, const TurnRowSpan& laid) {
        if (d.draw.untransformed)
            return row + d.draw.yOffset;
        const TurnSampling& m = d.draw.m;
        const double cy = double(row) + 0.5;
        const double cx = laid.left + 0.5;
        return (int((m.m22 * cy + m.m12 * cx + m.dy) * fixedOne) - (d.smooth ? fixedHalf : 0)) >> 16;
    };
    // Only the rows this one did not read: a layer scaled up reads the same
    // two rows for several rows on end, and asking again for lines already
    // at hand was nearly half of what this function spent outside the
    // sampling it calls.
    const int reads = d.draw.untransformed || !d.smooth ? 1 : 2;
    const int firstRow = firstRowOf(y + 1, next);
    const int readHere = firstRowOf(y, span);
    const qsizetype stride = d.pixels.stride;
    const uchar* const bits = d.pixels.bits;
    for (int row = firstRow; row < firstRow + reads; ++row) {
        if (row < b.top || row > b.bottom || (row >= readHere && row < readHere + reads))
            continue;
        const uchar* line = bits + stride * row + 4 * b.left;
        const uchar* const end = bits + stride * row + 4 * (b.right + 1);
        for (; line < end; line += 64)
            __builtin_prefetch(line);
    }
}

std::int64_t smoothlyTurnedBitmapsMade() { return smoothTurnsMade.load(std::memory_order_relaxed); }

} // namespace nilt
