/*
 * Computes the rectangle of a marquee drag from its two end points, whichever way the drag runs.
 * Both points are clamped to the canvas, then one of four cases applies: square or free, grown
 * from the centre or from a corner. marqueeDragRect feeds it the view model's shape and canvas
 * size.
 */
#include "selection/ImageEditorMarqueeRect.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>

namespace nilt {

QRectF marqueeRect(ImageEditorMarqueeShape shape, bool fromCenter, bool constrain, QPointF start, QPointF end,
                   QSizeF canvasSize)
{
    const double w = canvasSize.width();
    const double h = canvasSize.height();
    const QPointF s = ImageEditorCanvasGeometry::clampedPoint(start, canvasSize);
    const QPointF e = ImageEditorCanvasGeometry::clampedPoint(end, canvasSize);
    const double dx = e.x() - s.x();
    const double dy = e.y() - s.y();
    const bool square = constrain || isConstrained(shape);
    const double reach = std::max(std::abs(dx), std::abs(dy));
    QRectF rect;
    if (square && fromCenter) {
        // The nearest canvas edge caps the half side, so the square stays centred. On a 100 by 100
        // canvas, (20, 50) to (60, 60) has reach 40 but r 20, giving (0, 30, 40, 40).
        const double r = std::min({s.x(), w - s.x(), s.y(), h - s.y(), reach});
        rect = QRectF(s.x() - r, s.y() - r, 2 * r, 2 * r);
    } else if (square) {
        // Room is measured only towards the drag.
        const double roomX = s.x() <= e.x() ? w - s.x() : s.x();
        const double roomY = s.y() <= e.y() ? h - s.y() : s.y();
        const double side = std::min({roomX, roomY, reach});
        const QPointF k(s.x() + (s.x() <= e.x() ? side : -side), s.y() + (s.y() <= e.y() ? side : -side));
        rect = QRectF(std::min(s.x(), k.x()), std::min(s.y(), k.y()), std::abs(k.x() - s.x()), std::abs(k.y() - s.y()));
    } else if (fromCenter) {
        rect = QRectF(s.x() - std::abs(dx), s.y() - std::abs(dy), 2 * std::abs(dx), 2 * std::abs(dy));
    } else {
        rect = QRectF(std::min(s.x(), e.x()), std::min(s.y(), e.y()), std::abs(dx), std::abs(dy));
    }
    // A free rectangle grown from the centre can pass the canvas edge and is cut here, which
    // leaves it off centre.
    return RectMath::intersection(rect, QRectF(0, 0, w, h)).value_or(QRectF(s, QSizeF(0, 0)));
}

QRectF marqueeDragRect(const ImageEditorViewModel& viewModel, bool option, bool shift, QPointF start, QPointF end)
{
    return marqueeRect(viewModel.tool.marqueeShape.get(), option, shift, start, end,
                       viewModel.document.get().canvasSize);
}

} // namespace nilt
