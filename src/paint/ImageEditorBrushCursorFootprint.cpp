/*
 * Rounds a brush tip's size, shape and angle to coarse steps, so nearly equal tips give equal
 * outlines and one cache key.
 */
#include "paint/ImageEditorBrushCursorFootprint.h"

#include "paint/engine/ImageEditorBrushStrokeKernel.h"

#include <algorithm>
#include <cmath>

namespace nilt {

ImageEditorBrushCursorFootprint ImageEditorBrushCursorFootprint::make(const std::optional<ImageEditorStylusTilt>& tilt,
                                                                      bool controlsShape, double diameter,
                                                                      double roundness, double angleDegrees)
{
    // NaN falls to the smallest outline rather than to an undefined size.
    const double rounded = std::isfinite(diameter) ? std::round(diameter) : minimumDiameter;
    const double major = std::clamp(rounded, minimumDiameter, maximumDiameter);
    const double rho = ImageEditorBrushStrokeKernel::shapeRoundness(tilt, controlsShape, roundness);
    // Turning a circle changes nothing, so a round tip drops its angle and all angles share one
    // key.
    if (rho >= 0.9999)
        return {major, major, 0, 1};
    const double aspect = std::clamp(std::round(100 * rho) / 100, 0.25, 1.0);
    const double angle = ImageEditorBrushStrokeKernel::shapeAngleDegrees(tilt, controlsShape, angleDegrees);
    // An ellipse looks the same after a half turn; fmod keeps the sign, so −30 is lifted to 150,
    // while 190 becomes 10.
    int rotation = int(std::fmod(std::round(std::isfinite(angle) ? angle : 0), 180.0));
    if (rotation < 0)
        rotation += 180;
    // A major of 3 at aspect 0.25 would be 0.75 high; it is held to 1, while the aspect stays
    // 0.25.
    return {major, std::max(major * aspect, 1.0), rotation, aspect};
}

QString ImageEditorBrushCursorFootprint::cacheKey() const
{
    return QStringLiteral("%1:%2:%3")
        .arg(qlonglong(majorDiameter))
        .arg(qlonglong(std::round(aspectRatio * 100)))
        .arg(rotationDegrees);
}

} // namespace nilt
