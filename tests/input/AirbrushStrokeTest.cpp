/*
 * Checks how an airbrush stroke turns elapsed time into pulses, whether the pointer moves or
 * rests. The stroke tests pass in their own times in seconds, so their results do not depend on
 * how fast they run. A stroke carries its last time, pressure and next due pulse from one call to
 * the next, so the order of calls within a test matters. The last test reads the real clock
 * instead.
 */
#include "paint/ImageEditorToneAirbrushStroke.h"
#include "platform/MonotonicClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using Stroke = ImageEditorToneAirbrushStroke;

TEST(AirbrushStroke, TheFirstAdvanceBeginsAndPulsesFollowEveryInterval)
{
    Stroke stroke;
    stroke.advance(0.2, {0, 0}, 10);
    EXPECT_TRUE(stroke.isActive());
    EXPECT_TRUE(stroke.pulseSamples.empty()) << "the first advance of an idle stroke is its begin";
    // Pulses are 0.12 s apart and the first falls due one interval after the begin, not at it.
    EXPECT_DOUBLE_EQ(*stroke.nextPulseTime, 10.12);

    // A move of 0.3 s from (0, 0) to (30, 0): pulses at 0.12 and 0.24 s,
    // placed and pressured along the way.
    stroke.advance(0.8, {30, 0}, 10.3);
    ASSERT_EQ(stroke.pulseSamples.size(), 2u);
    EXPECT_NEAR(stroke.pulseSamples[0].point.x(), 12, 1e-9);
    EXPECT_NEAR(*stroke.pulseSamples[0].pressure, 0.2 + 0.6 * 0.4, 1e-9);
    EXPECT_NEAR(stroke.pulseSamples[1].point.x(), 24, 1e-9);
    EXPECT_FALSE(stroke.pulseSamples[1].tilt);
    EXPECT_DOUBLE_EQ(*stroke.currentDwellBeganAt, 10.3) << "a move restarts the dwell";

    // Resting (no move beyond 0.5) keeps the dwell and keeps pulsing.
    stroke.advance(std::nullopt, {30.2, 0}, 10.5);
    // The schedule runs on from the last pulse, not from this call: 10.36 and 10.48 are due by
    // 10.5, which makes four.
    EXPECT_EQ(stroke.pulseSamples.size(), 4u);
    EXPECT_DOUBLE_EQ(*stroke.currentDwellBeganAt, 10.3);
    EXPECT_DOUBLE_EQ(*stroke.currentPressure, 0.8) << "an absent pressure keeps the last one";
}

TEST(AirbrushStroke, TimeNeverRunsBackwardsAndAJumpIsCapped)
{
    Stroke stroke;
    stroke.begin(std::nullopt, {0, 0}, 100);
    stroke.advance(std::nullopt, {1, 1}, 50);
    EXPECT_TRUE(stroke.pulseSamples.empty()) << "an earlier time counts as the previous one";
    EXPECT_DOUBLE_EQ(*stroke.previousTime, 100);
    stroke.advance(std::nullopt, {1, 1}, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(stroke.pulseSamples.empty());

    // A day later: the step and the stroke stop at the cap.
    stroke.advance(std::nullopt, {2, 2}, 100 + 86400);
    EXPECT_EQ(stroke.pulseSamples.size(), std::size_t(Stroke::maximumPulseCount));
    // Another 100 s would hold over 800 intervals, but the list is already full and keeps its
    // size.
    stroke.advance(std::nullopt, {2, 2}, 200 + 86400);
    EXPECT_EQ(stroke.pulseSamples.size(), std::size_t(Stroke::maximumPulseCount));

    // Pulses handed on mid-stroke do not lift the bound of one step.
    stroke.pulseSamples.clear();
    stroke.advance(std::nullopt, {2, 2}, 1e12);
    EXPECT_LE(stroke.pulseSamples.size(), std::size_t(Stroke::maximumPulsesPerStep));

    Stroke nonFinite;
    nonFinite.begin(0.5, {0, 0}, std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(*nonFinite.beganAt, 0);
}

TEST(AirbrushStroke, FinishAdvancesToTheReleaseWithTheCurrentPressure)
{
    Stroke stroke;
    stroke.begin(0.5, {0, 0}, 0);
    // Pulses at 0.12 and 0.24 s fall before the release at 0.25; no pressure is given, so the one
    // from begin applies.
    const std::vector<ImageEditorBrushStrokeSample> pulses = stroke.finish(std::nullopt, {0, 0}, 0.25);
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_DOUBLE_EQ(*pulses[1].pressure, 0.5);
    stroke.reset();
    EXPECT_EQ(stroke, Stroke{});
    // 0.25 / 0.12 is about 2.08, and only whole intervals count.
    EXPECT_EQ(Stroke::pulseCount(0.25), 2);
    EXPECT_EQ(Stroke::pulseCount(1e9), Stroke::maximumPulseCount);
    EXPECT_EQ(Stroke::pulseCount(-1), 0);
}

TEST(AirbrushStroke, TheCanvasClockOnlyMovesForward)
{
    double last = MonotonicClock::seconds();
    for (int i = 0; i < 1000; ++i) {
        const double now = MonotonicClock::seconds();
        // Equal readings are allowed, since two calls can fall within one tick of the clock.
        ASSERT_GE(now, last);
        last = now;
    }
}

} // namespace
} // namespace nilt
