/*
 * Turns stylus pressure and tilt into a tip's size factor, roundness and angle, from the arguments
 * alone with no state between calls. The pressure functions share one clamp, and the roundness
 * takes the flatter of tilt and tip.
 */
#include "paint/ImageEditorBrushStrokeKernel.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorBrushStrokeKernel {
namespace {

// Limits from above first, then from below: NaN takes the upper bound.
double clampUpperFirst(double value, double lower, double upper)
{
    const double capped = value < upper ? value : upper;
    return capped > lower ? capped : lower;
}

} // namespace

double pressureFactor(double pressure, double sensitivity)
{
    const double p = clampUpperFirst(pressure, 0, 1);
    // A sensitivity that is not a number fails the comparison and takes 0.5, the same exponent as
    // full sensitivity.
    const double exponent = sensitivity < 1 ? std::pow(2.0, (0.5 - std::max(sensitivity, 0.0)) * 2) : 0.5;
    // Pressure 0.5 at sensitivity 0 gives 0.25 * 0.95 + 0.05 = 0.2875.
    return std::pow(p, exponent) * 0.95 + 0.05;
}

double flooredPressureFactor(double factor, double floor)
{
    return std::max(clampUpperFirst(factor, 0, 1), clampUpperFirst(floor, 0, 1));
}

double tiltRoundnessFactor(const std::optional<ImageEditorStylusTilt>& tilt, bool tiltControlsShape)
{
    if (!tilt || !tiltControlsShape)
        return 1;
    const double magnitude = std::min(std::hypot(tilt->x, tilt->y), 1.0);
    return std::max(1 - 0.75 * magnitude, 0.25);
}

double shapeRoundness(const std::optional<ImageEditorStylusTilt>& tilt, bool tiltControlsShape, double tipRoundness)
{
    return std::min(tiltRoundnessFactor(tilt, tiltControlsShape), std::clamp(tipRoundness, 0.01, 1.0));
}

double shapeAngleDegrees(const std::optional<ImageEditorStylusTilt>& tilt, bool tiltControlsShape,
                         double tipAngleDegrees)
{
    // A nearly upright pen has no usable direction, so the tip's own angle applies.
    if (tilt && tiltControlsShape && std::hypot(tilt->x, tilt->y) > 0.0001) {
        double degrees = std::atan2(tilt->y, tilt->x) * 180 / M_PI;
        if (degrees < 0)
            degrees += 360;
        // 359.7 rounds to 360, which the remainder turns into 0.
        return std::fmod(std::round(degrees), 360.0);
    }
    return std::clamp(tipAngleDegrees, -180.0, 180.0);
}

} // namespace nilt::ImageEditorBrushStrokeKernel
