#pragma once

#include <QtGlobal>

namespace nilt {

// The brush settings past the tip's size, hardness, flow and spacing, as the
// saved preferences and the presets both keep them: percent fields hold
// 0...100 numbers. The member defaults are the editor's defaults. A stroke's
// settings are another form (fractions of one, an int count), built from
// these by the paint engine's caller.
struct ImageEditorBrushDynamics {
    bool pressureControlsSize = true;
    bool pressureControlsOpacity = false;
    bool pressureControlsFlow = true;
    double pressureSensitivity = 50;
    double sizeJitter = 0;
    double angleJitter = 0;
    bool angleFollowsStrokeDirection = false;
    double roundnessJitter = 0;
    double opacityJitter = 0;
    double flowJitter = 0;
    double minimumRoundness = 1;
    double scatter = 0;
    bool scatterBothAxes = false;
    qint64 scatterCount = 1;
    double scatterCountJitter = 0;
    bool noiseEnabled = false;
    bool wetEdgesEnabled = false;
    double minimumDiameter = 0;
    double minimumOpacity = 0;
    double minimumFlow = 0;
    bool tiltControlsShape = false;
    double tipRoundness = 100;
    double tipAngleDegrees = 0;
    double smoothing = 0;

    friend bool operator==(const ImageEditorBrushDynamics&, const ImageEditorBrushDynamics&) = default;
};

} // namespace nilt
