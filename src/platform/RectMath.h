#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>

namespace nilt::RectMath {

// Rectangle rules of the document model. QRectF's own differ: contains()
// counts the right and bottom edges as inside and intersected() is never
// "null", so these are the ones to use wherever the rules matter.

// A negative width or height made positive by moving the origin.
QRectF standardized(const QRectF& rect);

// Minimum edges down to whole numbers, maximum edges up (after standardising).
QRectF integral(const QRectF& rect);

// The overlap of two rectangles, or nothing when they do not overlap.
// Rectangles that only touch share an edge of zero width.
std::optional<QRectF> intersection(const QRectF& a, const QRectF& b);

// Whether they overlap with a positive area.
bool intersects(const QRectF& a, const QRectF& b);

// Half-open containment: the left and top edges are inside, the right and
// bottom edges outside. An empty rectangle contains nothing.
bool contains(const QRectF& rect, const QPointF& point);

// Whether `inner` lies wholly within `outer` (both standardised).
bool containsRect(const QRectF& outer, const QRectF& inner);

// The smallest rectangle holding both.
QRectF united(const QRectF& a, const QRectF& b);

// Zero width or height (after standardising).
bool isEmpty(const QRectF& rect);

// Same position and size once both are standardised, compared exactly
// (QRectF's operator== is fuzzy). A NaN never compares equal.
bool equal(const QRectF& a, const QRectF& b);

// Every edge and size is a finite number.
bool isFinite(const QRectF& rect);

} // namespace nilt::RectMath
