#pragma once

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

} // namespace ImageEditorBrushStrokeKernel

} // namespace nilt
