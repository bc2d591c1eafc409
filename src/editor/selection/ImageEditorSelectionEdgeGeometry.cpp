#include "editor/selection/ImageEditorSelectionEdgeGeometry.h"

#include "document/ImageEditorSelection.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace nilt {
namespace {

struct GridPoint {
    qint64 x = 0;
    qint64 y = 0;
    friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// The boundary edges leaving one pixel corner, in the order they were found.
// A corner touches four pixels and each adds at most one edge leaving it.
struct OutgoingEdges {
    std::array<GridPoint, 4> ends{};
    int count = 0;

    void append(GridPoint end) { ends[std::size_t(count++)] = end; }
    void removeAt(int index)
    {
        for (int i = index; i + 1 < count; ++i)
            ends[std::size_t(i)] = ends[std::size_t(i + 1)];
        --count;
    }
};

// 0 for +x, 1 for +y, 2 for -x, 3 for -y: the grid steps are axis-parallel.
int direction(GridPoint from, GridPoint to)
{
    if (from.x < to.x)
        return 0;
    if (from.y < to.y)
        return 1;
    if (to.x < from.x)
        return 2;
    return 3;
}

// Right turn first, then straight, left, and a reversal last, so regions
// that touch only at a corner come out as separate loops.
int turnRank(int turn)
{
    // Indexed by turn: 0 straight, 1 right, 2 reversal, 3 left.
    constexpr std::array<int, 4> rankOfTurn{1, 0, 3, 2};
    return rankOfTurn[std::size_t(turn)];
}

class EdgeTable {
public:
    explicit EdgeTable(qint64 width) : stride_(quint64(width) + 1) {}

    void add(GridPoint start, GridPoint end)
    {
        auto [it, inserted] = edges_.try_emplace(key(start));
        if (inserted)
            startOrder_.push_back(start);
        it->second.append(end);
    }

    // The first corner, in the order corners were found, that still has an
    // edge leaving it.
    std::optional<GridPoint> firstStart()
    {
        while (nextStart_ < startOrder_.size()) {
            const GridPoint candidate = startOrder_[nextStart_];
            if (edges_.contains(key(candidate)))
                return candidate;
            ++nextStart_;
        }
        return std::nullopt;
    }

    OutgoingEdges* outgoing(GridPoint corner)
    {
        const auto it = edges_.find(key(corner));
        return it == edges_.end() ? nullptr : &it->second;
    }

    void removeEdge(GridPoint corner, OutgoingEdges& list, int index)
    {
        list.removeAt(index);
        if (list.count == 0)
            edges_.erase(key(corner));
    }

private:
    quint64 key(GridPoint corner) const { return quint64(corner.y) * stride_ + quint64(corner.x); }

    quint64 stride_;
    std::unordered_map<quint64, OutgoingEdges> edges_;
    std::vector<GridPoint> startOrder_;
    std::size_t nextStart_ = 0;
};

std::vector<GridPoint> traceContour(EdgeTable& table, GridPoint start)
{
    std::vector<GridPoint> contour{start};
    GridPoint current = start;
    std::optional<GridPoint> previous;
    while (true) {
        OutgoingEdges* list = table.outgoing(current);
        if (!list)
            return contour; // open
        int chosen = 0;
        if (previous) {
            const int incoming = direction(*previous, current);
            int bestRank = 4;
            for (int i = 0; i < list->count; ++i) {
                const int turn = (direction(current, list->ends[std::size_t(i)]) - incoming + 4) % 4;
                if (turnRank(turn) < bestRank) {
                    bestRank = turnRank(turn);
                    chosen = i;
                }
            }
        }
        const GridPoint next = list->ends[std::size_t(chosen)];
        table.removeEdge(current, *list, chosen);
        contour.push_back(next);
        if (next == start)
            return contour;
        previous = current;
        current = next;
    }
}

GridPoint step(GridPoint from, GridPoint to) { return {to.x - from.x, to.y - from.y}; }

// A closed loop reduced to the points where its direction changes, starting
// at the first such point and ending on it again.
std::vector<GridPoint> simplified(const std::vector<GridPoint>& contour)
{
    if (contour.size() < 4 || contour.front() != contour.back())
        return contour;
    const std::size_t n = contour.size() - 1;
    const auto at = [&](std::size_t i) { return contour[i % n]; };
    std::optional<std::size_t> firstCorner;
    for (std::size_t i = 0; i < n; ++i) {
        const GridPoint before = at(i + n - 1);
        const GridPoint point = at(i);
        const GridPoint after = at(i + 1);
        if (point.x - before.x != after.x - point.x || before.y + after.y != 2 * point.y) {
            firstCorner = i;
            break;
        }
    }
    if (!firstCorner)
        return contour;
    std::vector<GridPoint> rotated;
    rotated.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i)
        rotated.push_back(at(*firstCorner + i));
    rotated.push_back(rotated.front());

    std::vector<GridPoint> result{rotated.front()};
    for (std::size_t i = 1; i + 1 < rotated.size(); ++i) {
        if (step(rotated[i - 1], rotated[i]) != step(rotated[i], rotated[i + 1]))
            result.push_back(rotated[i]);
    }
    result.push_back(rotated.back());
    return result;
}

ImageEditorSelectionEdgeGeometry rasterGeometry(const ImageEditorSelection& selection, QSizeF canvasSize)
{
    const ImageEditorSelectionMask& mask = *selection.rasterMask;
    const qint64 width = mask.width;
    const qint64 height = mask.height;
    const double sx = canvasSize.width() / double(width);
    const double sy = canvasSize.height() / double(height);
    const bool inverted = selection.isInverted;
    // NOTE: a canvas-sized mask is tens of millions of pixels, nearly all of
    // them inside or outside with their four neighbours alike, and this runs
    // on every change of the selection (every quick mask stroke). Rows are
    // read as inside-or-not flags, one pixel of margin on each side and a
    // row of outside above and below, and runs of pixels that are alike in
    // the row and the rows about it are passed over a block at a time; the
    // edges come in the same order as pixel by pixel.
    const auto rowWidth = std::size_t(width) + 2;
    std::vector<std::uint8_t> rows(rowWidth * 3, 0);
    std::uint8_t* above = rows.data();
    std::uint8_t* here = above + rowWidth;
    std::uint8_t* below = here + rowWidth;
    const auto flagsOf = [&](qint64 y, std::uint8_t* into) {
        if (y >= height) {
            std::fill_n(into, rowWidth, std::uint8_t(0));
            return;
        }
        const std::uint8_t* bytes = mask.alpha.data() + std::size_t(y) * std::size_t(width);
        const std::uint8_t flip = inverted ? 1 : 0;
        for (std::size_t x = 0; x < std::size_t(width); ++x)
            into[x + 1] = std::uint8_t((bytes[x] >> 7) ^ flip);
    };
    flagsOf(0, here);
    constexpr std::size_t block = 32;
    static constexpr std::array<std::uint8_t, block> none{};
    static constexpr std::array<std::uint8_t, block> all = [] {
        std::array<std::uint8_t, block> ones{};
        ones.fill(1);
        return ones;
    }();

    EdgeTable table(width);
    for (qint64 y = 0; y < height; ++y) {
        flagsOf(y + 1, below);
        for (qint64 x = 0; x < width;) {
            // `here + 1 + x` is pixel x; its left neighbour is `here + x`.
            const auto at = std::size_t(x) + 1;
            if (x + qint64(block) <= width) {
                const std::uint8_t* run = std::memcmp(here + at, none.data(), block) == 0  ? none.data()
                                          : std::memcmp(here + at, all.data(), block) == 0 ? all.data()
                                                                                           : nullptr;
                if (run == none.data()
                    || (run && here[at - 1] == 1 && here[at + block] == 1 && std::memcmp(above + at, run, block) == 0
                        && std::memcmp(below + at, run, block) == 0)) {
                    x += qint64(block);
                    continue;
                }
            }
            if (here[at]) {
                if (!above[at])
                    table.add({x, y}, {x + 1, y});
                if (!here[at + 1])
                    table.add({x + 1, y}, {x + 1, y + 1});
                if (!below[at])
                    table.add({x + 1, y + 1}, {x, y + 1});
                if (!here[at - 1])
                    table.add({x, y + 1}, {x, y});
            }
            ++x;
        }
        std::swap(above, here);
        std::swap(here, below);
    }

    ImageEditorSelectionEdgeGeometry geometry;
    while (const std::optional<GridPoint> start = table.firstStart()) {
        const std::vector<GridPoint> contour = simplified(traceContour(table, *start));
        std::vector<QPointF> points;
        points.reserve(contour.size());
        for (const GridPoint& corner : contour)
            points.emplace_back(double(corner.x) * sx, double(corner.y) * sy);
        geometry.contours.push_back(std::move(points));
    }
    return geometry;
}

ImageEditorSelectionEdgeGeometry pointGeometry(const ImageEditorSelection& selection, QSizeF canvasSize)
{
    ImageEditorSelectionEdgeGeometry geometry;
    if (selection.points.size() < 2)
        return geometry;
    std::vector<QPointF> contour = selection.points;
    if (contour.size() == 4 || selection.isPolygon) {
        const QPointF first = contour.front();
        const QPointF last = contour.back();
        if (last.x() != first.x() || last.y() != first.y())
            contour.push_back(first);
    }
    if (selection.isInverted) {
        const double w = canvasSize.width();
        const double h = canvasSize.height();
        geometry.contours.push_back({{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}});
    }
    geometry.contours.push_back(std::move(contour));
    return geometry;
}

bool samePoints(const std::vector<QPointF>& a, const std::vector<QPointF>& b)
{
    return std::ranges::equal(a, b, [](QPointF p, QPointF q) { return p.x() == q.x() && p.y() == q.y(); });
}

thread_local std::int64_t rasterMasksTracedHereCount = 0;

} // namespace

ImageEditorSelectionEdgeGeometry ImageEditorSelectionEdgeGeometry::make(const ImageEditorSelection& selection,
                                                                        QSizeF canvasSize)
{
    if (selection.rasterMask && selection.rasterMask->isWellFormed()) {
        ++rasterMasksTracedHereCount;
        return rasterGeometry(selection, canvasSize);
    }
    return pointGeometry(selection, canvasSize);
}

std::int64_t ImageEditorSelectionEdgeGeometry::rasterMasksTracedHere() { return rasterMasksTracedHereCount; }

ImageEditorSelectionEdgeGeometry ImageEditorSelectionEdgeGeometry::translated(double dx, double dy) const
{
    ImageEditorSelectionEdgeGeometry moved = *this;
    for (std::vector<QPointF>& contour : moved.contours) {
        for (QPointF& point : contour)
            point = QPointF(point.x() + dx, point.y() + dy);
    }
    return moved;
}

std::vector<ImageEditorSelectionEdgeSegment> ImageEditorSelectionEdgeGeometry::segments() const
{
    std::vector<ImageEditorSelectionEdgeSegment> result;
    for (const std::vector<QPointF>& contour : contours) {
        for (std::size_t i = 0; i + 1 < contour.size(); ++i)
            result.push_back({contour[i], contour[i + 1]});
    }
    return result;
}

bool operator==(const ImageEditorSelectionEdgeGeometry& a, const ImageEditorSelectionEdgeGeometry& b)
{
    return std::ranges::equal(a.contours, b.contours, samePoints);
}

} // namespace nilt
