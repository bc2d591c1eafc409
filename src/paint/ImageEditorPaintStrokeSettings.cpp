#include "paint/ImageEditorPaintStrokeSettings.h"

#include "editor/state/ImageEditorBrushSettingsState.h"
#include <algorithm>

namespace nilt {

ImageEditorBrushStrokeSettings paintStrokeSettings(const ImageEditorBrushSettingsState& brush,
                                                   ImageEditorBrushEdgeStyle edgeStyle)
{
    const auto fraction = [](const Published<double>& percent) { return percent.get() / 100; };
    ImageEditorBrushStrokeSettings settings{
        .diameter = brush.brushSize.get(),
        .hardness = brush.hardness.get(),
        .opacity = brush.opacity.get(),
        .flow = fraction(brush.brushFlow),
        .spacing = fraction(brush.brushSpacing),
        .pressureControlsSize = brush.brushPressureControlsSize.get(),
        .pressureControlsOpacity = brush.brushPressureControlsOpacity.get(),
        .pressureControlsFlow = brush.brushPressureControlsFlow.get(),
        .pressureSensitivity = fraction(brush.brushPressureSensitivity),
        .sizeJitter = fraction(brush.brushSizeJitter),
        .angleJitter = fraction(brush.brushAngleJitter),
        .angleFollowsStrokeDirection = brush.brushAngleFollowsStrokeDirection.get(),
        .roundnessJitter = fraction(brush.brushRoundnessJitter),
        .opacityJitter = fraction(brush.brushOpacityJitter),
        .flowJitter = fraction(brush.brushFlowJitter),
        .minimumRoundness = fraction(brush.brushMinimumRoundness),
        .scatter = fraction(brush.brushScatter),
        .scatterBothAxes = brush.brushScatterBothAxes.get(),
        // Any count past the engine's 16 is 16; the clamp does the rest.
        .scatterCount = int(std::clamp<qint64>(brush.brushScatterCount.get(), -1, 1'000)),
        .scatterCountJitter = fraction(brush.brushScatterCountJitter),
        .noiseEnabled = brush.brushNoiseEnabled.get(),
        .wetEdgesEnabled = brush.brushWetEdgesEnabled.get(),
        .minimumDiameter = fraction(brush.brushMinimumDiameter),
        .minimumOpacity = fraction(brush.brushMinimumOpacity),
        .minimumFlow = fraction(brush.brushMinimumFlow),
        .tiltControlsShape = brush.brushTiltControlsShape.get(),
        .tipRoundness = fraction(brush.brushTipRoundness),
        .tipAngleDegrees = brush.brushTipAngleDegrees.get(),
        .smoothing = fraction(brush.brushSmoothing),
        .edgeStyle = edgeStyle,
    };
    return settings.clamped();
}

} // namespace nilt
