#include "pixels/ImageEditorSmoothTurn.h"

#include "platform/LargeImageBuffer.h"
#include "platform/ParallelRows.h"
#include "platform/WorkingFormat.h"

#include <QPainterPath>
#include <QPointF>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

// Qt's own test of whether a transform scales both ways alike, which picks
// how its raster engine lays a turned image's edges; exported by QtGui.
Q_GUI_EXPORT bool qt_scaleForTransform(const QTransform& transform, qreal* scale);

namespace nilt {
namespace {

// What follows walks the raster engine's own arithmetic step for step (its
// types, its order of operations, its fixed-point formats), since a pixel
// laid a hair apart is a byte apart: the edges of the turned rectangle are
// found on a 1/64 grid and stepped row by row in 16.16 fixed point, and each
// pixel samples the source at a 16.16 position stepped along its row from
// the start of each run of at most turnRunPixels.

constexpr int turnRunPixels = 2048;
constexpr int fixedOne = 1 << 16;
constexpr int fixedHalf = 1 << 15;

std::atomic<std::int64_t> smoothTurnsMade{0};

// The pixels one row lays, both ends included; none where right < left.
struct TurnRowSpan {
    int left = 0;
    int right = -1;
};

bool sameOn26Dot6Grid(double p1, double p2) { return int((p2 - p1) * 64.) == 0; }

QPointF snappedTo26Dot6Grid(const QPointF& p)
{
    return {std::floor(p.x() * 64) * (1 / double(64)), std::floor(p.y() * 64) * (1 / double(64))};
}

double dividedSafely(double x, double y)
{
    if (y == 0)
        return x > 0 ? 1e20 : -1e20;
    return x / y;
}

std::int64_t toFixed(double x)
{
    const double scaled = x * fixedOne;
    if (scaled > double(INT_MAX) * fixedOne)
        return std::int64_t(INT_MAX) * fixedOne;
    if (scaled < double(INT_MIN) * fixedOne)
        return std::int64_t(INT_MIN) * fixedOne;
    return std::int64_t(scaled);
}

int fixedToInt(std::int64_t v) { return int(v >> 16); }

// True when the whole line lies outside `clip`.
bool clippedAway(QPointF& p1, QPointF& p2, const QRectF& clip)
{
    double& x1 = p1.rx();
    double& y1 = p1.ry();
    double& x2 = p2.rx();
    double& y2 = p2.ry();
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return true;
    const double xmin = clip.left();
    const double xmax = clip.right();
    const double ymin = clip.top();
    const double ymax = clip.bottom();
    if (x1 < xmin) {
        if (x2 <= xmin)
            return true;
        y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
        x1 = xmin;
    } else if (x1 > xmax) {
        if (x2 >= xmax)
            return true;
        y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
        x1 = xmax;
    }
    if (x2 < xmin) {
        y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
        x2 = xmin;
    } else if (x2 > xmax) {
        y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
        x2 = xmax;
    }
    if (y1 < ymin) {
        if (y2 <= ymin)
            return true;
        x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
        y1 = ymin;
    } else if (y1 > ymax) {
        if (y2 >= ymax)
            return true;
        x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
        y1 = ymax;
    }
    if (y2 < ymin) {
        x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
        y2 = ymin;
    } else if (y2 > ymax) {
        x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
        y2 = ymax;
    }
    return false;
}

// The rows a rectangle covers, given as its middle line from `a` to `b`
// and its thickness relative to that line's length, in a device of
// `width` x `height`, laid without antialiasing: a pixel is in when its
// centre is.
std::vector<TurnRowSpan> turnedRectangleRows(QPointF a, QPointF b, double thickness, int width, int height)
{
    std::vector<TurnRowSpan> rows(static_cast<std::size_t>(height));
    const QRect clipRect(0, 0, width, height);
    if (a == b || !(thickness > 0.0))
        return rows;
    const auto add = [&](int x, int length, int y) {
        if (length > 0 && y >= 0 && y < height)
            rows[std::size_t(y)] = {x, x + length - 1};
    };
    QPointF pa = a;
    QPointF pb = b;
    const QPointF offs = QPointF(std::abs(b.y() - a.y()), std::abs(b.x() - a.x())) * thickness * 0.5;
    const QRectF clip(clipRect.topLeft() - offs, clipRect.bottomRight() + QPoint(1, 1) + offs);
    if (clippedAway(pa, pb, clip))
        return rows;
    {
        const QPointF d0 = a - b;
        const double w0 = d0.x() * d0.x() + d0.y() * d0.y();
        const QPointF d = pa - pb;
        const double w = d.x() * d.x() + d.y() * d.y();
        if (w == 0)
            return rows;
        thickness *= std::sqrt(w0 / w);
    }
    if (sameOn26Dot6Grid(pa.y(), pb.y())) {
        const double x = (pa.x() + pb.x()) * 0.5f;
        const double dx = std::abs(pb.x() - pa.x()) * 0.5f;
        const double y = pa.y();
        const double dy = thickness * dx;
        pa = QPointF(x, y - dy);
        pb = QPointF(x, y + dy);
        thickness = 1 / thickness;
    }
    if (sameOn26Dot6Grid(pa.x(), pb.x())) {
        if (pa.y() > pb.y())
            std::swap(pa, pb);
        const double dy = pb.y() - pa.y();
        const double halfWidth = 0.5f * thickness * dy;
        double left = pa.x() - halfWidth;
        double right = pa.x() + halfWidth;
        left = std::clamp(left, double(clipRect.left()), double(clipRect.right() + 1));
        right = std::clamp(right, double(clipRect.left()), double(clipRect.right() + 1));
        pa.ry() = std::clamp(pa.y(), double(clipRect.top()), double(clipRect.bottom() + 1));
        pb.ry() = std::clamp(pb.y(), double(clipRect.top()), double(clipRect.bottom() + 1));
        if (sameOn26Dot6Grid(left, right) || sameOn26Dot6Grid(pa.y(), pb.y()))
            return rows;
        const int iTop = int(pa.y() + 0.5f);
        const int iBottom = pb.y() < 0.5f ? -1 : int(pb.y() - 0.5f);
        const int iLeft = int(left + 0.5f);
        const int iRight = right < 0.5f ? -1 : int(right - 0.5f);
        for (int y = iTop; y <= iBottom; ++y)
            add(iLeft, iRight - iLeft + 1, y);
        return rows;
    }
    if (pa.y() > pb.y())
        std::swap(pa, pb);
    QPointF delta = pb - pa;
    delta *= 0.5f * thickness;
    const QPointF perp(delta.y(), -delta.x());
    QPointF top;
    QPointF left;
    QPointF right;
    QPointF bottom;
    if (pa.x() < pb.x()) {
        top = pa + perp;
        left = pa - perp;
        right = pb + perp;
        bottom = pb - perp;
    } else {
        top = pa - perp;
        left = pb - perp;
        right = pa + perp;
        bottom = pb + perp;
    }
    top = snappedTo26Dot6Grid(top);
    bottom = snappedTo26Dot6Grid(bottom);
    left = snappedTo26Dot6Grid(left);
    right = snappedTo26Dot6Grid(right);
    const QPointF topLeftEdge = left - top;
    const QPointF topRightEdge = right - top;
    const QPointF bottomLeftEdge = bottom - left;
    const QPointF bottomRightEdge = bottom - right;
    const double topLeftSlope = dividedSafely(topLeftEdge.x(), topLeftEdge.y());
    const double bottomLeftSlope = dividedSafely(bottomLeftEdge.x(), bottomLeftEdge.y());
    const double topRightSlope = dividedSafely(topRightEdge.x(), topRightEdge.y());
    const double bottomRightSlope = dividedSafely(bottomRightEdge.x(), bottomRightEdge.y());
    const std::int64_t topLeftSlopeFP = toFixed(topLeftSlope);
    const std::int64_t topRightSlopeFP = toFixed(topRightSlope);
    const std::int64_t bottomLeftSlopeFP = toFixed(bottomLeftSlope);
    const std::int64_t bottomRightSlopeFP = toFixed(bottomRightSlope);

    const int iTop = int(top.y() + 0.5f);
    int iLeft = left.y() < 0.5f ? -1 : int(left.y() - 0.5f);
    int iRight = right.y() < 0.5f ? -1 : int(right.y() - 0.5f);
    int iBottom = bottom.y() < 0.5f ? -1 : int(bottom.y() - 0.5f);
    int iMiddle = std::min(iLeft, iRight);
    std::int64_t leftIntersectAf = toFixed(top.x() + 0.5f + (float(iTop) + 0.5f - top.y()) * topLeftSlope);
    std::int64_t leftIntersectBf = toFixed(left.x() + 0.5f + (float(iLeft) + 1.5f - left.y()) * bottomLeftSlope);
    std::int64_t rightIntersectAf = toFixed(top.x() - 0.5f + (float(iTop) + 0.5f - top.y()) * topRightSlope);
    std::int64_t rightIntersectBf = toFixed(right.x() - 0.5f + (float(iRight) + 1.5f - right.y()) * bottomRightSlope);
    int y = iTop;
    const auto segment = [&](int& next, std::int64_t& li, std::int64_t& ri, std::int64_t ls, std::int64_t rs) {
        const int ny = std::min(next + 1, clipRect.top());
        if (y < ny) {
            li += ls * (ny - y);
            ri += rs * (ny - y);
            y = ny;
        }
        if (next > clipRect.bottom())
            next = clipRect.bottom();
        for (; y <= next; ++y) {
            const int x1 = std::max(fixedToInt(li), clipRect.left());
            const int x2 = std::min(fixedToInt(ri), clipRect.right());
            if (x2 >= x1)
                add(x1, x2 - x1 + 1, y);
            li += ls;
            ri += rs;
        }
    };
    segment(iMiddle, leftIntersectAf, rightIntersectAf, topLeftSlopeFP, topRightSlopeFP);
    segment(iRight, leftIntersectBf, rightIntersectAf, bottomLeftSlopeFP, topRightSlopeFP);
    segment(iLeft, leftIntersectAf, rightIntersectBf, topLeftSlopeFP, bottomRightSlopeFP);
    segment(iBottom, leftIntersectBf, rightIntersectBf, bottomLeftSlopeFP, bottomRightSlopeFP);
    return rows;
}

// The rows the same rectangle covers when its turn scales the two ways
// apart: then the engine scan-converts its outline (`outline`, the
// rectangle's path already mapped to the device) with the odd-even rule,
// edges at pixel centres in 16.16 stepped row by row.
struct TurnEdge {
    std::int64_t x = 0;
    std::int64_t delta = 0;
    int top = 0;
    int bottom = 0;
    int winding = 0;
};

class TurnOutlineRows {
public:
    TurnOutlineRows(int width, int height)
        : rows_(static_cast<std::size_t>(height)),
          leftFP_(0),
          rightFP_(std::int64_t(width) * fixedOne),
          bottomRow_(height - 1)
    {}

    std::vector<TurnRowSpan> rowsOf(const QPainterPath& outline)
    {
        if (outline.isEmpty())
            return std::move(rows_);
        const QRectF bounds = outline.controlPointRect();
        topRow_ = std::max(0, int(bounds.top() + 0.5));
        bottomRow_ = std::min(bottomRow_, int(bounds.bottom() - 0.5));
        if (topRow_ > bottomRow_)
            return std::move(rows_);
        const auto vector = [](const QPointF& p) { return Point{std::int64_t(p.x() * 64), std::int64_t(p.y() * 64)}; };
        int subpathStart = 0;
        Point last{0, 0};
        for (int i = 0; i < outline.elementCount(); ++i) {
            const QPainterPath::Element e = outline.elementAt(i);
            if (e.isLineTo()) {
                const Point next = vector(QPointF(e));
                mergeLine(last, next);
                last = next;
            } else if (e.isMoveTo()) {
                if (i != 0) {
                    const Point first = vector(QPointF(outline.elementAt(subpathStart)));
                    if (first.x != last.x || first.y != last.y)
                        mergeLine(last, first);
                }
                subpathStart = i;
                last = vector(QPointF(e));
            } else {
                // A rectangle's outline has no curves.
                failed_ = true;
                return {};
            }
        }
        const Point first = vector(QPointF(outline.elementAt(subpathStart)));
        if (first.x != last.x || first.y != last.y)
            mergeLine(last, first);
        scanConvert();
        return failed_ ? std::vector<TurnRowSpan>{} : std::move(rows_);
    }

    [[nodiscard]] bool failed() const { return failed_; }

private:
    struct Point {
        std::int64_t x;
        std::int64_t y;
    };

    static std::int64_t fromFTPos(std::int64_t v) { return v * (1 << 10); }

    void addSpan(int x, int length, int y)
    {
        if (length <= 0)
            return;
        TurnRowSpan& row = rows_[std::size_t(y)];
        // A convex outline lays one span a row; anything else is not ours.
        if (row.right >= row.left)
            failed_ = true;
        row = {x, x + length - 1};
    }

    bool clip(std::int64_t& xFP, int& iTop, int& iBottom, std::int64_t slopeFP, std::int64_t edgeFP, int winding)
    {
        const bool right = edgeFP == rightFP_;
        if (xFP == edgeFP) {
            if ((slopeFP > 0) ^ right)
                return false;
            edges_.push_back({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        const std::int64_t lastFP = xFP + slopeFP * (iBottom - iTop);
        if (lastFP == edgeFP) {
            if ((slopeFP < 0) ^ right)
                return false;
            edges_.push_back({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        if ((lastFP < edgeFP) ^ (xFP < edgeFP)) {
            const auto deltaY = std::int64_t((edgeFP - xFP) / (slopeFP * (1. / 65536.)));
            if ((xFP < edgeFP) ^ right) {
                const int iHeight = int((deltaY + 1) >> 16);
                const int iMiddle = iTop + iHeight;
                edges_.push_back({edgeFP, 0, iTop, iMiddle, winding});
                if (iMiddle != iBottom) {
                    xFP += slopeFP * (iHeight + 1);
                    iTop = iMiddle + 1;
                } else {
                    return true;
                }
            } else {
                const int iHeight = int(deltaY >> 16);
                const int iMiddle = iTop + iHeight;
                if (iMiddle != iBottom) {
                    edges_.push_back({edgeFP, 0, iMiddle + 1, iBottom, winding});
                    iBottom = iMiddle;
                }
            }
            return false;
        }
        if ((xFP < edgeFP) ^ right) {
            edges_.push_back({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        return false;
    }

    void mergeLine(Point a, Point b)
    {
        int winding = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            winding = -1;
        }
        int iTop = std::max(topRow_, int((a.y + 32) >> 6));
        int iBottom = std::min(bottomRow_, int((b.y - 32) >> 6));
        if (iTop > iBottom)
            return;
        const std::int64_t aFP = fixedOne / 2 + fromFTPos(a.x);
        if (b.x == a.x) {
            edges_.push_back({std::clamp(aFP, leftFP_, rightFP_), 0, iTop, iBottom, winding});
            return;
        }
        const double slope = double(b.x - a.x) / double(b.y - a.y);
        const auto slopeFP = std::int64_t(slope * 65536.);
        std::int64_t xFP =
            aFP
            + std::int64_t((static_cast<long long>(slopeFP)
                            * static_cast<long long>(std::int64_t(iTop) * fixedOne + fixedOne / 2 - fromFTPos(a.y)))
                           >> 16);
        if (clip(xFP, iTop, iBottom, slopeFP, leftFP_, winding))
            return;
        if (clip(xFP, iTop, iBottom, slopeFP, rightFP_, winding))
            return;
        edges_.push_back({xFP, slopeFP, iTop, iBottom, winding});
    }

    void scanConvert()
    {
        if (edges_.empty())
            return;
        // The engine takes this road for an outline of no more than 32
        // edges, as a rectangle's is.
        if (edges_.size() > 32) {
            failed_ = true;
            return;
        }
        std::sort(edges_.begin(), edges_.end(), [](const TurnEdge& a, const TurnEdge& b) { return a.top < b.top; });
        std::vector<TurnEdge*> active;
        std::size_t next = 0;
        for (int y = edges_.front().top; y <= bottomRow_; ++y) {
            for (; next < edges_.size() && edges_[next].top == y; ++next)
                active.push_back(&edges_[next]);
            for (std::size_t i = 1; i < active.size(); ++i) {
                TurnEdge* edge = active[i];
                std::size_t j = i;
                for (; j > 0 && edge->x < active[j - 1]->x; --j)
                    active[j] = active[j - 1];
                active[j] = edge;
            }
            int x = 0;
            int winding = 0;
            for (std::size_t i = 0; i < active.size(); ++i) {
                TurnEdge* edge = active[i];
                const int current = int(edge->x >> 16);
                if (winding & 1)
                    addSpan(x, current - x, y);
                x = current;
                winding += edge->winding;
                if (edge->bottom == y) {
                    active.erase(active.begin() + std::ptrdiff_t(i));
                    --i;
                } else {
                    edge->x += edge->delta;
                }
            }
        }
    }

    std::vector<TurnRowSpan> rows_;
    std::vector<TurnEdge> edges_;
    std::int64_t leftFP_;
    std::int64_t rightFP_;
    int topRow_ = 0;
    int bottomRow_;
    bool failed_ = false;
};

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

// A coordinate and its neighbour, both held to the source's edge.
inline void heldPair(int v, int last, int& v1, int& v2)
{
    if (v < 0) {
        v1 = v2 = 0;
    } else if (v >= last) {
        v1 = v2 = last;
    } else {
        v1 = v;
        v2 = v + 1;
    }
}

// Where a run beginning at pixel (x, y) samples the source, in 16.16.
struct TurnRunStart {
    int fx = 0;
    int fy = 0;
};

TurnRunStart turnRunStart(const TurnSampling& m, int x, int y)
{
    const double cx = x + double(0.5);
    const double cy = y + double(0.5);
    return {int((m.m21 * cy + m.m11 * cx + m.dx) * fixedOne) - fixedHalf,
            int((m.m22 * cy + m.m12 * cx + m.dy) * fixedOne) - fixedHalf};
}

// Lays `length` pixels of a run, the first sampled at (fx, fy) and each
// next one a step of (fdx, fdy) on.
void layTurnRun(const QImage& source, std::uint32_t* out, int fx, int fy, int fdx, int fdy, int length)
{
    const int lastX = source.width() - 1;
    const int lastY = source.height() - 1;
    const uchar* bits = source.constBits();
    const qsizetype stride = source.bytesPerLine();
    for (int i = 0; i < length; ++i) {
        const int x = fx >> 16;
        const int y = fy >> 16;
        const auto distx = std::uint32_t((fx & 0x0000ffff) >> 8);
        const auto disty = std::uint32_t((fy & 0x0000ffff) >> 8);
        if (unsigned(x) < unsigned(lastX) && unsigned(y) < unsigned(lastY)) {
            // Inside, where neither neighbour is held to an edge.
            const auto* row1 = reinterpret_cast<const std::uint32_t*>(bits + stride * y) + x;
            const auto* row2 = reinterpret_cast<const std::uint32_t*>(bits + stride * (y + 1)) + x;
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
            heldPair(x, lastX, x1, x2);
            heldPair(y, lastY, y1, y2);
            const auto* row1 = reinterpret_cast<const std::uint32_t*>(bits + stride * y1);
            const auto* row2 = reinterpret_cast<const std::uint32_t*>(bits + stride * y2);
            out[i] = mixedPixel(row1[x1], row1[x2], row2[x1], row2[x2], distx, disty);
        }
        fx += fdx;
        fy += fdy;
    }
}

} // namespace

std::optional<QImage> smoothlyTurnedBitmap(const QImage& source, QSize deviceSize, const QTransform& world,
                                           const QRectF& target)
{
    if (source.isNull() || source.format() != workingFormat || deviceSize.isEmpty() || !target.isValid())
        return std::nullopt;
    // Upright and upside-down turns take other roads through the raster
    // engine; a turn scaled apart the two ways reads as a shear.
    if (world.type() != QTransform::TxRotate && world.type() != QTransform::TxShear)
        return std::nullopt;
    const bool evenlyScaled = qt_scaleForTransform(world, nullptr);
    const QRectF sourceRect(0, 0, source.width(), source.height());
    QTransform copy = world;
    copy.translate(target.x(), target.y());
    if (target.width() != sourceRect.width() || target.height() != sourceRect.height())
        copy.scale(target.width() / sourceRect.width(), target.height() / sourceRect.height());
    copy.translate(-sourceRect.x(), -sourceRect.y());
    QTransform nudge;
    nudge.translate(1.0 / 65536, 1.0 / 65536);
    bool invertible = false;
    const QTransform inverse = (nudge * copy).inverted(&invertible);
    if (!invertible || !inverse.isAffine())
        return std::nullopt;
    const TurnSampling m{inverse.m11(), inverse.m12(), inverse.m21(), inverse.m22(), inverse.dx(), inverse.dy()};
    const double f1 = m.m11 * m.m11 + m.m21 * m.m21;
    const double f2 = m.m12 * m.m12 + m.m22 * m.m22;
    if (!(f1 < 1e4 && f2 < 1e4 && f1 > (1.0 / 65536) && f2 > (1.0 / 65536) && std::abs(m.dx) < 1e4
          && std::abs(m.dy) < 1e4))
        return std::nullopt;

    std::vector<TurnRowSpan> rows;
    if (evenlyScaled) {
        const QRectF rect = target.normalized();
        const QPointF a = world.map((rect.topLeft() + rect.bottomLeft()) * 0.5f);
        const QPointF b = world.map((rect.topRight() + rect.bottomRight()) * 0.5f);
        rows = turnedRectangleRows(a, b, rect.height() / rect.width(), deviceSize.width(), deviceSize.height());
    } else {
        QPainterPath outline;
        outline.addRect(target);
        // Far out, the engine clips the outline its own way first.
        if (!(world.mapRect(outline.controlPointRect()).toRect() & QRect(-(1 << 22), -(1 << 22), 1 << 23, 1 << 23))
                 .contains(world.mapRect(outline.controlPointRect()).toRect()))
            return std::nullopt;
        TurnOutlineRows scan(deviceSize.width(), deviceSize.height());
        rows = scan.rowsOf(world.map(outline));
        if (scan.failed())
            return std::nullopt;
    }
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (int x = rows[y].left; x <= rows[y].right; x += turnRunPixels)
            if (!fitsFixedPoint(m, x + double(0.5), double(y) + double(0.5),
                                std::min(turnRunPixels, rows[y].right + 1 - x)))
                return std::nullopt;

    // Every byte of every row is written below.
    QImage turned = largeImage(deviceSize, workingFormat);
    if (turned.isNull())
        return std::nullopt;
    const int width = deviceSize.width();
    uchar* const bits = turned.bits();
    const qsizetype stride = turned.bytesPerLine();
    const int fdx = int(m.m11 * fixedOne);
    const int fdy = int(m.m12 * fixedOne);
    const auto rowAt = [&](int y) { return reinterpret_cast<std::uint32_t*>(bits + stride * y); };
    // Laid in square tiles: a turned row walks across the source's rows, a
    // page apart each, so that row by row nearly every pixel read would
    // miss the caches; a tile reads a compact patch. A pixel's sample
    // depends only on where its run began, so the order changes no byte.
    constexpr int tileSide = 64;
    parallelRows(deviceSize.height(), tileSide, [&](int first, int end) {
        for (int top = first; top < end; top += tileSide) {
            const int bottom = std::min(end, top + tileSide);
            int left = width;
            int right = -1;
            for (int y = top; y < bottom; ++y) {
                const TurnRowSpan span = rows[std::size_t(y)];
                std::uint32_t* row = rowAt(y);
                if (span.right < span.left) {
                    std::fill_n(row, width, 0u);
                    continue;
                }
                std::fill_n(row, span.left, 0u);
                std::fill(row + span.right + 1, row + width, 0u);
                left = std::min(left, span.left);
                right = std::max(right, span.right);
            }
            for (int tileLeft = left; tileLeft <= right; tileLeft += tileSide) {
                for (int y = top; y < bottom; ++y) {
                    const TurnRowSpan span = rows[std::size_t(y)];
                    const int to = std::min(tileLeft + tileSide - 1, span.right);
                    for (int x = std::max(tileLeft, span.left); x <= to;) {
                        const int runLeft = span.left + (x - span.left) / turnRunPixels * turnRunPixels;
                        const int pieceEnd = std::min(to, runLeft + turnRunPixels - 1);
                        const TurnRunStart start = turnRunStart(m, runLeft, y);
                        const int steps = x - runLeft;
                        layTurnRun(source, rowAt(y) + x, start.fx + steps * fdx, start.fy + steps * fdy, fdx, fdy,
                                   pieceEnd - x + 1);
                        x = pieceEnd + 1;
                    }
                }
            }
        }
    });
    smoothTurnsMade.fetch_add(1, std::memory_order_relaxed);
    return turned;
}

std::int64_t smoothlyTurnedBitmapsMade() { return smoothTurnsMade.load(std::memory_order_relaxed); }

} // namespace nilt
