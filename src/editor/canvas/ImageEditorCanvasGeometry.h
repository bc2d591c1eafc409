#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace nilt {

// Where the document sits inside the canvas view and how points travel
// between image coordinates (document pixels) and view coordinates (points of
// the canvas view). Both have their origin top left and y down: there is no
// flip. Nothing here rounds or snaps to whole points or pixels.
namespace ImageEditorCanvasGeometry {

// The displayed canvas rect: at zoom 1 the canvas fills 74 % of the view
// along its limiting axis, centred, then shifted by the pan offset. The
// scale never drops below 0.01 view points per pixel, so a zero, negative or
// NaN zoom still gives a usable rect.
QRectF canvasRect(QSizeF canvasSize, QSizeF viewSize, double zoom, QSizeF canvasOffset);

QPointF viewPoint(QPointF imagePoint, const QRectF& displayedRect, QSizeF canvasSize);
// Both corners mapped; the result is normalised even for a flipped input.
QRectF viewRect(const QRectF& imageRect, const QRectF& displayedRect, QSizeF canvasSize);
// Not clamped: view points outside the rect map outside the canvas.
QPointF imagePoint(QPointF viewPoint, const QRectF& displayedRect, QSizeF canvasSize);
// Clamped into the canvas, so drags that leave it stick to its border.
QPointF clampedImagePoint(QPointF viewPoint, const QRectF& displayedRect, QSizeF canvasSize);
// Nothing unless the displayed rect contains the point (half-open).
std::optional<QPointF> imagePointInside(QPointF viewPoint, const QRectF& displayedRect, QSizeF canvasSize);
QPointF clampedPoint(QPointF imagePoint, QSizeF canvasSize);
// The image point under the centre of the view, clamped into the canvas; the
// canvas centre when the sizes or the zoom are unusable.
QPointF viewportCenterImagePoint(QSizeF canvasSize, QSizeF viewSize, double zoom, QSizeF canvasOffset);

// The point mappings callers hand to the view's mapping wrapper.
using PointMapping = QPointF (*)(QPointF, const QRectF&, QSizeF);

} // namespace ImageEditorCanvasGeometry

} // namespace nilt
