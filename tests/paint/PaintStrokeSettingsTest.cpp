/*
 * Checks how the brush's properties turn into the settings of a stroke, for painting and for the
 * history brush. Each property is first given a known value, then both conversions run on the same
 * brush and each result is compared as a whole with one written out by hand. The expected values
 * share a common tip, to which the paint stroke adds its jitter, scatter and effects.
 */
#include "paint/ImageEditorPaintStrokeSettings.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/history/ImageEditorHistoryBrush.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Every property away from its default, so a field read from the wrong one
// or left out shows.
void setEveryBrushProperty(ImageEditorBrushSettingsState& brush)
{
    brush.brushSize.set(40);
    // Hardness and opacity are fractions already and pass through as they are, while flow,
    // spacing, jitters, minimums and smoothing are percentages that a stroke holds as fractions: a
    // flow of 70 becomes 0.7.
    brush.hardness.set(0.3);
    brush.opacity.set(0.6);
    brush.brushFlow.set(70);
    brush.brushSpacing.set(30);
    brush.brushPressureControlsSize.set(false);
    brush.brushPressureControlsOpacity.set(true);
    brush.brushPressureControlsFlow.set(false);
    brush.brushPressureSensitivity.set(80);
    brush.brushSizeJitter.set(10);
    brush.brushAngleJitter.set(20);
    brush.brushAngleFollowsStrokeDirection.set(true);
    brush.brushRoundnessJitter.set(30);
    brush.brushOpacityJitter.set(40);
    brush.brushFlowJitter.set(50);
    brush.brushMinimumRoundness.set(60);
    brush.brushScatter.set(70);
    brush.brushScatterBothAxes.set(true);
    // A count of dabs and not a percentage, so 5 stays 5.
    brush.brushScatterCount.set(5);
    brush.brushScatterCountJitter.set(80);
    brush.brushNoiseEnabled.set(true);
    brush.brushWetEdgesEnabled.set(true);
    brush.brushMinimumDiameter.set(15);
    brush.brushMinimumOpacity.set(25);
    brush.brushMinimumFlow.set(35);
    brush.brushTiltControlsShape.set(true);
    brush.brushTipRoundness.set(45);
    // Degrees pass through unscaled, and the negative value shows that the sign is kept.
    brush.brushTipAngleDegrees.set(-30);
    brush.brushSmoothing.set(55);
}

TEST(PaintStrokeSettings, APaintStrokeTakesEveryPropertyAndAHistoryStrokeOnlyTheTip)
{
    test::ViewModelFixture fixture{u"Stroke"_s, 4, 4};
    ImageEditorBrushSettingsState& brush = fixture.model().brush;
    setEveryBrushProperty(brush);

    // The edge style is an argument and not a brush property, so the caller chooses it for each
    // stroke.
    const ImageEditorBrushStrokeSettings paint = paintStrokeSettings(brush, ImageEditorBrushEdgeStyle::aliased);
    const ImageEditorBrushStrokeSettings history = historyBrushStrokeSettings(brush, 2);

    // Fields not named here keep their defaults. The history stroke is compared with this tip, so
    // a jitter or scatter that leaked into it would make the comparison fail.
    ImageEditorBrushStrokeSettings tip{.diameter = 40,
                                       .hardness = 0.3,
                                       .opacity = 0.6,
                                       .flow = 0.7,
                                       .spacing = 0.3,
                                       .pressureControlsSize = false,
                                       .pressureControlsOpacity = true,
                                       .pressureControlsFlow = false,
                                       .pressureSensitivity = 0.8,
                                       .minimumDiameter = 0.15,
                                       .minimumOpacity = 0.25,
                                       .minimumFlow = 0.35,
                                       .tiltControlsShape = true,
                                       .tipRoundness = 0.45,
                                       .tipAngleDegrees = -30,
                                       .smoothing = 0.55};
    ImageEditorBrushStrokeSettings expectedPaint = tip;
    expectedPaint.sizeJitter = 0.1;
    expectedPaint.angleJitter = 0.2;
    expectedPaint.angleFollowsStrokeDirection = true;
    expectedPaint.roundnessJitter = 0.3;
    expectedPaint.opacityJitter = 0.4;
    expectedPaint.flowJitter = 0.5;
    expectedPaint.minimumRoundness = 0.6;
    expectedPaint.scatter = 0.7;
    expectedPaint.scatterBothAxes = true;
    expectedPaint.scatterCount = 5;
    expectedPaint.scatterCountJitter = 0.8;
    expectedPaint.noiseEnabled = true;
    expectedPaint.wetEdgesEnabled = true;
    expectedPaint.edgeStyle = ImageEditorBrushEdgeStyle::aliased;
    // The whole structures are compared, so a new field that the conversion fills also needs its
    // expected value above. The expected side is clamped, so the result has to match the settings
    // held to their permitted ranges.
    EXPECT_EQ(paint, expectedPaint.clamped());

    // The history brush restores what lay under it: no randomness, the tip
    // scaled to the layer's pixels, antialiased.
    ImageEditorBrushStrokeSettings expectedHistory = tip;
    // The scale of 2 passed above doubles the brush size of 40; the other tip fields do not depend
    // on it.
    expectedHistory.diameter = 80;
    EXPECT_EQ(history, expectedHistory);
}

} // namespace
} // namespace nilt
