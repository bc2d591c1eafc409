/*
 * Turns the published brush properties into the settings a stroke is drawn with. The tip builder
 * fills the tip, pressure, tilt and smoothing fields; the full builder starts from its result,
 * adds jitter, scatter, noise and wet edges, and clamps the whole. Both read the properties at the
 * moment of the call and change nothing in the brush.
 */
#include "paint/ImageEditorPaintStrokeSettings.h"

#include "editor/state/ImageEditorBrushSettingsState.h"
#include <algorithm>

namespace nilt {
namespace {

// 25 percent becomes 0.25. Nothing is limited here: 150 gives 1.5.
double strokeFraction(const Published<double>& percent) { return percent.get() / 100; }

} // namespace

ImageEditorBrushStrokeSettings brushTipStrokeSettings(const ImageEditorBrushSettingsState& brush,
                                                      ImageEditorBrushEdgeStyle edgeStyle)
{
    // Size, hardness, opacity and the tip angle pass through undivided; a division would shrink
    // them a hundredfold.
    return ImageEditorBrushStrokeSettings{
        .diameter = brush.brushSize.get(),
        .hardness = brush.hardness.get(),
        .opacity = brush.opacity.get(),
        .flow = strokeFraction(brush.brushFlow),
        .spacing = strokeFraction(brush.brushSpacing),
        .pressureControlsSize = brush.brushPressureControlsSize.get(),
        .pressureControlsOpacity = brush.brushPressureControlsOpacity.get(),
        .pressureControlsFlow = brush.brushPressureControlsFlow.get(),
        .pressureSensitivity = strokeFraction(brush.brushPressureSensitivity),
        .minimumDiameter = strokeFraction(brush.brushMinimumDiameter),
        .minimumOpacity = strokeFraction(brush.brushMinimumOpacity),
        .minimumFlow = strokeFraction(brush.brushMinimumFlow),
        .tiltControlsShape = brush.brushTiltControlsShape.get(),
        .tipRoundness = strokeFraction(brush.brushTipRoundness),
        .tipAngleDegrees = brush.brushTipAngleDegrees.get(),
        .smoothing = strokeFraction(brush.brushSmoothing),
        .edgeStyle = edgeStyle,
    };
}

ImageEditorBrushStrokeSettings paintStrokeSettings(const ImageEditorBrushSettingsState& brush,
                                                   ImageEditorBrushEdgeStyle edgeStyle)
{
    ImageEditorBrushStrokeSettings settings = brushTipStrokeSettings(brush, edgeStyle);
    // These fields still hold the engine's defaults after the call above, which is why they are
    // set after it and not before.
    settings.sizeJitter = strokeFraction(brush.brushSizeJitter);
    settings.angleJitter = strokeFraction(brush.brushAngleJitter);
    settings.angleFollowsStrokeDirection = brush.brushAngleFollowsStrokeDirection.get();
    settings.roundnessJitter = strokeFraction(brush.brushRoundnessJitter);
    settings.opacityJitter = strokeFraction(brush.brushOpacityJitter);
    settings.flowJitter = strokeFraction(brush.brushFlowJitter);
    settings.minimumRoundness = strokeFraction(brush.brushMinimumRoundness);
    settings.scatter = strokeFraction(brush.brushScatter);
    settings.scatterBothAxes = brush.brushScatterBothAxes.get();
    // Any count past the engine's 16 is 16; the clamp does the rest.
    settings.scatterCount = int(std::clamp<qint64>(brush.brushScatterCount.get(), -1, 1'000));
    settings.scatterCountJitter = strokeFraction(brush.brushScatterCountJitter);
    settings.noiseEnabled = brush.brushNoiseEnabled.get();
    settings.wetEdgesEnabled = brush.brushWetEdgesEnabled.get();
    // Clamping comes last so that it covers the fields set here as well as the tip's; a field set
    // after it would escape the limits.
    return settings.clamped();
}

} // namespace nilt
