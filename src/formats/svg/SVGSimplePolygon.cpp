/*
 * Decides whether the edges of a closed polygon stay apart except where neighbours share a corner.
 * check first rules out short lists and repeated corners, then gives each edge a slightly grown
 * bounding box. Small polygons have their edge pairs compared directly, while larger ones go
 * through a grid that brings nearby edges together. Limits on cell entries and comparisons bound
 * the grid's work and end in the verdict tooComplex.
 */
#include "formats/svg/SVGSimplePolygon.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace nilt::SVGSimplePolygon {
namespace {

// Twice the signed area of the triangle o, a, b. The sign tells on which side of the line o-a the
// point b lies, and zero means the three are in line. For (0,0), (1,0), (0,1) it is 1.
double cross(QPointF o, QPointF a, QPointF b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// Edges a-b and c-d, which share no corner, cross, touch, or come within
// the tolerance of the other's line.
bool meet(QPointF a, QPointF b, QPointF c, QPointF d)
{
    constexpr double tolerance = 0.000001;
    // These products judge by lines, not segments: (0,0)-(1,0) and (5,0)-(6,0) would count as
    // meeting, as all four are zero. The caller therefore checks first that the boxes overlap.
    const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
    if (std::abs(d1) <= tolerance || std::abs(d2) <= tolerance || std::abs(d3) <= tolerance
        || std::abs(d4) <= tolerance)
        return true;
    return (d1 > 0) != (d2 > 0) && (d3 > 0) != (d4 > 0);
}

// Takes a copy because it sorts, which brings equal points side by side. A list that repeats its
// first corner at the end has a repeat too.
bool hasRepeatedCorner(std::vector<QPointF> points)
{
    const auto before = [](QPointF a, QPointF b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); };
    std::ranges::sort(points, before);
    return std::ranges::adjacent_find(points, [](QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); })
           != points.end();
}

} // namespace

Verdict check(const std::vector<QPointF>& points)
{
    const std::size_t n = points.size();
    if (n < 3 || hasRepeatedCorner(points))
        return Verdict::notSimple;

    double left = points.front().x(), right = left, top = points.front().y(), bottom = top;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // Boxes grow by a hair, so that edges the tolerance would call touching
    // are still compared.
    const double margin = 1e-9 * std::max({right - left, bottom - top, 1.0});
    // Box i belongs to the edge from corner i to the next, wrapping at the end. The margin also
    // gives horizontal and vertical edges a box with some area; QRectF::intersects reports no
    // overlap for one of zero width or height.
    std::vector<QRectF> boxes(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF a = points[i], b = points[(i + 1) % n];
        boxes[i] = QRectF(QPointF(std::min(a.x(), b.x()) - margin, std::min(a.y(), b.y()) - margin),
                          QPointF(std::max(a.x(), b.x()) + margin, std::max(a.y(), b.y()) + margin));
    }

    // Expects i < j. Neighbouring edges, the last and first included, share a corner and would
    // seem to touch, so they are skipped.
    const auto meetsBeyondCorner = [&](std::size_t i, std::size_t j) {
        if (j == i + 1 || (i == 0 && j == n - 1))
            return false;
        return boxes[i].intersects(boxes[j]) && meet(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]);
    };
    // Few enough edges: every pair, whatever their shape.
    if ((long long)n * (long long)(n - 1) / 2 <= maximumComparedPairs) {
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (meetsBeyondCorner(i, j))
                    return Verdict::notSimple;
        return Verdict::simple;
    }

    // Cells about twice an average edge, so most edges enter a few cells and
    // most cells hold a few edges; only cells an edge enters are made.
    double lengths = 0;
    for (const QRectF& box : boxes)
        lengths += std::max(box.width(), box.height());
    const double extent = std::max(right - left, bottom - top) + 2 * margin;
    // The lower bound of a millionth of the extent keeps column and row numbers to about a
    // million, so both fit into one 64-bit key.
    const double cellSize = std::max(2 * lengths / double(n), extent / 1e6);
    const auto cellOf = [&](double value, double origin) {
        return std::int64_t(std::floor((value - origin) / cellSize));
    };
    const auto key = [](std::int64_t column, std::int64_t row) { return (column << 32) | row; };

    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> cells;
    long long entries = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t c0 = cellOf(boxes[i].left(), left - margin), c1 = cellOf(boxes[i].right(), left - margin);
        const std::int64_t r0 = cellOf(boxes[i].top(), top - margin), r1 = cellOf(boxes[i].bottom(), top - margin);
        entries += (c1 - c0 + 1) * (r1 - r0 + 1);
        // Checked before the edge is stored, so long edges cannot fill memory past the limit.
        if (entries > maximumCellEntries)
            return Verdict::tooComplex;
        for (std::int64_t r = r0; r <= r1; ++r)
            for (std::int64_t c = c0; c <= c1; ++c)
                cells[key(c, r)].push_back(std::uint32_t(i));
    }

    long long compared = 0;
    for (const auto& [cell, edges] : cells) {
        for (std::size_t x = 0; x < edges.size(); ++x) {
            for (std::size_t y = x + 1; y < edges.size(); ++y) {
                // Counts a pair again in each cell it shares, so the limit bounds the time spent.
                // Edges entered their cells in rising order, which keeps i < j below.
                if (++compared > maximumComparedPairs)
                    return Verdict::tooComplex;
                const std::size_t i = edges[x], j = edges[y];
                const QRectF& a = boxes[i];
                const QRectF& b = boxes[j];
                const double overlapLeft = std::max(a.left(), b.left());
                const double overlapTop = std::max(a.top(), b.top());
                if (overlapLeft > std::min(a.right(), b.right()) || overlapTop > std::min(a.bottom(), b.bottom()))
                    continue;
                // A pair sharing several cells is compared in one: the cell of
                // the corner where their boxes start to overlap.
                if (key(cellOf(overlapLeft, left - margin), cellOf(overlapTop, top - margin)) != cell)
                    continue;
                if (meetsBeyondCorner(i, j))
                    return Verdict::notSimple;
            }
        }
    }
    return Verdict::simple;
}

} // namespace nilt::SVGSimplePolygon
