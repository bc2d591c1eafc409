/*
 * Works out where the source and destination rings of a sampling brush go, how large they are, and
 * the line joining them. The make function turns the brush settings and current points into one
 * geometry value, and connector derives the line from that value alone, so it follows whatever
 * make clamped or left out.
 */
#include "paint/ImageEditorSampledBrushOverlayGeometry.h"

#include "paint/engine/ImageEditorBrushStrokeKernel.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// A factor of 0 or below ends at 0.01, so the divisions in make never divide by zero; infinity
// counts as 1.
double footprintScale(double factor) { return std::isfinite(factor) ? std::max(factor, 0.01) : 1.0; }

} // namespace

ImageEditorSampledBrushOverlayGeometry ImageEditorSampledBrushOverlayGeometry::make(
    std::optional<QPointF> samplePoint, std::optional<QPointF> destination, QPointF fallbackSourcePoint,
    double brushDiameter, double horizontalScale, double verticalScale, double rotationDegrees,
    std::optional<double> pressure, double pressureSensitivity, bool pressureControlsSize, bool showsSourceOnly)
{
    double d = brushDiameter;
    if (pressure && pressureControlsSize)
        d *= ImageEditorBrushStrokeKernel::flooredPressureFactor(
            ImageEditorBrushStrokeKernel::pressureFactor(*pressure, pressureSensitivity), 0);
    // Written so that a diameter that is not a number also ends at 1.
    d = d >= 1 ? d : 1.0;

    ImageEditorSampledBrushOverlayGeometry geometry;
    if (!samplePoint || !destination || showsSourceOnly) {
        geometry.sourcePoint = fallbackSourcePoint;
    } else {
        geometry.sourcePoint = *samplePoint;
        geometry.destinationPoint = destination;
    }
    // A brush of 40 with scales 2 and 0.5 gives a source ring 20 wide and 80 high, while the
    // destination ring stays 40.
    geometry.diameter = d / footprintScale(horizontalScale);
    geometry.sourceHeight = d / footprintScale(verticalScale);
    geometry.sourceRotationDegrees = std::isfinite(rotationDegrees) ? rotationDegrees : 0;
    geometry.destinationDiameter = d;
    return geometry;
}

std::optional<ImageEditorSampledBrushOverlayGeometry::Connector>
ImageEditorSampledBrushOverlayGeometry::connector() const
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
    // The distance from the ellipse's centre to its edge along u: with half-axes 10 and 40 it is
    // 10 for a horizontal u and 40 for a vertical one.
    const double sourceReach = 1 / std::sqrt((u.x() / a) * (u.x() / a) + (u.y() / b) * (u.y() / b));
    const double destinationReach = std::max(destinationDiameter.value_or(diameter), 0.0) / 2;
    if (!(length > sourceReach + destinationReach))
        return std::nullopt;
    return Connector{sourcePoint + u * sourceReach, *destinationPoint - u * destinationReach};
}

} // namespace nilt
