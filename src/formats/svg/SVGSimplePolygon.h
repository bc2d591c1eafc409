#pragma once

#include <QPointF>

#include <vector>

namespace nilt::SVGSimplePolygon {

// Whether a closed straight-edged polygon (its corners in order, the last
// joined to the first) is simple: no corner repeated, no edge meeting an
// edge it does not share a corner with, nor coming within a hair of one.
// Only edges whose boxes come close are compared, through a grid of cells
// about twice an average edge, so that a polygon of many short edges costs
// about its corners.
enum class Verdict { simple, notSimple, tooComplex };

// At most this many edge pairs are compared. A polygon with few enough
// edges (up to about 2,800 corners) has every pair compared, whatever its
// shape; a larger one through the grid, its edges entered into at most
// `maximumCellEntries` cells (an edge per cell its box covers). One of long
// edges crossing each other everywhere needs more and is refused, as a fill
// the importer cannot check.
inline constexpr long long maximumComparedPairs = 4'000'000;
inline constexpr long long maximumCellEntries = 16'000'000;

[[nodiscard]] Verdict check(const std::vector<QPointF>& points);

} // namespace nilt::SVGSimplePolygon
