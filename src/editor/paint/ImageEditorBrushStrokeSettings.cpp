/*
 * Builds the copy of a stroke's settings that the brush engine works on. It starts from the whole
 * struct, so the flags and the edge style pass through as they are, and then limits the numbers
 * one by one.
 */
#include "editor/paint/ImageEditorBrushStrokeSettings.h"

#include <cmath>

namespace nilt {

ImageEditorBrushStrokeSettings ImageEditorBrushStrokeSettings::clamped() const
{
    ImageEditorBrushStrokeSettings s = *this;
    // NaN is caught before the clamp, which would turn it into the 100,000 maximum; infinity still
    // ends there.
    s.diameter = std::isnan(diameter) ? 1 : clampUpperFirst(diameter, 1, maximumDiameter);
    s.hardness = clampUpperFirst(hardness, 0, 1);
    s.opacity = clampUpperFirst(opacity, 0, 1);
    s.flow = clampUpperFirst(flow, 0.01, 1);
    // The lower bound keeps spacing above zero: 0 or a negative value becomes 0.01.
    s.spacing = clampUpperFirst(spacing, 0.01, 2);
    s.pressureSensitivity = clampUpperFirst(pressureSensitivity, 0, 1);
    s.sizeJitter = clampUpperFirst(sizeJitter, 0, 1);
    s.angleJitter = clampUpperFirst(angleJitter, 0, 1);
    s.roundnessJitter = clampUpperFirst(roundnessJitter, 0, 1);
    s.opacityJitter = clampUpperFirst(opacityJitter, 0, 1);
    s.flowJitter = clampUpperFirst(flowJitter, 0, 1);
    s.minimumRoundness = clampUpperFirst(minimumRoundness, 0.01, 1);
    s.scatter = clampUpperFirst(scatter, 0, 10);
    // Anything below 2, zero and negatives included, gives a single dab, and 40 gives 16.
    s.scatterCount = scatterCount < 2 ? 1 : (scatterCount > maximumScatterCount ? maximumScatterCount : scatterCount);
    s.scatterCountJitter = clampUpperFirst(scatterCountJitter, 0, 1);
    s.minimumDiameter = clampUpperFirst(minimumDiameter, 0, 1);
    s.minimumOpacity = clampUpperFirst(minimumOpacity, 0, 1);
    s.minimumFlow = clampUpperFirst(minimumFlow, 0, 1);
    s.tipRoundness = clampUpperFirst(tipRoundness, 0.1, 1);
    s.tipAngleDegrees = clampUpperFirst(tipAngleDegrees, -180, 180);
    s.smoothing = clampUpperFirst(smoothing, 0, 1);
    return s;
}

} // namespace nilt
