#pragma once

#include <vector>

namespace nilt {

// The marks along one ruler: whole canvas pixels at steps of 1, 2 or 5
// times a power of ten, chosen so labelled marks stay readable at every
// zoom.
namespace ImageEditorRulerTicks {

// The rulers' width across the view's top and left edges, in view points.
inline constexpr double thickness = 18;
// Labelled marks are at least this far apart on screen.
inline constexpr double minimumMajorSpacing = 64;

struct Tick {
    double viewPosition = 0; // along the ruler, view points
    double value = 0;        // canvas pixels
    bool isMajor = false;

    friend bool operator==(const Tick&, const Tick&) = default;
};

// The smallest step of canvas pixels whose marks lie at least `minimumSpacing`
// points apart at `pointsPerPixel`; 0 for a scale that is not positive.
double majorStep(double pointsPerPixel, double minimumSpacing = minimumMajorSpacing);

// The marks between view positions `viewStart` and `viewEnd` of a canvas
// shown from `rectOrigin` over `rectLength` points for `canvasLength` pixels.
// Marks continue past the canvas edges (negative values on the left).
std::vector<Tick> ticks(double rectOrigin, double rectLength, double canvasLength, double viewStart, double viewEnd);

} // namespace ImageEditorRulerTicks

} // namespace nilt
