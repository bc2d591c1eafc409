#pragma once

#include <QPointF>

namespace nilt::ImageEditorGradientOverlayCenterGeometry {

// The centre of a gradient overlay is in unit coordinates of the layer's
// frame; it may lie a few frames outside it, never further.
inline constexpr double minimumComponent = -4;
inline constexpr double maximumComponent = 5;
inline constexpr QPointF defaultCenter{0.5, 0.5};

// Limited to at most 5, then to at least -4; not finite becomes 0.5.
double clampedComponent(double component);
QPointF clampedCenter(QPointF center);

} // namespace nilt::ImageEditorGradientOverlayCenterGeometry
