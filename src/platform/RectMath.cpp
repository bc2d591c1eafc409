/*
 * Works out rectangle relations for QRectF values whose width or height may be negative. Functions
 * that compare or combine edges first pass each rectangle through standardized(), then take its
 * far edges as origin plus size. intersects() builds on intersection() and isEmpty(), so how
 * touching rectangles are treated is decided in those two.
 */
#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>

namespace nilt::RectMath {

QRectF standardized(const QRectF& rect)
{
    // QRectF's right() is x plus width, so with a negative width it is the smaller edge: x 5 and
    // width -3 give left 2, width 3.
    return QRectF(std::min(rect.left(), rect.right()), std::min(rect.top(), rect.bottom()), std::abs(rect.width()),
                  std::abs(rect.height()));
}

QRectF integral(const QRectF& rect)
{
    const QRectF r = standardized(rect);
    const double left = std::floor(r.left());
    const double top = std::floor(r.top());
    // Sizes come from the rounded edges, not from rounding the size: left 1.2 and width 2.5 reach
    // 3.7, giving 1 to 4, width 3.
    return QRectF(left, top, std::ceil(r.left() + r.width()) - left, std::ceil(r.top() + r.height()) - top);
}

std::optional<QRectF> intersection(const QRectF& a, const QRectF& b)
{
    const QRectF r1 = standardized(a);
    const QRectF r2 = standardized(b);
    const double left = std::max(r1.left(), r2.left());
    const double top = std::max(r1.top(), r2.top());
    const double right = std::min(r1.left() + r1.width(), r2.left() + r2.width());
    const double bottom = std::min(r1.top() + r1.height(), r2.top() + r2.height());
    // Written as negated comparisons so that a NaN edge counts as no overlap. Equal edges pass, so
    // touching rectangles give a zero-size result, which intersects() then rejects.
    if (!(left <= right) || !(top <= bottom))
        return std::nullopt;
    return QRectF(left, top, right - left, bottom - top);
}

bool intersects(const QRectF& a, const QRectF& b)
{
    const auto overlap = intersection(a, b);
    return overlap && !isEmpty(*overlap);
}

bool contains(const QRectF& rect, const QPointF& point)
{
    const QRectF r = standardized(rect);
    return point.x() >= r.left() && point.x() < r.left() + r.width() && point.y() >= r.top()
           && point.y() < r.top() + r.height();
}

bool containsRect(const QRectF& outer, const QRectF& inner)
{
    const QRectF o = standardized(outer);
    const QRectF i = standardized(inner);
    // Edges may coincide on all four sides, unlike in contains(), so a rectangle contains itself.
    return i.left() >= o.left() && i.top() >= o.top() && i.left() + i.width() <= o.left() + o.width()
           && i.top() + i.height() <= o.top() + o.height();
}

QRectF united(const QRectF& a, const QRectF& b)
{
    const QRectF r1 = standardized(a);
    const QRectF r2 = standardized(b);
    const double left = std::min(r1.left(), r2.left());
    const double top = std::min(r1.top(), r2.top());
    const double right = std::max(r1.left() + r1.width(), r2.left() + r2.width());
    const double bottom = std::max(r1.top() + r1.height(), r2.top() + r2.height());
    // An empty rectangle still counts with its position, where QRectF's own united() ignores a
    // null one.
    return QRectF(left, top, right - left, bottom - top);
}

// Changing the sign of a size never makes it zero or nonzero, so the raw sizes are enough.
bool isEmpty(const QRectF& rect) { return rect.width() == 0 || rect.height() == 0; }

bool equal(const QRectF& a, const QRectF& b)
{
    const QRectF r1 = standardized(a);
    const QRectF r2 = standardized(b);
    return r1.x() == r2.x() && r1.y() == r2.y() && r1.width() == r2.width() && r1.height() == r2.height();
}

bool isFinite(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
           && std::isfinite(rect.height());
}

} // namespace nilt::RectMath
