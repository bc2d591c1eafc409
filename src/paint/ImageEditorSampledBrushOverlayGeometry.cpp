#include "paint/ImageEditorSampledBrushOverlayGeometry.h"

#include <algorithm>
#include <cmath>

namespace nilt {

std::optional<ImageEditorSampledBrushOverlayGeometry::Connector> ImageEditorSampledBrushOverlayGeometry::connector()
    const
{
    if (!destinationPoint)
        return std::nullopt;
    const QPointF v = *destinationPoint - sourcePoint;
    const double length = std::hypot(v.x(), v.y());
    if (!(length > 0))
        return std::nullopt;
    const QPointF u = v / length;
    const double a = std::max(diameter / 2, 0.0001);
    const double b = std::max(sourceHeight.value_or(diameter) / 2, 0.0001);
    const double sourceReach = 1 / std::sqrt((u.x() / a) * (u.x() / a) + (u.y() / b) * (u.y() / b));
    const double destinationReach = std::max(destinationDiameter.value_or(diameter), 0.0) / 2;
    if (!(length > sourceReach + destinationReach))
        return std::nullopt;
    return Connector{sourcePoint + u * sourceReach, *destinationPoint - u * destinationReach};
}

} // namespace nilt
