/*
 * Limits a centre's x and y separately: x NaN with y 2 gives (0.5, 2).
 */
#include "document/paint/ImageEditorGradientOverlayCenterGeometry.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorGradientOverlayCenterGeometry {

double clampedComponent(double component)
{
    // Infinity would otherwise clamp to a limit; y shares x's default.
    if (!std::isfinite(component))
        return defaultCenter.x();
    return std::max(std::min(component, maximumComponent), minimumComponent);
}

QPointF clampedCenter(QPointF center) { return {clampedComponent(center.x()), clampedComponent(center.y())}; }

} // namespace nilt::ImageEditorGradientOverlayCenterGeometry
