// The airbrush's resting pulses and the previews' build-up: where and when
// pulses fall, what restarts the dwell, and the preview fill that mirrors
// the pulses.
#include "paint/ImageEditorAirbrushPreview.h"
#include "paint/ImageEditorToneAirbrushStroke.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

using Stroke = ImageEditorToneAirbrushStroke;

TEST(AirbrushPulse, ARestPulsesInPlaceAndAMoveSpreadsThePulses)
{
    Stroke resting;
    resting.begin(std::nullopt, {3, 4}, 0);
    // Pulses fall due every 0.12 seconds from the start, so the next one after 0.48 is at 0.60.
    resting.advance(std::nullopt, {3, 4}, 0.5);
    ASSERT_EQ(resting.pulseSamples.size(), 4u); // due at 0.12, 0.24, 0.36, 0.48
    for (const ImageEditorBrushStrokeSample& pulse : resting.pulseSamples)
        EXPECT_EQ(pulse.point, QPointF(3, 4));
    EXPECT_NEAR(*resting.nextPulseTime, 0.60, 1e-12);

    Stroke moving;
    // The pulse at 0.12 is halfway through the move, so it gets x = 5 and pressure 0.2 + 0.4 / 2 =
    // 0.4. The one due exactly at 0.24 is included.
    moving.begin(0.2, {0, 0}, 0);
    moving.advance(0.6, {10, 0}, 0.24);
    ASSERT_EQ(moving.pulseSamples.size(), 2u);
    EXPECT_NEAR(moving.pulseSamples[0].point.x(), 5, 1e-9);
    EXPECT_NEAR(*moving.pulseSamples[0].pressure, 0.4, 1e-9);
    EXPECT_NEAR(moving.pulseSamples[1].point.x(), 10, 1e-9);

    // Release pulses come in before finish answers.
    Stroke released;
    released.begin(std::nullopt, {0, 0}, 0);
    // Pulses at 0.12, 0.24 and 0.36 are due by the release at 0.37, though advance was not called.
    EXPECT_EQ(released.finish(std::nullopt, {0, 0}, 0.37).size(), 3u);
}

TEST(AirbrushPulse, OnlyAMoveBeyondHalfAPixelRestartsTheDwell)
{
    struct Case {
        double move;
        double dwellBeganAt;
    };
    // A move of exactly 0.5 keeps the dwell that began at 0; 0.51 restarts it at the time of the
    // move.
    for (const Case c : {Case{0.5, 0.0}, Case{0.51, 0.05}}) {
        Stroke stroke;
        stroke.begin(1, {0, 0}, 0);
        stroke.advance(1, {c.move, 0}, 0.05);
        EXPECT_DOUBLE_EQ(*stroke.currentDwellBeganAt, c.dwellBeganAt) << c.move;
    }
}

TEST(AirbrushPulse, PreviewFillBuildsUpLikeThePulses)
{
    EXPECT_DOUBLE_EQ(ImageEditorToneAirbrushPreview::fillOpacity(1, 0.1), 0.035);
    // At 0.1 seconds no pulse is due, so the fill is the base 0.035. A hundred seconds would hold
    // over 800 pulses, but the count stops at 80, just short of 0.24.
    const double eighty = ImageEditorToneAirbrushPreview::fillOpacity(1, 100);
    EXPECT_DOUBLE_EQ(eighty, std::min(0.035 + 0.205 * (1 - std::pow(0.82, 80)), 0.24));
    EXPECT_LT(eighty, 0.24);
    // A strength above 1 counts as 1.
    EXPECT_DOUBLE_EQ(ImageEditorToneAirbrushPreview::fillOpacity(5, 0.12),
                     ImageEditorToneAirbrushPreview::fillOpacity(1, 0.12));

    // With 0 as the second argument the fill never builds up. With 1, the first pulse gives the
    // whole rise, 0.285 × 0.5, and later ones add nothing.
    EXPECT_DOUBLE_EQ(ImageEditorPaintAirbrushPreview::fillOpacity(1, 0, 30), 0.035);
    EXPECT_DOUBLE_EQ(ImageEditorPaintAirbrushPreview::fillOpacity(0.5, 1, 0.12), 0.035 + 0.285 * 0.5);
    EXPECT_DOUBLE_EQ(ImageEditorPaintAirbrushPreview::fillOpacity(0.5, 1, 5), 0.035 + 0.285 * 0.5);
}

} // namespace
} // namespace nilt
