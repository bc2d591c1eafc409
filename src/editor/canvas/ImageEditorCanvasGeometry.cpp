/*
 * Works out where the canvas lies in its view and converts points between that rect and document
 * pixels. canvasRect turns the sizes, zoom and pan into the displayed rect, and the mapping
 * functions take such a rect as an argument, so callers must pass the one that matches the current
 * zoom and pan. No state is kept between calls. The view-to-image mappings differ in how they
 * treat a point outside the canvas: it passes through, is clamped or is refused.
 */
#include "editor/canvas/ImageEditorCanvasGeometry.h"

#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorCanvasGeometry {
namespace {

// Sides below 1 count as 1; NaN passes through (1 > NaN is false).
double max1(double value) { return 1 > value ? 1 : value; }

// 0 for NaN, else the value held within 0...max(side, 0), a NaN side
// counting as 0.
double clampSide(double value, double side)
{
    // NaN has to be caught first, because std::max and std::min with these argument orders would
    // hand it on.
    if (std::isnan(value))
        return 0;
    const double limit = side > 0 ? side : 0;
    return std::min(std::max(value, 0.0), limit);
}

} // namespace

QRectF canvasRect(QSizeF canvasSize, QSizeF viewSize, double zoom, QSizeF canvasOffset)
{
    const double w = canvasSize.width();
    const double h = canvasSize.height();
    // The minimum of 1 only protects the divisions. The rect below uses the real sides, so an
    // empty canvas gives an empty rect at the view's centre plus the pan offset.
    const double a = w <= 1 ? 1 : w;
    const double b = h <= 1 ? 1 : h;
    const double byHeight = viewSize.height() / b;
    const double byWidth = viewSize.width() / a;
    // A 1000 × 500 canvas in an 800 × 600 view has ratios 0.8 by width and 1.2 by height, so 0.8
    // wins. At zoom 1 the scale is 0.592 and the rect is 592 × 296 at (104, 152).
    const double fit = byHeight < byWidth ? byHeight : byWidth;
    const double s = zoom * (fit * 0.74);
    const double scale = s > 0.01 ? s : 0.01;
    return QRectF(canvasOffset.width() + (viewSize.width() - w * scale) * 0.5,
                  canvasOffset.height() + (viewSize.height() - h * scale) * 0.5, w * scale, h * scale);
}

QPointF viewPoint(QPointF imagePoint, const QRectF& displayedRect, QSizeF canvasSize)
{
    const QRectF r = RectMath::standardized(displayedRect);
    return QPointF(r.x() + r.width() * (imagePoint.x() / max1(canvasSize.width())),
                   r.y() + r.height() * (imagePoint.y() / max1(canvasSize.height())));
}

QRectF viewRect(const QRectF& imageRect, const QRectF& displayedRect, QSizeF canvasSize)
{
    const QRectF q = RectMath::standardized(imageRect);
    const QPointF a = viewPoint(q.topLeft(), displayedRect, canvasSize);
    const QPointF b = viewPoint(QPointF(q.x() + q.width(), q.y() + q.height()), displayedRect, canvasSize);
    return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
}

QPointF imagePoint(QPointF viewPoint, const QRectF& displayedRect, QSizeF canvasSize)
{
    const QRectF r = RectMath::standardized(displayedRect);
    // Undoes viewPoint while the rect and the canvas are at least 1 on each side; below that max1
    // changes a divisor and the round trip drifts.
    return QPointF(canvasSize.width() * ((viewPoint.x() - r.x()) / max1(r.width())),
                   canvasSize.height() * ((viewPoint.y() - r.y()) / max1(r.height())));
}

QPointF clampedImagePoint(QPointF viewPoint, const QRectF& displayedRect, QSizeF canvasSize)
{
    const QRectF r = RectMath::standardized(displayedRect);
    // The upper limit is the side itself, so on a 1000 pixel wide canvas x can be 1000, one past
    // the last pixel's index.
    return QPointF(clampSide((viewPoint.x() - r.x()) / max1(r.width()) * canvasSize.width(), canvasSize.width()),
                   clampSide((viewPoint.y() - r.y()) / max1(r.height()) * canvasSize.height(), canvasSize.height()));
}

std::optional<QPointF> imagePointInside(QPointF viewPoint, const QRectF& displayedRect, QSizeF canvasSize)
{
    const QRectF r = RectMath::standardized(displayedRect);
    // The sides are checked here because the division below uses them directly, without max1.
    if (!RectMath::contains(r, viewPoint) || !(r.width() > 0) || !(r.height() > 0))
        return std::nullopt;
    return QPointF(canvasSize.width() * (viewPoint.x() - r.x()) / r.width(),
                   canvasSize.height() * (viewPoint.y() - r.y()) / r.height());
}

QPointF clampedPoint(QPointF imagePoint, QSizeF canvasSize)
{
    return QPointF(clampSide(imagePoint.x(), canvasSize.width()), clampSide(imagePoint.y(), canvasSize.height()));
}

QPointF viewportCenterImagePoint(QSizeF canvasSize, QSizeF viewSize, double zoom, QSizeF canvasOffset)
{
    const double w = canvasSize.width();
    const double h = canvasSize.height();
    const double vw = viewSize.width();
    const double vh = viewSize.height();
    // The comparisons are negated so that a NaN side or zoom also takes the fallback.
    if (!(w > 0) || !(h > 0) || !(vw > 0) || !(vh > 0) || !std::isfinite(zoom) || !(zoom > 0))
        return QPointF(w >= 0 ? w / 2 : 0, h >= 0 ? h / 2 : 0);
    const QRectF r = canvasRect(canvasSize, viewSize, zoom, canvasOffset);
    return QPointF(clampSide((vw * 0.5 - r.x()) / max1(r.width()) * w, w),
                   clampSide((vh * 0.5 - r.y()) / max1(r.height()) * h, h));
}

} // namespace nilt::ImageEditorCanvasGeometry
