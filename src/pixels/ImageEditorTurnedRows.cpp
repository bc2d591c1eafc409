/*
 * Works out which pixels of each device row a turned or scaled rectangle covers, by two separate
 * roads. turnedRectangleRows takes a middle line and a thickness, clips the line, lays an upright
 * rectangle directly, and walks the four edges of a sloping one from the top corner to the bottom.
 * turnedOutlineRows hands a path to a TurnOutlineRows, which turns its lines into edges cut to the
 * device's width and then scans them row by row. Both give one inclusive span a row, left empty
 * (right < left) where nothing is covered.
 */
#include "pixels/ImageEditorTurnedRows.h"

#include <QRect>
#include <QRectF>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace nilt {
namespace {

// The engine's own arithmetic step for step (its types, its order of
// operations, its fixed-point formats), since a pixel laid a hair apart is
// a byte apart: the edges are found on a 1/64 grid and stepped row by row
// in 16.16 fixed point.

constexpr int rowsFixedOne = 1 << 16;

bool sameOn26Dot6Grid(double p1, double p2) { return int((p2 - p1) * 64.) == 0; }

// Rounds down, also below zero, where a cast would round towards it: -0.01 becomes -1/64, not 0.
QPointF snappedTo26Dot6Grid(const QPointF& p)
{
    return {std::floor(p.x() * 64) * (1 / double(64)), std::floor(p.y() * 64) * (1 / double(64))};
}

// Gives a horizontal edge a huge finite slope instead of a division by zero; toFixed then
// saturates it.
double dividedSafely(double x, double y)
{
    if (y == 0)
        return x > 0 ? 1e20 : -1e20;
    return x / y;
}

// Limits the value before the cast, because casting a double that does not fit an int64 is
// undefined. A slope of 1e20 becomes INT_MAX * 65536, about 2^47, which leaves room for stepping
// it over many rows. Values in range lose their fraction towards zero.
std::int64_t toFixed(double x)
{
    const double scaled = x * rowsFixedOne;
    if (scaled > double(INT_MAX) * rowsFixedOne)
        return std::int64_t(INT_MAX) * rowsFixedOne;
    if (scaled < double(INT_MIN) * rowsFixedOne)
        return std::int64_t(INT_MIN) * rowsFixedOne;
    return std::int64_t(scaled);
}

// The shift rounds down, so -0.5 (-32768) gives column -1 and not 0, which keeps it outside the
// device.
int fixedToInt(std::int64_t v) { return int(v >> 16); }

// True when the whole line lies outside `clip`.
bool clippedAway(QPointF& p1, QPointF& p2, const QRectF& clip)
{
    // References into the caller's points: the line is shortened in place, and each step below
    // works on ends the earlier ones may have moved.
    double& x1 = p1.rx();
    double& y1 = p1.ry();
    double& x2 = p2.rx();
    double& y2 = p2.ry();
    // NaN would pass every comparison below as if inside, and infinities would spoil the slopes,
    // so such a line counts as outside.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return true;
    const double xmin = clip.left();
    const double xmax = clip.right();
    const double ymin = clip.top();
    const double ymax = clip.bottom();
    if (x1 < xmin) {
        if (x2 <= xmin)
            return true;
        // The division is sound because x2 lies beyond xmin while x1 lies short of it, so they
        // differ. With xmin 0, a line from (-10, 0) to (10, 20) gets y1 = 0 + 20 / 20 * 10 = 10
        // and starts at (0, 10).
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
    // Tested after the sides are cut, so a line that passes a corner of the clip without entering
    // it is caught here, by its shortened ends.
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

// The rows the same rectangle covers when its turn scales the two ways
// apart: then the engine scan-converts its outline (`outline`, the
// rectangle's path already mapped to the device) with the odd-even rule,
// edges at pixel centres in 16.16 stepped row by row.
struct TurnEdge {
    // The edge's column in 16.16 for the row being scanned; scanConvert moves it on by `delta`
    // after each row but the edge's last.
    std::int64_t x = 0;
    std::int64_t delta = 0;
    // First and last row of the edge, both included.
    int top = 0;
    int bottom = 0;
    // 1 for a line that ran downwards in the path, -1 for one that ran upwards.
    int winding = 0;
};

// Serves one outline: rowsOf moves the rows out and leaves the edges behind, so a second call on
// the same object would not start afresh. failed() means something only after rowsOf.
class TurnOutlineRows {
public:
    // The right limit is the column just past the last pixel. Spans end one before their closing
    // edge, so an edge held at `width` fills up to width - 1.
    TurnOutlineRows(int width, int height)
        : rows_(static_cast<std::size_t>(height)),
          leftFP_(0),
          rightFP_(std::int64_t(width) * rowsFixedOne),
          bottomRow_(height - 1)
    {}

    std::vector<TurnRowSpan> rowsOf(const QPainterPath& outline)
    {
        if (outline.isEmpty())
            return std::move(rows_);
        const QRectF bounds = outline.controlPointRect();
        // First and last row whose centre lies within the bounds: a top of 2.3 gives row 2 (centre
        // 2.5), 2.6 gives row 3; a bottom of 5.4 gives row 4. mergeLine limits every edge to these
        // rows, which keeps addSpan's index within rows_.
        topRow_ = std::max(0, int(bounds.top() + 0.5));
        bottomRow_ = std::min(bottomRow_, int(bounds.bottom() - 0.5));
        if (topRow_ > bottomRow_)
            return std::move(rows_);
        // To whole 1/64 units, truncated towards zero.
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
                // A new subpath begins: the one before is closed with a line back to its start if
                // it does not end there. Left open, it would give rows with an odd number of
                // edges.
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
        // The last subpath has no following move to close it, so it is closed here.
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

    // From 1/64 units to 16.16: 64 * 1024 = 65536, one pixel.
    static std::int64_t fromFTPos(std::int64_t v) { return v * (1 << 10); }

    // A zero length comes from two edges meeting in the same column and is ignored, so it does not
    // count as a row's span.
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

    // Cuts an edge at one side limit. The rows where it lies beyond the limit get an upright edge
    // on the limit with the same winding, since dropping them would upset the row's count of
    // edges. True means the whole edge has been replaced; false means the part left in `xFP`,
    // `iTop` and `iBottom` is still the caller's to add.
    bool clip(std::int64_t& xFP, int& iTop, int& iBottom, std::int64_t slopeFP, std::int64_t edgeFP, int winding)
    {
        const bool right = edgeFP == rightFP_;
        // Starts exactly on the limit: kept as it is if it heads inwards, otherwise laid along the
        // limit.
        if (xFP == edgeFP) {
            if ((slopeFP > 0) ^ right)
                return false;
            edges_.push_back({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        // The column at the edge's last row. Ending on the limit is the mirror case: an edge that
        // came from inside is kept.
        const std::int64_t lastFP = xFP + slopeFP * (iBottom - iTop);
        if (lastFP == edgeFP) {
            if ((slopeFP < 0) ^ right)
                return false;
            edges_.push_back({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        if ((lastFP < edgeFP) ^ (xFP < edgeFP)) {
            // Rows from iTop to the crossing, in 16.16. At the left limit 0, an edge starting at
            // -3 with slope 1 gives 3.0: the upright edge takes rows iTop to iTop + 3, and the
            // rest goes on from iTop + 4 at column 1.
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
                // Starts inside and leaves: the sloping part keeps the rows up to the crossing,
                // the limit takes those below.
                const int iHeight = int(deltaY >> 16);
                const int iMiddle = iTop + iHeight;
                if (iMiddle != iBottom) {
                    edges_.push_back({edgeFP, 0, iMiddle + 1, iBottom, winding});
                    iBottom = iMiddle;
                }
            }
            return false;
        }
        // No crossing, so the edge lies wholly on one side: outside it becomes an upright edge on
        // the limit, inside it is untouched.
        if ((xFP < edgeFP) ^ right) {
            edges_.push_back({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        return false;
    }

    // Adds one line as an edge running downwards, for the rows whose centres it crosses.
    void mergeLine(Point a, Point b)
    {
        int winding = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            winding = -1;
        }
        // A corner exactly on a row centre belongs to the line above it. At y = 2.5 (160 units) a
        // line ending there has last row (160 - 32) >> 6 = 2, and one starting there has first row
        // (160 + 32) >> 6 = 3, so row 2 is not crossed twice.
        int iTop = std::max(topRow_, int((a.y + 32) >> 6));
        int iBottom = std::min(bottomRow_, int((b.y - 32) >> 6));
        // Horizontal lines end here, their iBottom being iTop - 1, so the slope below does not
        // divide by zero.
        if (iTop > iBottom)
            return;
        // Half a pixel is added so that dropping the fraction finds the first pixel whose centre
        // is not left of the edge: 2.4 becomes 2.9, pixel 2; 2.6 becomes 3.1, pixel 3.
        const std::int64_t aFP = rowsFixedOne / 2 + fromFTPos(a.x);
        if (b.x == a.x) {
            edges_.push_back({std::clamp(aFP, leftFP_, rightFP_), 0, iTop, iBottom, winding});
            return;
        }
        const double slope = double(b.x - a.x) / double(b.y - a.y);
        const auto slopeFP = std::int64_t(slope * 65536.);
        // Moves from the line's upper end to the centre of row iTop. From (0, 0) to (1, 2) the
        // slope is 0.5 and the centre half a row down, so xFP is 0.5 + 0.25 = 0.75.
        std::int64_t xFP = aFP
                           + std::int64_t((static_cast<long long>(slopeFP)
                                           * static_cast<long long>(std::int64_t(iTop) * rowsFixedOne + rowsFixedOne / 2
                                                                    - fromFTPos(a.y)))
                                          >> 16);
        // The left cut comes first and shortens the edge in place, so the right cut sees only what
        // is left of it.
        if (clip(xFP, iTop, iBottom, slopeFP, leftFP_, winding))
            return;
        if (clip(xFP, iTop, iBottom, slopeFP, rightFP_, winding))
            return;
        edges_.push_back({xFP, slopeFP, iTop, iBottom, winding});
    }

    // Walks down the rows with the edges that cross each one sorted by column, and fills between
    // them by the odd-even rule.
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
        // Pointers into edges_, which must not grow or be sorted again from here on.
        std::vector<TurnEdge*> active;
        std::size_t next = 0;
        for (int y = edges_.front().top; y <= bottomRow_; ++y) {
            for (; next < edges_.size() && edges_[next].top == y; ++next)
                active.push_back(&edges_[next]);
            // Insertion sort on every row, as stepping can make edges swap places; the list is
            // nearly in order already.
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
                // Each edge adds 1 or -1, so the lowest bit flips at every one. Edges at columns 2
                // and 6 give addSpan(2, 4), pixels 2 to 5.
                if (winding & 1)
                    addSpan(x, current - x, y);
                x = current;
                winding += edge->winding;
                if (edge->bottom == y) {
                    active.erase(active.begin() + std::ptrdiff_t(i));
                    // Steps back so that the edge moved into this slot is not skipped; at 0 the
                    // unsigned index wraps and the loop's ++i brings it back to 0.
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
    // First and last row that edges may take, both included; rowsOf narrows them to the outline's
    // bounds.
    int topRow_ = 0;
    int bottomRow_;
    bool failed_ = false;
};

} // namespace

std::vector<TurnRowSpan> turnedRectangleRows(QPointF a, QPointF b, double thickness, int width, int height,
                                             int firstRow, int endRow)
{
    const int first = std::clamp(firstRow, 0, height);
    const int end = endRow < 0 ? height : std::clamp(endRow, first, height);
    std::vector<TurnRowSpan> rows(static_cast<std::size_t>(end - first));
    const QRect clipRect(0, 0, width, height);
    // Written as a negation so that a NaN thickness gives empty rows too.
    if (a == b || !(thickness > 0.0))
        return rows;
    // The edges are walked over the whole device whatever rows are asked for, and the others
    // dropped here, so a band's rows are the same as those of a full call.
    const auto add = [&](int x, int length, int y) {
        if (length > 0 && y >= first && y < end)
            rows[std::size_t(y - first)] = {x, x + length - 1};
    };
    QPointF pa = a;
    QPointF pb = b;
    // Half the rectangle's width across its line, by which the clip is widened: a line outside the
    // device can still have covered pixels inside. From (0, 0) to (10, 0) with thickness 0.4 it is
    // (0, 2).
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
        // Thickness is relative to the line's length, so a line cut to half its length needs twice
        // the thickness to stay as wide.
        thickness *= std::sqrt(w0 / w);
    }
    // A level middle line is exchanged for the upright one of the same rectangle, for the branch
    // below. (0, 5) to (10, 5) with thickness 0.4 becomes (5, 3) to (5, 7) with thickness 2.5,
    // still 10 wide and 4 high.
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
        // Clamped to the device before the casts to int, which also keeps the loop below short.
        left = std::clamp(left, double(clipRect.left()), double(clipRect.right() + 1));
        right = std::clamp(right, double(clipRect.left()), double(clipRect.right() + 1));
        pa.ry() = std::clamp(pa.y(), double(clipRect.top()), double(clipRect.bottom() + 1));
        pb.ry() = std::clamp(pb.y(), double(clipRect.top()), double(clipRect.bottom() + 1));
        if (sameOn26Dot6Grid(left, right) || sameOn26Dot6Grid(pa.y(), pb.y()))
            return rows;
        const int iTop = int(pa.y() + 0.5f);
        // The cast would turn -0.2 into 0 and fill row 0 by mistake, hence -1 for anything under
        // half a pixel. A rectangle from 3 to 7 gets rows 3 to 6.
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
    // The half line turned a quarter, pointing from the middle line to a long side. For (10, 10)
    // to (20, 20) with thickness 0.2 it is (1, -1), giving top (11, 9), left (9, 11), right (21,
    // 19) and bottom (19, 21).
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
    // Last rows whose centres are not below each corner: past iLeft the left side follows the
    // lower left edge, past iRight the right side follows the lower right one.
    int iLeft = left.y() < 0.5f ? -1 : int(left.y() - 0.5f);
    int iRight = right.y() < 0.5f ? -1 : int(right.y() - 0.5f);
    int iBottom = bottom.y() < 0.5f ? -1 : int(bottom.y() - 0.5f);
    int iMiddle = std::min(iLeft, iRight);
    // Columns at a row's centre: the upper edges start at row iTop, the lower ones at the row
    // after their corner, hence 1.5. Left sides add half a pixel and right sides take it off,
    // which gives first and last pixel: an edge at 9.3 starts a span at pixel 9 or ends one at 8.
    std::int64_t leftIntersectAf = toFixed(top.x() + 0.5f + (float(iTop) + 0.5f - top.y()) * topLeftSlope);
    std::int64_t leftIntersectBf = toFixed(left.x() + 0.5f + (float(iLeft) + 1.5f - left.y()) * bottomLeftSlope);
    std::int64_t rightIntersectAf = toFixed(top.x() - 0.5f + (float(iTop) + 0.5f - top.y()) * topRightSlope);
    std::int64_t rightIntersectBf = toFixed(right.x() - 0.5f + (float(iRight) + 1.5f - right.y()) * bottomRightSlope);
    int y = iTop;
    // Lays the rows from the shared `y` to `next` between one left and one right edge, stepping
    // both. The edges' columns are kept between calls, so the calls must come from top to bottom.
    const auto segment = [&](int& next, std::int64_t& li, std::int64_t& ri, std::int64_t ls, std::int64_t rs) {
        // Rows above the device are passed in one multiplication: from y = -5 both edges move on
        // by five steps at once.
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
    // Of the two middle calls at most one lays rows. With the left corner higher, iMiddle is
    // iLeft, the second call goes down to iRight and the third finds nothing left; with the right
    // corner higher it is the other way round.
    segment(iMiddle, leftIntersectAf, rightIntersectAf, topLeftSlopeFP, topRightSlopeFP);
    segment(iRight, leftIntersectBf, rightIntersectAf, bottomLeftSlopeFP, topRightSlopeFP);
    segment(iLeft, leftIntersectAf, rightIntersectBf, topLeftSlopeFP, bottomRightSlopeFP);
    segment(iBottom, leftIntersectBf, rightIntersectBf, bottomLeftSlopeFP, bottomRightSlopeFP);
    return rows;
}

// An empty outline, or one outside the device, gives `height` empty rows; nothing at all means the
// scan failed, so the two can be told apart.
std::optional<std::vector<TurnRowSpan>> turnedOutlineRows(const QPainterPath& outline, int width, int height)
{
    TurnOutlineRows scan(width, height);
    std::vector<TurnRowSpan> rows = scan.rowsOf(outline);
    if (scan.failed())
        return std::nullopt;
    return rows;
}

} // namespace nilt
