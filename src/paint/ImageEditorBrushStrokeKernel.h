#pragma once

#include "editor/paint/ImageEditorStylusTilt.h"

#include <optional>

namespace nilt {

// The stylus pressure curve of the brush engine. Values that are not
// numbers fall to the upper bound of a clamp, so a lost pressure reading
// paints at full size rather than vanishing.
namespace ImageEditorBrushStrokeKernel {

// The size factor of a pressure (0...1) at a sensitivity (0...1), always in
// 0.05...1: sensitivity 0 squares the pressure, 0.5 is linear, 1 and above
// take its square root.
double pressureFactor(double pressure, double sensitivity);
// The factor raised to a floor, both held to 0...1.
double flooredPressureFactor(double factor, double floor);

// How round a tilted tip stays: a pen laid flat flattens it to a quarter.
double tiltRoundnessFactor(const std::optional<ImageEditorStylusTilt>& tilt, bool tiltControlsShape);
// The roundness the cursor outline shows: the flatter of tilt and tip.
double shapeRoundness(const std::optional<ImageEditorStylusTilt>& tilt, bool tiltControlsShape, double tipRoundness);
// The tilt's azimuth while it steers the tip, else the tip's own angle.
double shapeAngleDegrees(const std::optional<ImageEditorStylusTilt>& tilt, bool tiltControlsShape,
                         double tipAngleDegrees);

} // namespace ImageEditorBrushStrokeKernel

} // namespace nilt
