/*
 * Places the rotation knob and tests presses by plain distance, so both work in view points
 * without knowing the zoom.
 */
#include "canvas/ImageEditorRotationHandleHitRegion.h"

#include "platform/RectMath.h"

#include <cmath>

namespace nilt {

QPointF ImageEditorRotationHandleHitRegion::handleCenter(const QRectF& box)
{
    // Standardizing first keeps the knob above the upper edge when the box was dragged out
    // backwards.
    const QRectF b = RectMath::standardized(box);
    return QPointF(b.center().x(), b.top() - knobOffset);
}

bool ImageEditorRotationHandleHitRegion::contains(QPointF point, QPointF center)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || !std::isfinite(center.x())
        || !std::isfinite(center.y()))
        return false;
    return std::hypot(point.x() - center.x(), point.y() - center.y()) <= hitRadius;
}

} // namespace nilt
