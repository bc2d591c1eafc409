/*
 * Judges stop drags from positions alone: travel from the start for a copy, distance from the axis
 * line for a removal.
 */
#include "paint/ImageEditorGradientOverlayStopGesturePolicy.h"

#include <cmath>

namespace nilt {
namespace {

bool isFinite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

} // namespace

bool ImageEditorGradientOverlayStopDuplicateGesturePolicy::shouldDuplicate(QPointF startLocation, QPointF location)
{
    return std::hypot(location.x() - startLocation.x(), location.y() - startLocation.y()) >= threshold;
}

bool ImageEditorGradientOverlayStopRemovalGesturePolicy::isRemovalPreview(QPointF location, QPointF axisStart,
                                                                          QPointF axisEnd)
{
    if (!isFinite(location) || !isFinite(axisStart) || !isFinite(axisEnd))
        return false;
    const QPointF d = axisEnd - axisStart;
    const double length = std::hypot(d.x(), d.y());
    // The length is a divisor below, and a near-zero axis has no usable direction.
    if (!(length > 0.001))
        return false;
    const QPointF v = location - axisStart;
    // Cross product over length is the perpendicular distance: axis (0,0) to (100,0), pointer
    // (150,36) gives 3600 / 100 = 36, a removal.
    return std::abs(v.x() * d.y() - v.y() * d.x()) / length >= distance;
}

} // namespace nilt
