#include "paint/engine/ImageEditorBrushCoverageGrid.h"
#include "paint/engine/ImageEditorBrushStampRasterizer.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "platform/ImageLimits.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <iterator>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_AVX2_DISPATCH 1
#endif

namespace nilt::ImageEditorBrushStrokeKernel {
namespace {

#if defined(NILT_HAVE_AVX2_DISPATCH)
#define NILT_AVX2 __attribute__((target("avx2")))

// A soft round dab's constants, each in all four lanes.
struct SoftRoundLanes {
    __m256d centerX, outer2, full2, radius, outerEdge, hardRadius, rimWidth, flow, limit;
    bool softEdge;
};

// The rim's coverage of four pixels at `distance` from the centre, with the
// same operations in the same order as layDab's loop.
NILT_AVX2 __attribute__((always_inline)) inline __m256d softRoundRimAlpha(__m256d distance, const SoftRoundLanes& p)
{
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d zero = _mm256_setzero_pd();
    // clampUpperFirst(v, 0, 1): v < 1 ? v : 1, then that > 0 ? it : 0.
    __m256d a = _mm256_max_pd(_mm256_min_pd(_mm256_sub_pd(p.outerEdge, distance), one), zero);
    if (p.softEdge) {
        const __m256d t =
            _mm256_max_pd(_mm256_min_pd(_mm256_div_pd(_mm256_sub_pd(p.radius, distance), p.rimWidth), one), zero);
        const __m256d smooth =
            _mm256_mul_pd(_mm256_mul_pd(t, t), _mm256_sub_pd(_mm256_set1_pd(3.0), _mm256_add_pd(t, t)));
        const __m256d softens =
            _mm256_and_pd(_mm256_cmp_pd(a, zero, _CMP_GT_OQ), _mm256_cmp_pd(distance, p.hardRadius, _CMP_GT_OQ));
        // std::min(a, smooth) is smooth < a ? smooth : a.
        a = _mm256_blendv_pd(a, _mm256_min_pd(smooth, a), softens);
    }
    return a;
}

// The lanes of the group from column x that lie in [first, last].
NILT_AVX2 __attribute__((always_inline)) inline __m256i lanesWithin(int x, int first, int last)
{
    const __m256i index = _mm256_setr_epi64x(0, 1, 2, 3);
    return _mm256_andnot_si256(_mm256_cmpgt_epi64(_mm256_set1_epi64x(first - x), index),
                               _mm256_cmpgt_epi64(_mm256_set1_epi64x(last - x + 1), index));
}

// Four pixels of one tile row of a wide soft round dab's rim, from column
// x, the lanes of `lanes` (all ones or zero in each) taking part, with the
// same operations on the same doubles in the same order as layDab's own
// loop (no fused multiply-add: the target leaves it out), so the coverage
// is the same to the bit. Every group takes the roots, with no branch on
// its lanes: the caller gives it only the fours not wholly in the row's
// full core. The four doubles from x lie in the tile's block even past its
// row (the block runs on into the spans), and lanes that do not take part
// are written back as they were. Inlined into its caller, so no vector
// crosses a call.
NILT_AVX2 __attribute__((always_inline)) inline void laySoftRoundRimGroup(double* row, int x, __m256i lanes,
                                                                          __m256d dy2, const SoftRoundLanes& p)
{
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d columns = _mm256_add_pd(_mm256_set1_pd(double(x)), _mm256_setr_pd(0, 1, 2, 3));
    const __m256d dx = _mm256_sub_pd(_mm256_add_pd(columns, half), p.centerX);
    const __m256d d2 = _mm256_add_pd(_mm256_mul_pd(dx, dx), dy2);
    const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(d2, p.outer2, _CMP_LT_OQ), _mm256_castsi256_pd(lanes));
    const __m256d full = _mm256_cmp_pd(d2, p.full2, _CMP_LE_OQ);
    const __m256d rimAlpha = softRoundRimAlpha(_mm256_sqrt_pd(d2), p);
    const __m256d a = _mm256_blendv_pd(rimAlpha, one, full);
    const __m256d reached = _mm256_or_pd(full, _mm256_cmp_pd(rimAlpha, zero, _CMP_GT_OQ));
    const __m256d lays = _mm256_and_pd(inside, reached);
    const __m256d old = _mm256_loadu_pd(row + x);
    const __m256d increment = _mm256_mul_pd(a, p.flow);
    __m256d updated = _mm256_add_pd(old, _mm256_mul_pd(_mm256_sub_pd(one, old), increment));
    updated = _mm256_min_pd(p.limit, updated); // std::min(updated, limit)
    updated = _mm256_max_pd(updated, old); // std::max(old, updated)
    _mm256_storeu_pd(row + x, _mm256_blendv_pd(old, updated, lays));
}

// Four pixels all in the full core, where the tip is 1 and the increment
// the flow itself: layDab's update with no test of its own.
NILT_AVX2 __attribute__((always_inline)) inline void layCoreFour(double* at, const SoftRoundLanes& p)
{
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d old = _mm256_loadu_pd(at);
    __m256d updated = _mm256_add_pd(old, _mm256_mul_pd(_mm256_sub_pd(one, old), p.flow));
    updated = _mm256_min_pd(p.limit, updated); // std::min(updated, limit)
    _mm256_storeu_pd(at, _mm256_max_pd(updated, old)); // std::max(old, updated)
}

// The pixels of a small soft round dab's rim (within its reach, outside its
// full core) wait here, their squared distances and their places packed into
// fours, so the square roots and divisions run only on them and on four of
// them at a time: in a small dab nearly every group of four columns holds a
// rim pixel or two, and the roots' latency is most of a group's cost. A dab
// lays each of its pixels once, so laying its rim after its core gives the
// same values.
struct RimQueue {
    static constexpr int capacity = 256;
    // Each group stores four lanes at the count, so four more than the capacity.
    alignas(32) double squares[capacity + 4];
    alignas(32) std::intptr_t places[capacity + 4];
    // Where the lanes that pad a dab's last four write.
    double spare = 0;
};

// For each set of lanes (a four-bit mask), the 32-bit lanes that move those
// doubles to the front, in order.
struct PackOrder {
    alignas(32) std::int32_t lanes[16][8];
};
constexpr PackOrder packOrder = [] {
    PackOrder order{};
    for (int mask = 0; mask < 16; ++mask) {
        int next = 0;
        for (int lane = 0; lane < 4; ++lane) {
            if (mask & (1 << lane)) {
                order.lanes[mask][next++] = 2 * lane;
                order.lanes[mask][next++] = 2 * lane + 1;
            }
        }
    }
    return order;
}();

// Four pixels of one tile row, from column x, the lanes of `lanes` (all ones
// or zero in each) taking part: those in the full core are laid, those in
// the rim queued. The operations are layDab's own on the same doubles in the
// same order (no fused multiply-add: the target leaves it out), so the
// coverage is the same to the bit. The four doubles from x lie in the tile's
// block even past its row (the block runs on into the spans), and lanes that
// do not take part are written back as they were. Inlined into its caller,
// so no vector crosses a call.
NILT_AVX2 __attribute__((always_inline)) inline void
laySoftRoundCore(double* row, int x, __m256i lanes, __m256d dy2, const SoftRoundLanes& p, RimQueue& rim, int& queued)
{
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d columns = _mm256_add_pd(_mm256_set1_pd(double(x)), _mm256_setr_pd(0, 1, 2, 3));
    const __m256d dx = _mm256_sub_pd(_mm256_add_pd(columns, half), p.centerX);
    const __m256d d2 = _mm256_add_pd(_mm256_mul_pd(dx, dx), dy2);
    const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(d2, p.outer2, _CMP_LT_OQ), _mm256_castsi256_pd(lanes));
    const __m256d full = _mm256_cmp_pd(d2, p.full2, _CMP_LE_OQ);
    const __m256d core = _mm256_and_pd(inside, full);

    const int edge = _mm256_movemask_pd(_mm256_andnot_pd(full, inside));
    const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(packOrder.lanes[edge]));
    _mm256_storeu_pd(rim.squares + queued, _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(d2), order)));
    const __m256i places = _mm256_add_epi64(_mm256_set1_epi64x(std::int64_t(reinterpret_cast<std::intptr_t>(row + x))),
                                            _mm256_setr_epi64x(0, 8, 16, 24));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(rim.places + queued), _mm256_permutevar8x32_epi32(places, order));
    queued += __builtin_popcount(unsigned(edge));

    // In the core the tip is 1, so the increment is the flow itself.
    const __m256d old = _mm256_loadu_pd(row + x);
    __m256d updated = _mm256_add_pd(old, _mm256_mul_pd(_mm256_sub_pd(one, old), p.flow));
    updated = _mm256_min_pd(p.limit, updated); // std::min(updated, limit)
    updated = _mm256_max_pd(updated, old); // std::max(old, updated)
    _mm256_storeu_pd(row + x, _mm256_blendv_pd(old, updated, core));
}

// Lays the `queued` rim pixels four at a time; with `all` the last few too
// (the four padded with the spare), else those are kept at the queue's
// front. The count left queued.
NILT_AVX2 int laySoftRoundRim(RimQueue& rim, int queued, const SoftRoundLanes& p, bool all)
{
    int n = queued;
    if (all) {
        for (; n % 4; ++n) {
            rim.squares[n] = 0;
            rim.places[n] = reinterpret_cast<std::intptr_t>(&rim.spare);
        }
    }
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d zero = _mm256_setzero_pd();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d d2 = _mm256_load_pd(rim.squares + i);
        const __m256d a = softRoundRimAlpha(_mm256_sqrt_pd(d2), p);
        const __m256d lays = _mm256_cmp_pd(a, zero, _CMP_GT_OQ);
        auto* p0 = reinterpret_cast<double*>(rim.places[i]);
        auto* p1 = reinterpret_cast<double*>(rim.places[i + 1]);
        auto* p2 = reinterpret_cast<double*>(rim.places[i + 2]);
        auto* p3 = reinterpret_cast<double*>(rim.places[i + 3]);
        const __m256d old = _mm256_setr_pd(*p0, *p1, *p2, *p3);
        const __m256d increment = _mm256_mul_pd(a, p.flow);
        __m256d updated = _mm256_add_pd(old, _mm256_mul_pd(_mm256_sub_pd(one, old), increment));
        updated = _mm256_min_pd(p.limit, updated);
        updated = _mm256_max_pd(updated, old);
        const __m256d out = _mm256_blendv_pd(old, updated, lays);
        const __m128d low = _mm256_castpd256_pd128(out);
        const __m128d high = _mm256_extractf128_pd(out, 1);
        _mm_storel_pd(p0, low);
        _mm_storeh_pd(p1, low);
        _mm_storel_pd(p2, high);
        _mm_storeh_pd(p3, high);
    }
    const int rest = n - i;
    for (int k = 0; k < rest; ++k) {
        rim.squares[k] = rim.squares[i + k];
        rim.places[k] = rim.places[i + k];
    }
    return rest;
}

// The most rows a small dab's box has: one reaching 8 pixels spans 20 at
// most, rounded up to whole fours with room to spare.
constexpr int smallDabRows = 24;

// The rows of a small dab with a queued rim. Their chords are worked out
// first, four rows to a vector, with the wide loop's operations per lane,
// so the rows' square roots do not stand between the groups.
NILT_AVX2 void laySmallSoftRoundDab(ImageEditorBrushCoverageGrid& grid, const QRect& box, double cy, double outer2,
                                    double chordMargin, const SoftRoundLanes& lanes)
{
    using Grid = ImageEditorBrushCoverageGrid;
    alignas(32) std::int32_t firsts[smallDabRows];
    alignas(32) std::int32_t lasts[smallDabRows];
    alignas(32) double squares[smallDabRows];
    const int rows = box.height();
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d centerLeft = _mm256_sub_pd(lanes.centerX, half); // cx − 0.5
    const __m256d left = _mm256_set1_pd(double(box.left()));
    const __m256d right = _mm256_set1_pd(double(box.right()));
    for (int k = 0; k < rows; k += 4) {
        const __m256d ys = _mm256_add_pd(_mm256_set1_pd(double(box.top() + k)), _mm256_setr_pd(0, 1, 2, 3));
        const __m256d dy = _mm256_sub_pd(_mm256_add_pd(ys, half), _mm256_set1_pd(cy));
        const __m256d dy2 = _mm256_mul_pd(dy, dy);
        const __m256d remaining = _mm256_sub_pd(_mm256_set1_pd(outer2), dy2);
        const __m256d reached = _mm256_cmp_pd(remaining, _mm256_setzero_pd(), _CMP_GE_OQ);
        const __m256d chord = _mm256_add_pd(_mm256_sqrt_pd(remaining), _mm256_set1_pd(chordMargin));
        // std::max(ceil, left) and std::min(floor, right): the same values,
        // none being a NaN where the row is reached.
        const __m256d first = _mm256_max_pd(
            _mm256_round_pd(_mm256_sub_pd(centerLeft, chord), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC), left);
        const __m256d last = _mm256_min_pd(
            _mm256_round_pd(_mm256_add_pd(centerLeft, chord), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC), right);
        // A row out of reach gets an empty chord.
        const __m256d from = _mm256_blendv_pd(left, first, reached);
        const __m256d to = _mm256_blendv_pd(_mm256_sub_pd(left, _mm256_set1_pd(1.0)), last, reached);
        _mm_store_si128(reinterpret_cast<__m128i*>(firsts + k), _mm256_cvttpd_epi32(from));
        _mm_store_si128(reinterpret_cast<__m128i*>(lasts + k), _mm256_cvttpd_epi32(to));
        _mm256_store_pd(squares + k, dy2);
    }
    RimQueue rim;
    // Kept out of the queue, so it stays in a register.
    int queued = 0;
    for (int k = 0; k < rows; ++k) {
        const int first = firsts[k];
        const int last = lasts[k];
        if (first > last)
            continue;
        const int y = box.top() + k;
        const int tileY = y >> Grid::tileShift;
        const int rowInTile = (y & Grid::tileMask) * Grid::tileSize;
        const __m256d dy2 = _mm256_set1_pd(squares[k]);
        for (int tileX = first >> Grid::tileShift; tileX <= last >> Grid::tileShift; ++tileX) {
            const int from = std::max(first, tileX << Grid::tileShift);
            const int to = std::min(last, (tileX << Grid::tileShift) + Grid::tileMask);
            if (queued > RimQueue::capacity - Grid::tileSize)
                queued = laySoftRoundRim(rim, queued, lanes, false);
            double* tile = grid.tile(tileX, tileY);
            double* row = tile + rowInTile - (tileX << Grid::tileShift);
            Grid::widenRow(tile, y & Grid::tileMask, from - (tileX << Grid::tileShift),
                           to - (tileX << Grid::tileShift));
            for (int x = from; x <= to; x += 4)
                laySoftRoundCore(row, x, lanesWithin(x, from, to), dy2, lanes, rim, queued);
        }
    }
    laySoftRoundRim(rim, queued, lanes, true);
}

// One row of a wide soft round dab: its chord [first, last] and its full
// core's estimate [coreFirst, coreLast] within it, dy2 its squared
// distance from the centre.
NILT_AVX2 void laySoftRoundRow(ImageEditorBrushCoverageGrid& grid, int y, int first, int last, int coreFirst,
                               int coreLast, double dy2, const SoftRoundLanes& lanes)
{
    using Grid = ImageEditorBrushCoverageGrid;
    if (first > last)
        return;
    // The row's full core: the columns whose squared distance, worked out
    // as the groups work it out, is within the full radius's. That distance
    // falls and then rises along the row (each rounding keeps the order), so
    // the columns within it are one run, and its two ends lying within puts
    // every column between them within: the estimate from the chord is
    // narrowed until they do. A core narrower than the true one only sends
    // more columns through the rim's tests, which lay the core as it is.
    const double cx = _mm256_cvtsd_f64(lanes.centerX);
    const double full2 = _mm256_cvtsd_f64(lanes.full2);
    const auto inCore = [&](int x) {
        const double dx = (double(x) + 0.5) - cx;
        return dx * dx + dy2 <= full2;
    };
    while (coreFirst <= coreLast && !inCore(coreFirst))
        ++coreFirst;
    while (coreFirst <= coreLast && !inCore(coreLast))
        --coreLast;
    const int tileY = y >> Grid::tileShift;
    const int rowInTile = (y & Grid::tileMask) * Grid::tileSize;
    const __m256d dy2Lanes = _mm256_set1_pd(dy2);
    for (int tileX = first >> Grid::tileShift; tileX <= last >> Grid::tileShift; ++tileX) {
        const int from = std::max(first, tileX << Grid::tileShift);
        const int to = std::min(last, (tileX << Grid::tileShift) + Grid::tileMask);
        double* tile = grid.tile(tileX, tileY);
        double* row = tile + rowInTile - (tileX << Grid::tileShift);
        Grid::widenRow(tile, y & Grid::tileMask, from - (tileX << Grid::tileShift), to - (tileX << Grid::tileShift));
        // Fours from `from`, as they come: those wholly in the core
        // skip the rim's tests. No four overlaps another, so none waits
        // on the store before it.
        const int coreFrom = std::max(from, coreFirst);
        const int coreTo = std::min(to, coreLast);
        const int coreStart = coreFrom <= coreTo ? from + ((coreFrom - from + 3) & ~3) : to + 1;
        int x = from;
        for (; x < coreStart && x <= to; x += 4)
            laySoftRoundRimGroup(row, x, lanesWithin(x, from, to), dy2Lanes, lanes);
        for (; x + 3 <= coreTo; x += 4)
            layCoreFour(row + x, lanes);
        for (; x <= to; x += 4)
            laySoftRoundRimGroup(row, x, lanesWithin(x, from, to), dy2Lanes, lanes);
    }
}

// layDab for a soft round dab (neither aliased nor grained, the common
// brush), on processors with AVX2 (chosen at run time; the build targets
// baseline x86-64). The row set-up is layDab's, four rows at a time, with
// a tighter reach that leaves out only pixels layDab's own tests would leave
// alone.
NILT_AVX2 void laySoftRoundDab(ImageEditorBrushCoverageGrid& grid, const Dab& d, const QRect& box)
{
    const double cx = d.centerX;
    const double cy = d.centerY;
    const double r = d.radius;
    const double h = d.hardRadius;
    const bool softEdge = h < r;
    const double outer = r + 0.5;
    const double fullRadius = softEdge ? std::min(h, r - 0.5) : r - 0.5;
    const double full2 = fullRadius >= 0 ? fullRadius * fullRadius : -1.0;
    double outer2 = outer * outer;
    if (softEdge) {
        // A soft rim's smoothstep is 0 from the radius on, so a pixel there
        // that is not in the full core gets nothing: the reach shrinks to the
        // least square whose root is the radius or more (r² rounded, or the
        // double after it). Every square at or above it has a root of at
        // least r, the root being correctly rounded and monotonic.
        double edge2 = r * r;
        while (std::sqrt(edge2) < r)
            edge2 = std::nextafter(edge2, outer2);
        if (full2 < edge2)
            outer2 = std::min(outer2, edge2);
    }
    const SoftRoundLanes lanes{_mm256_set1_pd(cx),
                               _mm256_set1_pd(outer2),
                               _mm256_set1_pd(full2),
                               _mm256_set1_pd(r),
                               _mm256_set1_pd(r + 0.5),
                               _mm256_set1_pd(h),
                               _mm256_set1_pd(r - h),
                               _mm256_set1_pd(d.flow),
                               _mm256_set1_pd(d.opacityLimit),
                               softEdge};
    // A column is left out of a row only when it lies a 64th of a pixel or
    // more beyond the chord, where its squared distance exceeds the reach by
    // far more than the rounding of any of these sums.
    constexpr double chordMargin = 1.0 / 64;
    // A wide dab's groups are mostly all core or all rim, and there packing
    // the rim costs more than it saves.
    constexpr double widestQueued = 8 * 8;
    if (outer2 <= widestQueued && box.height() <= smallDabRows) {
        laySmallSoftRoundDab(grid, box, cy, outer2, chordMargin, lanes);
        return;
    }
    // The rows' chords and cores are worked out a block of rows ahead, four
    // rows to a vector with the scalar loop's operations per lane, so the
    // rows' square roots do not stand between their groups.
    constexpr int blockRows = 32;
    alignas(32) std::int32_t firsts[blockRows];
    alignas(32) std::int32_t lasts[blockRows];
    alignas(32) std::int32_t coreFirsts[blockRows];
    alignas(32) std::int32_t coreLasts[blockRows];
    alignas(32) double squares[blockRows];
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d centerLeft = _mm256_sub_pd(lanes.centerX, half); // cx − 0.5
    const __m256d left = _mm256_set1_pd(double(box.left()));
    const __m256d right = _mm256_set1_pd(double(box.right()));
    const __m256d beforeLeft = _mm256_sub_pd(left, _mm256_set1_pd(1.0));
    for (int blockTop = box.top(); blockTop <= box.bottom(); blockTop += blockRows) {
        const int rows = std::min(blockRows, box.bottom() - blockTop + 1);
        for (int k = 0; k < rows; k += 4) {
            const __m256d ys = _mm256_add_pd(_mm256_set1_pd(double(blockTop + k)), _mm256_setr_pd(0, 1, 2, 3));
            const __m256d dy = _mm256_sub_pd(_mm256_add_pd(ys, half), _mm256_set1_pd(cy));
            const __m256d dy2 = _mm256_mul_pd(dy, dy);
            const __m256d remaining = _mm256_sub_pd(lanes.outer2, dy2);
            const __m256d reached = _mm256_cmp_pd(remaining, zero, _CMP_GE_OQ);
            const __m256d chord = _mm256_add_pd(_mm256_sqrt_pd(remaining), _mm256_set1_pd(chordMargin));
            // std::max(ceil, left) and std::min(floor, right): the same
            // values, none being a NaN where the row is reached.
            __m256d first = _mm256_max_pd(
                _mm256_round_pd(_mm256_sub_pd(centerLeft, chord), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC), left);
            __m256d last = _mm256_min_pd(
                _mm256_round_pd(_mm256_add_pd(centerLeft, chord), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC), right);
            // A row out of reach gets an empty chord.
            first = _mm256_blendv_pd(left, first, reached);
            last = _mm256_blendv_pd(beforeLeft, last, reached);
            const __m256d coreRemaining = _mm256_sub_pd(lanes.full2, dy2);
            const __m256d coreReached = _mm256_cmp_pd(coreRemaining, zero, _CMP_GE_OQ);
            const __m256d coreHalf = _mm256_sqrt_pd(coreRemaining);
            __m256d coreFirst = _mm256_max_pd(
                _mm256_round_pd(_mm256_sub_pd(centerLeft, coreHalf), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC), first);
            __m256d coreLast = _mm256_min_pd(
                _mm256_round_pd(_mm256_add_pd(centerLeft, coreHalf), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC), last);
            // A row with no core gets an empty one.
            coreFirst = _mm256_blendv_pd(first, coreFirst, coreReached);
            coreLast = _mm256_blendv_pd(_mm256_sub_pd(first, _mm256_set1_pd(1.0)), coreLast, coreReached);
            _mm_store_si128(reinterpret_cast<__m128i*>(firsts + k), _mm256_cvttpd_epi32(first));
            _mm_store_si128(reinterpret_cast<__m128i*>(lasts + k), _mm256_cvttpd_epi32(last));
            _mm_store_si128(reinterpret_cast<__m128i*>(coreFirsts + k), _mm256_cvttpd_epi32(coreFirst));
            _mm_store_si128(reinterpret_cast<__m128i*>(coreLasts + k), _mm256_cvttpd_epi32(coreLast));
            _mm256_store_pd(squares + k, dy2);
        }
        for (int k = 0; k < rows; ++k)
            laySoftRoundRow(grid, blockTop + k, firsts[k], lasts[k], coreFirsts[k], coreLasts[k], squares[k], lanes);
    }
}

#endif

std::atomic<bool> avx2Allowed{true};

// Lays one dab over the pixels of `box`. The variants are fixed per dab so
// that the per-pixel loop holds no branch on the edge style, the tip shape
// or the grain.
template <bool Aliased, bool Round, bool Noise>
void layDab(ImageEditorBrushCoverageGrid& grid, const Dab& d, const QRect& box)
{
    using Grid = ImageEditorBrushCoverageGrid;
    const double cx = d.centerX;
    const double cy = d.centerY;
    const double r = d.radius;
    const double h = d.hardRadius;
    const bool softEdge = h < r;
    // Beyond `outer` a pixel gets nothing; within `full` it gets all of the
    // tip, so neither needs the square root.
    const double outer = Aliased ? r : r + 0.5;
    const double outer2 = outer * outer;
    const double fullRadius = Aliased ? r : (softEdge ? std::min(h, r - 0.5) : r - 0.5);
    const double full2 = fullRadius >= 0 ? fullRadius * fullRadius : -1.0;
    const double rimWidth = r - h;
    const double flow = d.flow;
    const double limit = d.opacityLimit;
    const double inverseRoundness = 1 / d.roundness;

    for (int y = box.top(); y <= box.bottom(); ++y) {
        const double dy = y + 0.5 - cy;
        const double dy2 = dy * dy;
        const double dySin = dy * d.sine;
        const double dyCos = dy * d.cosine;
        int first = box.left();
        int last = box.right();
        if constexpr (Round) {
            // Only the chord of the outer circle through this row can be reached.
            const double remaining = outer2 - dy2;
            if (remaining < 0)
                continue;
            const double half = std::sqrt(remaining);
            first = int(std::max(std::floor(cx - 0.5 - half), double(first)));
            last = int(std::min(std::ceil(cx - 0.5 + half), double(last)));
        }
        const int tileY = y >> Grid::tileShift;
        const int rowInTile = (y & Grid::tileMask) * Grid::tileSize;
        for (int tileX = first >> Grid::tileShift; tileX <= last >> Grid::tileShift; ++tileX) {
            double* tile = grid.tile(tileX, tileY);
            double* row = tile + rowInTile - (tileX << Grid::tileShift);
            const int from = std::max(first, tileX << Grid::tileShift);
            const int to = std::min(last, (tileX << Grid::tileShift) + Grid::tileMask);
            if (from > to)
                continue;
            Grid::widenRow(tile, y & Grid::tileMask, from - (tileX << Grid::tileShift),
                           to - (tileX << Grid::tileShift));
            for (int x = from; x <= to; ++x) {
                const double dx = x + 0.5 - cx;
                double d2;
                if constexpr (Round) {
                    d2 = dx * dx + dy2;
                } else {
                    const double u = dx * d.cosine + dySin;
                    const double v = (dyCos - dx * d.sine) * inverseRoundness;
                    d2 = u * u + v * v;
                }
                double a;
                if constexpr (Aliased) {
                    if (!(d2 <= outer2))
                        continue;
                    a = 1;
                } else {
                    if (!(d2 < outer2))
                        continue;
                    if (d2 <= full2) {
                        a = 1;
                    } else {
                        const double distance = std::sqrt(d2);
                        a = clampUpperFirst(r + 0.5 - distance, 0, 1);
                        if (a > 0 && distance > h && softEdge) {
                            const double t = clampUpperFirst((r - distance) / rimWidth, 0, 1);
                            a = std::min(a, t * t * (3 - 2 * t));
                        }
                        if (!(a > 0))
                            continue;
                    }
                }
                if constexpr (Noise)
                    a *= noiseFactor(d.dynamicIndex, x, y);
                const double increment = a * flow;
                const double old = row[x];
                double updated = old + (1 - old) * increment;
                updated = std::min(updated, limit);
                row[x] = std::max(old, updated);
            }
        }
    }
}

using LayDab = void (*)(ImageEditorBrushCoverageGrid&, const Dab&, const QRect&);

LayDab layDabFor(bool aliased, bool round, bool noise)
{
#if defined(NILT_HAVE_AVX2_DISPATCH)
    if (!aliased && round && !noise && takesAvx2Paths())
        return laySoftRoundDab;
#endif
    static constexpr LayDab table[8] = {
        layDab<false, false, false>, layDab<false, false, true>, layDab<false, true, false>, layDab<false, true, true>,
        layDab<true, false, false>,  layDab<true, false, true>,  layDab<true, true, false>,  layDab<true, true, true>,
    };
    return table[(aliased ? 4 : 0) + (round ? 2 : 0) + (noise ? 1 : 0)];
}

} // namespace

namespace {

// Lays stamps into a grid one after another, each keyed by its place among
// the usable ones, and gives the grid the union of their boxes at the end.
class DabLaying {
public:
    DabLaying(ImageEditorBrushCoverageGrid& grid, const ImageEditorBrushStrokeSettings& clampedSettings)
        : grid_(grid),
          s_(clampedSettings),
          exponent_(pressureExponentFor(s_.pressureSensitivity)),
          aliased_(s_.edgeStyle == ImageEditorBrushEdgeStyle::aliased),
          far_(double(std::max(grid.width(), grid.height())) * 1'000'000)
    {}

    bool isUsable(const ImageEditorBrushStrokeSample& sample) const
    {
        const double x = sample.point.x();
        const double y = sample.point.y();
        return std::isfinite(x) && std::isfinite(y) && std::abs(x) <= far_ && std::abs(y) <= far_;
    }

    void lay(const ImageEditorBrushRenderedStamp& stamp)
    {
        const Dab d = dab(stamp, s_, exponent_);
        // The box is found in doubles and clipped before any conversion, so a
        // far or huge dab never reaches an integer it does not fit.
        const double left = std::max(std::floor(d.centerX - d.radius - 1), 0.0);
        const double right = std::min(std::ceil(d.centerX + d.radius + 1), double(grid_.width() - 1));
        const double top = std::max(std::floor(d.centerY - d.radius - 1), 0.0);
        const double bottom = std::min(std::ceil(d.centerY + d.radius + 1), double(grid_.height() - 1));
        if (!(left <= right) || !(top <= bottom))
            return;
        const QRect box{QPoint(int(left), int(top)), QPoint(int(right), int(bottom))};
        dirtyLeft_ = std::min(dirtyLeft_, box.left());
        dirtyTop_ = std::min(dirtyTop_, box.top());
        dirtyRight_ = std::max(dirtyRight_, box.right());
        dirtyBottom_ = std::max(dirtyBottom_, box.bottom());
        layDabFor(aliased_, d.roundness >= 0.9999, s_.noiseEnabled)(grid_, d, box);
    }

    // A stamp that is its sample: its direction steers nothing. Unusable
    // samples take no index.
    void layPlain(const ImageEditorBrushStrokeSample& sample)
    {
        if (isUsable(sample))
            lay({sample, plainIndex_++, QPointF(1, 0)});
    }

    // The boxes laid since the last flush, given to the grid.
    void flush()
    {
        if (dirtyRight_ >= 0)
            grid_.addDirtyRect(QRect(QPoint(dirtyLeft_, dirtyTop_), QPoint(dirtyRight_, dirtyBottom_)));
        dirtyLeft_ = grid_.width();
        dirtyTop_ = grid_.height();
        dirtyRight_ = dirtyBottom_ = -1;
    }

    std::int64_t plainIndex() const { return plainIndex_; }

private:
    ImageEditorBrushCoverageGrid& grid_;
    const ImageEditorBrushStrokeSettings& s_;
    double exponent_;
    bool aliased_;
    double far_;
    std::int64_t plainIndex_ = 0;
    int dirtyLeft_ = grid_.width(), dirtyTop_ = grid_.height(), dirtyRight_ = -1, dirtyBottom_ = -1;
};

bool laysPlainStamps(const ImageEditorBrushStrokeSettings& s)
{
    return s.scatter == 0 && s.scatterCount == 1 && !s.angleFollowsStrokeDirection;
}

} // namespace

void setAvx2PathsAllowed(bool allowed) { avx2Allowed.store(allowed, std::memory_order_relaxed); }

bool takesAvx2Paths()
{
#if defined(NILT_HAVE_AVX2_DISPATCH)
    static const bool available = __builtin_cpu_supports("avx2");
    return available && avx2Allowed.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

void rasterizeInto(ImageEditorBrushCoverageGrid& grid, const std::vector<ImageEditorBrushStrokeSample>& samples,
                   const ImageEditorBrushStrokeSettings& settings)
{
    if (grid.width() <= 0 || grid.height() <= 0)
        return;
    const ImageEditorBrushStrokeSettings s = settings.clamped();
    DabLaying laying(grid, s);
    if (laysPlainStamps(s)) {
        for (const ImageEditorBrushStrokeSample& sample : samples)
            laying.layPlain(sample);
    } else {
        // Almost always every sample is usable, and then they are not copied.
        std::vector<ImageEditorBrushStrokeSample> usable;
        const auto isUsable = [&](const ImageEditorBrushStrokeSample& sample) { return laying.isUsable(sample); };
        const bool allUsable = std::ranges::all_of(samples, isUsable);
        if (!allUsable)
            std::ranges::copy_if(samples, std::back_inserter(usable), isUsable);
        for (const ImageEditorBrushRenderedStamp& stamp : scatterStamps(allUsable ? samples : usable, s))
            laying.lay(stamp);
    }
    laying.flush();
    if (s.wetEdgesEnabled)
        grid.erode();
}

struct StrokeRaster::State {
    ImageEditorBrushStrokeSettings settings;
    ImageEditorBrushStrokeSettings clamped = settings.clamped();
    ImageEditorBrushCoverageGrid grid;
    DabLaying laying{grid, clamped};
    StampPlacer placer;
    bool laysAhead = laysPlainStamps(clamped);
    std::vector<ImageEditorBrushStrokeSample> samples;
    std::vector<ImageEditorBrushStrokeSample> placed;
    ImageEditorBrushTileCopies copies;

    State(int width, int height, const ImageEditorBrushStrokeSettings& given)
        : settings(given),
          grid(width, height),
          placer(QSizeF(width, height), clamped.diameter, clamped.spacing, clamped.smoothing)
    {}

    void layPlaced()
    {
        for (const ImageEditorBrushStrokeSample& stamp : placed)
            laying.layPlain(stamp);
        placed.clear();
        laying.flush();
    }
};

StrokeRaster::StrokeRaster(int width, int height, const ImageEditorBrushStrokeSettings& settings)
    : state_(std::make_unique<State>(std::max(width, 0), std::max(height, 0), settings))
{}

StrokeRaster::~StrokeRaster() = default;
StrokeRaster::StrokeRaster(StrokeRaster&&) noexcept = default;
StrokeRaster& StrokeRaster::operator=(StrokeRaster&&) noexcept = default;

void StrokeRaster::append(std::span<const ImageEditorBrushStrokeSample> samples, const QImage* under)
{
    State& state = *state_;
    state.samples.insert(state.samples.end(), samples.begin(), samples.end());
    if (!state.laysAhead || state.grid.width() == 0 || state.grid.height() == 0)
        return;
    state.placer.advance(state.samples, state.placed);
    state.layPlaced();
    if (under)
        state.copies.copyNewTiles(state.grid, *under);
}

QSize StrokeRaster::size() const { return {state_->grid.width(), state_->grid.height()}; }

const ImageEditorBrushStrokeSettings& StrokeRaster::settings() const { return state_->settings; }

std::int64_t StrokeRaster::laidDabs() const { return state_->laying.plainIndex(); }

std::int64_t StrokeRaster::copiedTiles() const { return state_->copies.copiedTiles(); }

ImageEditorBrushTileCopies& StrokeRaster::tileCopies() { return state_->copies; }

const ImageEditorBrushCoverageGrid* StrokeRaster::finish(const std::vector<ImageEditorBrushStrokeSample>& samples,
                                                         const std::vector<ImageEditorBrushStrokeSample>& extraSamples)
{
    State& state = *state_;
    if (!state.laysAhead || state.placer.hasMoved() || samples.size() < state.samples.size()
        || !std::equal(state.samples.begin(), state.samples.end(), samples.begin()))
        return nullptr;
    state.placer.finish(samples, state.placed);
    state.placed.insert(state.placed.end(), extraSamples.begin(), extraSamples.end());
    state.layPlaced();
    if (state.clamped.wetEdgesEnabled)
        state.grid.erode();
    // Laid once: a second finish would lay the stroke again.
    state.laysAhead = false;
    return &state.grid;
}

std::vector<std::uint8_t> rasterizeStamps(int width, int height,
                                          const std::vector<ImageEditorBrushStrokeSample>& samples,
                                          const ImageEditorBrushStrokeSettings& settings)
{
    if (width <= 0 || height <= 0 || samples.empty() || !ImageLimits::allows(width, height))
        return {};
    ImageEditorBrushCoverageGrid grid(width, height);
    rasterizeInto(grid, samples, settings);
    std::vector<std::uint8_t> full(std::size_t(width) * std::size_t(height));
    const QRect dirty = grid.dirtyRect();
    if (dirty.isEmpty())
        return full;
    const std::vector<std::uint8_t> part = grid.bytes(dirty);
    for (int y = 0; y < dirty.height(); ++y)
        std::copy_n(part.data() + std::size_t(y) * std::size_t(dirty.width()), dirty.width(),
                    full.data() + std::size_t(dirty.top() + y) * std::size_t(width) + std::size_t(dirty.left()));
    return full;
}

StrokeCoverage rasterizeStampsInDirtyRect(int width, int height,
                                          const std::vector<ImageEditorBrushStrokeSample>& samples,
                                          const ImageEditorBrushStrokeSettings& settings)
{
    if (width <= 0 || height <= 0 || samples.empty() || !ImageLimits::allows(width, height))
        return {};
    ImageEditorBrushCoverageGrid grid(width, height);
    rasterizeInto(grid, samples, settings);
    return {grid.dirtyRect(), grid.bytes(grid.dirtyRect())};
}

std::vector<double> erodeCoverage(const std::vector<double>& coverage, int width, int height)
{
    if (width <= 0 || height <= 0 || coverage.size() != std::size_t(width) * std::size_t(height))
        return coverage;
    std::vector<double> eroded(coverage.size());
    const auto at = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0.0;
        return clampUpperFirst(coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)], 0, 1);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const double b = clampUpperFirst(coverage[i], 0, 1);
            if (b == 0) {
                eroded[i] = coverage[i];
                continue;
            }
            double least = 1;
            for (int ny = -1; ny <= 1; ++ny)
                for (int nx = -1; nx <= 1; ++nx)
                    if (nx != 0 || ny != 0)
                        least = std::min(least, at(x + nx, y + ny));
            eroded[i] = 0.55 * std::max(b - least, 0.0) + 0.45 * b;
        }
    }
    return eroded;
}

} // namespace nilt::ImageEditorBrushStrokeKernel
