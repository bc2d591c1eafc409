#include "paint/engine/ImageEditorBrushCoverageGrid.h"
#include "paint/engine/ImageEditorBrushStampRasterizer.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "platform/DoubleLanes.h"
#include "platform/ImageLimits.h"
#include "platform/ProcessorFeatures.h"
#include "platform/VectorRegisters.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_VECTOR_DISPATCH 1
#endif

namespace nilt::ImageEditorBrushStrokeKernel {
namespace {

#if defined(NILT_HAVE_VECTOR_DISPATCH)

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

// The most rows a small dab's box has: one reaching 8 pixels spans 20 at
// most, rounded up to whole fours with room to spare.
constexpr int smallDabRows = 24;

// How far a soft round dab reaches, as layDab's tests have it, and how its
// rows are laid four pixels at a time.
struct SoftRoundReach {
    bool softEdge;
    // The squared distances within which a pixel gets something, and all.
    double outer2;
    double full2;

    // A column is left out of a row only when it lies a 64th of a pixel or
    // more beyond the chord, where its squared distance exceeds the reach by
    // far more than the rounding of any of these sums.
    static constexpr double chordMargin = 1.0 / 64;

    // A wide dab's groups are mostly all core or all rim, and there packing
    // the rim costs more than it saves.
    bool queuesRim(const QRect& box) const
    {
        constexpr double widestQueued = 8 * 8;
        return outer2 <= widestQueued && box.height() <= smallDabRows;
    }
};

[[gnu::always_inline]] inline SoftRoundReach softRoundReach(const Dab& d)
{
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
    return {softEdge, outer2, full2};
}

// The soft round dab on processors with AVX2, chosen at run time (the
// build targets baseline x86-64): four doubles to a register. Every
// function here takes the target (clang has a pragma of its own for it).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {

using namespace DoubleLanes::avx2;

[[gnu::always_inline]] inline Four countingFrom(double v)
{
    return _mm256_add_pd(_mm256_set1_pd(v), _mm256_setr_pd(0, 1, 2, 3));
}
[[gnu::always_inline]] inline Four root(Four a) { return _mm256_sqrt_pd(a); }
[[gnu::always_inline]] inline Four ceilOf(Four a)
{
    return _mm256_round_pd(a, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
}
[[gnu::always_inline]] inline Four floorOf(Four a)
{
    return _mm256_round_pd(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
}
[[gnu::always_inline]] inline Four either(Four a, Four b) { return _mm256_or_pd(a, b); }
// `ifClear` where the mask's lane is clear, `ifSet` where it is set.
[[gnu::always_inline]] inline Four choose(Four ifClear, Four ifSet, Four mask)
{
    return _mm256_blendv_pd(ifClear, ifSet, mask);
}
[[gnu::always_inline]] inline int signs(Four mask) { return _mm256_movemask_pd(mask); }
[[gnu::always_inline]] inline double firstOf(Four a) { return _mm256_cvtsd_f64(a); }
[[gnu::always_inline]] inline Four loadFour(const double* at) { return _mm256_loadu_pd(at); }
[[gnu::always_inline]] inline Four loadAligned(const double* at) { return _mm256_load_pd(at); }
[[gnu::always_inline]] inline void storeFour(double* at, Four v) { _mm256_storeu_pd(at, v); }
[[gnu::always_inline]] inline void storeAligned(double* at, Four v) { _mm256_store_pd(at, v); }
// The four lanes truncated to whole numbers, at a 16-byte boundary.
[[gnu::always_inline]] inline void storeTruncated(std::int32_t* at, Four v)
{
    _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm256_cvttpd_epi32(v));
}

// The lanes of the group from column x that lie in [first, last].
[[gnu::always_inline]] inline Four lanesWithin(int x, int first, int last)
{
    const __m256i index = _mm256_setr_epi64x(0, 1, 2, 3);
    return _mm256_castsi256_pd(_mm256_andnot_si256(_mm256_cmpgt_epi64(_mm256_set1_epi64x(first - x), index),
                                                   _mm256_cmpgt_epi64(_mm256_set1_epi64x(last - x + 1), index)));
}

[[gnu::always_inline]] inline Four gatherFour(double* const at[4])
{
    return _mm256_setr_pd(*at[0], *at[1], *at[2], *at[3]);
}
[[gnu::always_inline]] inline void scatterFour(double* const at[4], Four v)
{
    const __m128d low = _mm256_castpd256_pd128(v);
    const __m128d high = _mm256_extractf128_pd(v, 1);
    _mm_storel_pd(at[0], low);
    _mm_storeh_pd(at[1], low);
    _mm_storel_pd(at[2], high);
    _mm_storeh_pd(at[3], high);
}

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

// The lanes of `edge` (a four-bit mask) of the four squared distances from
// `at` put at the queue's end, packed to the front of one store.
[[gnu::always_inline]] inline void queueRim(RimQueue& rim, int& queued, Four d2, double* at, int edge)
{
    const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(packOrder.lanes[edge]));
    _mm256_storeu_pd(rim.squares + queued, _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(d2), order)));
    const __m256i places = _mm256_add_epi64(_mm256_set1_epi64x(std::int64_t(reinterpret_cast<std::intptr_t>(at))),
                                            _mm256_setr_epi64x(0, 8, 16, 24));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(rim.places + queued), _mm256_permutevar8x32_epi32(places, order));
    queued += __builtin_popcount(unsigned(edge));
}

// Four 64-bit whole numbers, for the grain's hash (the compiler's own ^, &
// and | take them).
using Wide = __m256i;

[[gnu::always_inline]] inline Wide wideSplat(std::uint64_t v) { return _mm256_set1_epi64x(std::int64_t(v)); }
[[gnu::always_inline]] inline Wide wideCountingFrom(int x)
{
    return _mm256_add_epi64(_mm256_set1_epi64x(x), _mm256_setr_epi64x(0, 1, 2, 3));
}
[[gnu::always_inline]] inline Wide plus(Wide a, Wide b) { return _mm256_add_epi64(a, b); }
template <int Bits>
[[gnu::always_inline]] inline Wide shiftedDown(Wide a)
{
    return _mm256_srli_epi64(a, Bits);
}
template <int Bits>
[[gnu::always_inline]] inline Wide shiftedUp(Wide a)
{
    return _mm256_slli_epi64(a, Bits);
}
// The low 32 bits of each times the low 32 bits of each, whole.
[[gnu::always_inline]] inline Wide lowProducts(Wide a, Wide b) { return _mm256_mul_epu32(a, b); }
[[gnu::always_inline]] inline Four asDoubles(Wide a) { return _mm256_castsi256_pd(a); }

#include "paint/engine/ImageEditorBrushSoftRoundDab.inc"

} // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// The soft round dab on processors with SSE4.1 and no AVX2: the same four
// lanes, two doubles to a register.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.1")
#endif
namespace sse41 {

using namespace DoubleLanes::sse41;

[[gnu::always_inline]] inline Four countingFrom(double v)
{
    return {_mm_add_pd(_mm_set1_pd(v), _mm_setr_pd(0, 1)), _mm_add_pd(_mm_set1_pd(v), _mm_setr_pd(2, 3))};
}
[[gnu::always_inline]] inline Four root(Four a) { return {_mm_sqrt_pd(a.low), _mm_sqrt_pd(a.high)}; }
[[gnu::always_inline]] inline Four ceilOf(Four a) { return {_mm_ceil_pd(a.low), _mm_ceil_pd(a.high)}; }
[[gnu::always_inline]] inline Four floorOf(Four a) { return {_mm_floor_pd(a.low), _mm_floor_pd(a.high)}; }
[[gnu::always_inline]] inline Four either(Four a, Four b)
{
    return {_mm_or_pd(a.low, b.low), _mm_or_pd(a.high, b.high)};
}
[[gnu::always_inline]] inline Four choose(Four ifClear, Four ifSet, Four mask)
{
    return {_mm_blendv_pd(ifClear.low, ifSet.low, mask.low), _mm_blendv_pd(ifClear.high, ifSet.high, mask.high)};
}
[[gnu::always_inline]] inline int signs(Four mask)
{
    return _mm_movemask_pd(mask.low) | _mm_movemask_pd(mask.high) << 2;
}
[[gnu::always_inline]] inline double firstOf(Four a) { return _mm_cvtsd_f64(a.low); }
[[gnu::always_inline]] inline Four loadFour(const double* at) { return {_mm_loadu_pd(at), _mm_loadu_pd(at + 2)}; }
[[gnu::always_inline]] inline Four loadAligned(const double* at) { return {_mm_load_pd(at), _mm_load_pd(at + 2)}; }
[[gnu::always_inline]] inline void storeFour(double* at, Four v)
{
    _mm_storeu_pd(at, v.low);
    _mm_storeu_pd(at + 2, v.high);
}
[[gnu::always_inline]] inline void storeAligned(double* at, Four v)
{
    _mm_store_pd(at, v.low);
    _mm_store_pd(at + 2, v.high);
}
[[gnu::always_inline]] inline void storeTruncated(std::int32_t* at, Four v)
{
    _mm_store_si128(reinterpret_cast<__m128i*>(at),
                    _mm_unpacklo_epi64(_mm_cvttpd_epi32(v.low), _mm_cvttpd_epi32(v.high)));
}

// Whole columns as doubles compare exactly.
[[gnu::always_inline]] inline Four lanesWithin(int x, int first, int last)
{
    const Four columns = countingFrom(double(x));
    return both(notBelow(columns, splat(double(first))), notAbove(columns, splat(double(last))));
}

[[gnu::always_inline]] inline Four gatherFour(double* const at[4])
{
    return {_mm_setr_pd(*at[0], *at[1]), _mm_setr_pd(*at[2], *at[3])};
}
[[gnu::always_inline]] inline void scatterFour(double* const at[4], Four v)
{
    _mm_storel_pd(at[0], v.low);
    _mm_storeh_pd(at[1], v.low);
    _mm_storel_pd(at[2], v.high);
    _mm_storeh_pd(at[3], v.high);
}

// Each lane stored at the queue's end and counted in when it is of `edge`.
[[gnu::always_inline]] inline void queueRim(RimQueue& rim, int& queued, Four d2, double* at, int edge)
{
    alignas(16) double squares[4];
    storeAligned(squares, d2);
    for (int lane = 0; lane < 4; ++lane) {
        rim.squares[queued] = squares[lane];
        rim.places[queued] = reinterpret_cast<std::intptr_t>(at + lane);
        queued += (edge >> lane) & 1;
    }
}

// Four 64-bit whole numbers, for the grain's hash, two to a register.
struct Wide {
    __m128i low, high;
};

[[gnu::always_inline]] inline Wide wideSplat(std::uint64_t v)
{
    return {_mm_set1_epi64x(std::int64_t(v)), _mm_set1_epi64x(std::int64_t(v))};
}
[[gnu::always_inline]] inline Wide wideCountingFrom(int x)
{
    return {_mm_add_epi64(_mm_set1_epi64x(x), _mm_set_epi64x(1, 0)),
            _mm_add_epi64(_mm_set1_epi64x(x), _mm_set_epi64x(3, 2))};
}
[[gnu::always_inline]] inline Wide operator^(Wide a, Wide b)
{
    return {_mm_xor_si128(a.low, b.low), _mm_xor_si128(a.high, b.high)};
}
[[gnu::always_inline]] inline Wide operator&(Wide a, Wide b)
{
    return {_mm_and_si128(a.low, b.low), _mm_and_si128(a.high, b.high)};
}
[[gnu::always_inline]] inline Wide operator|(Wide a, Wide b)
{
    return {_mm_or_si128(a.low, b.low), _mm_or_si128(a.high, b.high)};
}
[[gnu::always_inline]] inline Wide plus(Wide a, Wide b)
{
    return {_mm_add_epi64(a.low, b.low), _mm_add_epi64(a.high, b.high)};
}
template <int Bits>
[[gnu::always_inline]] inline Wide shiftedDown(Wide a)
{
    return {_mm_srli_epi64(a.low, Bits), _mm_srli_epi64(a.high, Bits)};
}
template <int Bits>
[[gnu::always_inline]] inline Wide shiftedUp(Wide a)
{
    return {_mm_slli_epi64(a.low, Bits), _mm_slli_epi64(a.high, Bits)};
}
[[gnu::always_inline]] inline Wide lowProducts(Wide a, Wide b)
{
    return {_mm_mul_epu32(a.low, b.low), _mm_mul_epu32(a.high, b.high)};
}
[[gnu::always_inline]] inline Four asDoubles(Wide a) { return {_mm_castsi128_pd(a.low), _mm_castsi128_pd(a.high)}; }

#include "paint/engine/ImageEditorBrushSoftRoundDab.inc"

} // namespace sse41
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif

std::atomic<VectorPaths> widestAllowed{VectorPaths::avx2};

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

LayDab layDabFor(bool aliased, bool round, bool noise, [[maybe_unused]] double radius)
{
#if defined(NILT_HAVE_VECTOR_DISPATCH)
    // A small round aliased dab's rows hold a few pixels each, which cost
    // less one at a time than four lanes' setting up.
    constexpr double smallestAliasedInLanes = 8;
    const bool lanesPay = !round || radius >= smallestAliasedInLanes;
    static constexpr LayDab avx2Table[8] = {
        avx2::laySweptDab<false, false>,  avx2::laySweptDab<false, true>,    avx2::laySoftRoundDab,
        avx2::laySweptDab<true, true>,    avx2::layAliasedDab<false, false>, avx2::layAliasedDab<false, true>,
        avx2::layAliasedDab<true, false>, avx2::layAliasedDab<true, true>,
    };
    static constexpr LayDab sse41Table[8] = {
        sse41::laySweptDab<false, false>,  sse41::laySweptDab<false, true>,    sse41::laySoftRoundDab,
        sse41::laySweptDab<true, true>,    sse41::layAliasedDab<false, false>, sse41::layAliasedDab<false, true>,
        sse41::layAliasedDab<true, false>, sse41::layAliasedDab<true, true>,
    };
    const int kind = (aliased ? 4 : 0) + (round ? 2 : 0) + (noise ? 1 : 0);
    if (!aliased || lanesPay) {
        if (takesAvx2Paths())
            return avx2Table[kind];
        if (takesSse41Paths())
            return sse41Table[kind];
    }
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
        layDabFor(aliased_, d.roundness >= 0.9999, s_.noiseEnabled, d.radius)(grid_, d, box);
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

void setWidestVectorPaths(VectorPaths widest) { widestAllowed.store(widest, std::memory_order_relaxed); }

bool takesAvx2Paths()
{
#if defined(NILT_HAVE_VECTOR_DISPATCH)
    static const bool available = __builtin_cpu_supports("avx2");
    return available && widestAllowed.load(std::memory_order_relaxed) == VectorPaths::avx2;
#else
    return false;
#endif
}

bool takesSse41Paths()
{
#if defined(NILT_HAVE_VECTOR_DISPATCH)
    return processorHasSse41() && widestAllowed.load(std::memory_order_relaxed) != VectorPaths::baseline;
#else
    return false;
#endif
}

void rasterizeInto(ImageEditorBrushCoverageGrid& grid, const std::vector<ImageEditorBrushStrokeSample>& samples,
                   const ImageEditorBrushStrokeSettings& settings)
{
    if (grid.width() <= 0 || grid.height() <= 0)
        return;
    clearUpperVectorHalves();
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
        clearUpperVectorHalves();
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

} // namespace nilt::ImageEditorBrushStrokeKernel
