/*
 * Maps between the canvas, the viewport and the small preview. previewRect() comes first, as the
 * other two take the rectangle where the canvas is drawn: viewportRect() carries the visible part
 * into it as fractions of the canvas, and canvasPoint() goes the opposite way.
 */
#include "workspace/panels/ImageEditorNavigatorGeometry.h"

#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorNavigatorGeometry {
namespace {

// NaN is caught first because std::clamp would return it unchanged.
double clampSide(double value, double side) { return std::isnan(value) ? 0 : std::clamp(value, 0.0, side); }

} // namespace

QRectF previewRect(QSizeF canvasSize, QSizeF previewSize)
{
    const double w = canvasSize.width();
    const double h = canvasSize.height();
    const double gw = previewSize.width();
    const double gh = previewSize.height();
    // Written as !(w > 0) so that NaN is refused too; w <= 0 would let it pass.
    if (!(w > 0) || !(h > 0) || !(gw > 0) || !(gh > 0))
        return {};
    // The smaller ratio lets both sides fit. A 400 × 200 canvas in a 100 × 100 preview has ratios
    // 0.25 and 0.5, so it becomes 100 × 50 at (0, 25).
    const double scale = std::min(gw / w, gh / h);
    const QSizeF fitted(w * scale, h * scale);
    return QRectF(QPointF((gw - fitted.width()) / 2, (gh - fitted.height()) / 2), fitted);
}

std::optional<QRectF> viewportRect(QSizeF canvasSize, QSizeF viewportSize, double zoom, QSizeF canvasOffset,
                                   const QRectF& preview)
{
    const double w = canvasSize.width();
    const double h = canvasSize.height();
    if (!(w > 0) || !(h > 0) || !(viewportSize.width() > 0) || !(viewportSize.height() > 0))
        return std::nullopt;
    const QRectF shown = ImageEditorCanvasGeometry::canvasRect(canvasSize, viewportSize, zoom, canvasOffset);
    const std::optional<QRectF> visible = RectMath::intersection(shown, QRectF(QPointF(0, 0), viewportSize));
    if (!visible || !(visible->width() > 0) || !(visible->height() > 0))
        return std::nullopt;
    if (!(preview.width() > 0) || !(preview.height() > 0))
        return std::nullopt;
    // `shown` is the whole canvas in viewport coordinates. If a canvas 1000 wide is shown from
    // -500 to 1500 in a viewport 800 wide, start is 500 / 2000 * 1000 = 250 and end is 650. In a
    // preview 100 wide that gives an offset of 25 and a width of 40.
    const QPointF start(clampSide((visible->left() - shown.left()) / shown.width() * w, w),
                        clampSide((visible->top() - shown.top()) / shown.height() * h, h));
    const QPointF end(clampSide((visible->right() - shown.left()) / shown.width() * w, w),
                      clampSide((visible->bottom() - shown.top()) / shown.height() * h, h));
    const QPointF origin(preview.left() + preview.width() * start.x() / w,
                         preview.top() + preview.height() * start.y() / h);
    const QSizeF size(std::max(preview.width() * (end.x() - start.x()) / w, 1.0),
                      std::max(preview.height() * (end.y() - start.y()) / h, 1.0));
    return QRectF(origin, size);
}

std::optional<QPointF> canvasPoint(QPointF p, const QRectF& preview, QSizeF canvasSize)
{
    // The size tests protect the divisions below. With the preview at (0, 25) sized 100 × 50 and a
    // 400 × 200 canvas, the point (50, 50) gives (200, 100).
    if (!(preview.width() > 0) || !(preview.height() > 0) || !RectMath::contains(preview, p))
        return std::nullopt;
    return QPointF((p.x() - preview.left()) / preview.width() * canvasSize.width(),
                   (p.y() - preview.top()) / preview.height() * canvasSize.height());
}

} // namespace nilt::ImageEditorNavigatorGeometry
