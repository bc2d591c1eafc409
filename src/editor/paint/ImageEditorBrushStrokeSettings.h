#pragma once

#include "editor/paint/ImageEditorBrushEdgeStyle.h"

namespace nilt {

// The parameters of one stroke. Every kernel of the brush engine works on
// the `clamped()` copy, whatever it is handed.
struct ImageEditorBrushStrokeSettings {
    // No tip grows past this: far beyond any image the editor opens (its
    // sides stop at 30,000 pixels), so it never changes what a real brush
    // paints, yet an absurd diameter cannot turn into absurd work.
    static constexpr double maximumDiameter = 100'000;
    static constexpr int maximumScatterCount = 16;

    double diameter;
    double hardness;
    double opacity;
    double flow;
    double spacing;
    bool pressureControlsSize = false;
    bool pressureControlsOpacity = false;
    bool pressureControlsFlow = false;
    double pressureSensitivity = 0.5;
    double sizeJitter = 0;
    double angleJitter = 0;
    bool angleFollowsStrokeDirection = false;
    double roundnessJitter = 0;
    double opacityJitter = 0;
    double flowJitter = 0;
    double minimumRoundness = 0.01;
    double scatter = 0;
    bool scatterBothAxes = false;
    int scatterCount = 1;
    double scatterCountJitter = 0;
    bool noiseEnabled = false;
    bool wetEdgesEnabled = false;
    double minimumDiameter = 0;
    double minimumOpacity = 0;
    double minimumFlow = 0;
    bool tiltControlsShape = false;
    double tipRoundness = 1;
    double tipAngleDegrees = 0;
    double smoothing = 0;
    ImageEditorBrushEdgeStyle edgeStyle = ImageEditorBrushEdgeStyle::antialiased;

    // Every number inside its range, limited from above first so that a
    // value that is not a number lands on the upper bound (the diameter on
    // 1 instead: a lost size must not flood the layer).
    [[nodiscard]] ImageEditorBrushStrokeSettings clamped() const;

    friend bool operator==(const ImageEditorBrushStrokeSettings&, const ImageEditorBrushStrokeSettings&) = default;
};

// Limits from above first, then from below: NaN takes the upper bound.
constexpr double clampUpperFirst(double value, double lower, double upper)
{
    const double capped = value < upper ? value : upper;
    return capped > lower ? capped : lower;
}

} // namespace nilt
