/*
 * Turns a marquee drag into a whole-pixel move: the axis lock works on the raw distances, and
 * rounding follows on each axis's own grid.
 */
#include "selection/ImageEditorSelectionDragOffset.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Canvas units per whole pixel along one side: 1 for whole-pixel canvases.
double pixelStep(double side)
{
    // A side of 100.4 gives 100 / 100.4; a zero side gives 1, so dividing by the result stays
    // finite.
    const double pixels = std::max(std::round(side), 1.0);
    const double ratio = pixels / std::max(side, 1.0);
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

} // namespace

QPointF dragOffset(Qt::KeyboardModifiers modifiers, QPointF start, QPointF end, QSizeF canvasSize)
{
    double dx = end.x() - start.x();
    double dy = end.y() - start.y();
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        if (std::abs(dy) <= std::abs(dx))
            dy = 0;
        else
            dx = 0;
    }
    const double rx = pixelStep(canvasSize.width());
    const double ry = pixelStep(canvasSize.height());
    return {std::round(dx * rx) / rx, std::round(dy * ry) / ry};
}

} // namespace nilt
