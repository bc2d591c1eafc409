#include "paint/ImageEditorBrushStrokeKernel.h"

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
    const double exponent = sensitivity < 1 ? std::pow(2.0, (0.5 - std::max(sensitivity, 0.0)) * 2) : 0.5;
    return std::pow(p, exponent) * 0.95 + 0.05;
}

double flooredPressureFactor(double factor, double floor)
{
    return std::max(clampUpperFirst(factor, 0, 1), clampUpperFirst(floor, 0, 1));
}

} // namespace nilt::ImageEditorBrushStrokeKernel
