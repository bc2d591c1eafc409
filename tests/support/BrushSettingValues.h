#pragma once

#include "editor/paint/ImageEditorBrushDynamics.h"

namespace nilt::test {

// Every brush setting past the tip with a value of its own, none its default:
// the stored forms' fixtures are written from these.
inline void giveEachBrushSettingItsOwnValue(ImageEditorBrushDynamics& d)
{
    d.pressureControlsSize = false;
    d.pressureControlsOpacity = true;
    d.pressureControlsFlow = false;
    d.pressureSensitivity = 41;
    d.sizeJitter = 42;
    d.angleJitter = 43;
    d.angleFollowsStrokeDirection = true;
    d.roundnessJitter = 44;
    d.opacityJitter = 45;
    d.flowJitter = 46;
    d.minimumRoundness = 47;
    d.scatter = 480;
    d.scatterBothAxes = true;
    d.scatterCount = 9;
    d.scatterCountJitter = 49;
    d.noiseEnabled = true;
    d.wetEdgesEnabled = true;
    d.minimumDiameter = 51;
    d.minimumOpacity = 52;
    d.minimumFlow = 53;
    d.tiltControlsShape = true;
    d.tipRoundness = 54;
    d.tipAngleDegrees = -55.5;
    d.smoothing = 56;
}

} // namespace nilt::test
