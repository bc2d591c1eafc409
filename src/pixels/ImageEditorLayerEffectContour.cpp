/*
 * Remaps a coverage value through one of five fixed curves.
 */
#include "pixels/ImageEditorLayerEffectContour.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nilt {

double curveValue(ImageEditorLayerEffectContour contour, double x)
{
    // NaN is caught first because std::clamp would pass it through.
    const double t = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0);
    switch (contour) {
    case ImageEditorLayerEffectContour::linear:
        return t;
    case ImageEditorLayerEffectContour::soft:
        return std::pow(t, 1.7);
    case ImageEditorLayerEffectContour::steep:
        return std::pow(t, 0.55);
    case ImageEditorLayerEffectContour::cone:
        // Peaks at 1 for t = 0.5; ring peaks at 0.25 and 0.75 and is 0 between them.
        return std::sin(std::numbers::pi * t);
    case ImageEditorLayerEffectContour::ring: {
        const double s = std::sin(2 * std::numbers::pi * t);
        return s * s;
    }
    }
    return t;
}

} // namespace nilt
