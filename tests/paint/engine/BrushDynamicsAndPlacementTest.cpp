/*
 * Checks the brush kernel's arithmetic before any pixel is drawn: the repeatable random draws, the
 * pressure, size, angle and roundness factors, the shape of a single dab, and the placing,
 * smoothing and scattering of stamps. Nothing here keeps state between tests; each calls the
 * kernel with small literal inputs whose results can be worked out by hand. The order mirrors a
 * stroke, where samples become placed stamps, stamps are scattered, and each scattered stamp turns
 * into a dab.
 */
#include "paint/engine/ImageEditorBrushStrokeKernel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

namespace K = ImageEditorBrushStrokeKernel;
using Sample = ImageEditorBrushStrokeSample;

// Leaves the tilt unset; a test that needs tilt sets it on the returned sample.
Sample at(double x, double y, std::optional<double> pressure = std::nullopt) { return {QPointF(x, y), pressure, {}}; }

TEST(BrushDynamics, RandomDrawsAreSplitMixOfIndexAndChannel)
{
    // Exact literals pin the draws, so changing the mixing shows up here even if the new numbers
    // are just as evenly spread. Index 0 gives different values for size and opacity, which keeps
    // one dab's jitters independent.
    EXPECT_DOUBLE_EQ(K::jitterUnit(0, K::JitterChannel::size), 0.020535221540219584);
    EXPECT_DOUBLE_EQ(K::jitterUnit(0, K::JitterChannel::opacity), 0.5503703992416448);
    EXPECT_DOUBLE_EQ(K::jitterUnit(1, K::JitterChannel::flow), 0.1695764135527944);
    // Grain depends on the pixel and the dab, and is repeatable.
    EXPECT_EQ(K::noiseFactor(3, 10, 20), K::noiseFactor(3, 10, 20));
    EXPECT_NE(K::noiseFactor(3, 10, 20), K::noiseFactor(3, 11, 20));
    EXPECT_NE(K::noiseFactor(3, 10, 20), K::noiseFactor(4, 10, 20));
    // Negative dab indices and pixel positions must stay in the same half-open range, so grain
    // never takes away more than half of a dab's coverage.
    const double grain = K::noiseFactor(-5, -1, 7);
    EXPECT_GE(grain, 0.5);
    EXPECT_LT(grain, 1.0);
}

TEST(BrushDynamics, PressureCurveAndFactors)
{
    // The expected values fit 0.05 + 0.95 * pressure^e, with e being 2, 1 and 0.5 at sensitivity
    // 0, 0.5 and 1. Pressure 0.5 at sensitivity 0 gives 0.05 + 0.95 * 0.25 = 0.2875. Zero pressure
    // keeps the 0.05 floor, and NaN counts as full pressure.
    struct Case {
        double pressure, sensitivity, expected;
    };
    for (const Case& c : {Case{0, 0.5, 0.05}, Case{1, 0.3, 1}, Case{0.5, 0.5, 0.525}, Case{0.5, 0, 0.2875},
                          Case{0.5, 1, 0.7217514421272202}, Case{NAN, 0.5, 1}})
        EXPECT_DOUBLE_EQ(K::pressureFactor(c.pressure, c.sensitivity), c.expected)
            << "pressure " << c.pressure << " sensitivity " << c.sensitivity;

    EXPECT_EQ(K::jitteredScatterCount(7, 16, 1), K::jitteredScatterCount(7, 16, 1));
    // Even at full jitter a sample keeps at least one dab, otherwise the stroke would show gaps.
    for (std::int64_t i = 0; i < 2000; ++i)
        ASSERT_GE(K::jitteredScatterCount(i, 16, 1), 1) << "index " << i;
    // A full minimum diameter pins the size whatever pressure and jitter do.
    EXPECT_EQ(K::sizeFactor(true, 5, 0.05, 1, 1), 1);
    EXPECT_EQ(K::angleJitterDegrees(5, 0), 0);
    EXPECT_LE(K::jitteredRoundness(9, 0.8, 1, 0.2), 0.8);
    EXPECT_GE(K::jitteredRoundness(9, 0.8, 1, 0.2), 0.2);
}

TEST(BrushDynamics, DabTakesSizeShapeAndAngleFromSettingsAndStylus)
{
    ImageEditorBrushStrokeSettings s{.diameter = 10, .hardness = 0.4, .opacity = 1, .flow = 1, .spacing = 0.25};
    s.pressureControlsSize = true;
    const double exponent = K::pressureExponentFor(0.5);
    // No dab is smaller than one pixel across.
    K::Dab d = K::dab({at(5, 5, 0.0), 0, {1, 0}}, s.clamped(), exponent);
    // Pressure 0 scales the diameter to 10 * 0.05 = 0.5, which is raised to 1, hence radius 0.5.
    // The hard radius follows the raised size: 0.5 * 0.4 = 0.2.
    EXPECT_DOUBLE_EQ(d.radius, 0.5);
    EXPECT_DOUBLE_EQ(d.hardRadius, 0.2);

    s.pressureControlsSize = false;
    s.tiltControlsShape = true;
    s.tipAngleDegrees = 30;
    Sample upright = at(5, 5);
    upright.tilt = ImageEditorStylusTilt{0, 0};
    d = K::dab({upright, 0, {1, 0}}, s.clamped(), exponent);
    EXPECT_DOUBLE_EQ(d.roundness, 1);
    EXPECT_NEAR(d.sine, 0.5, 1e-12) << "an upright pen keeps the tip angle";

    Sample flat = at(5, 5);
    flat.tilt = ImageEditorStylusTilt{0, 1};
    d = K::dab({flat, 0, {1, 0}}, s.clamped(), exponent);
    // Full tilt along y squeezes the tip to a quarter of its width, and its azimuth replaces the
    // 30 degrees still set on the settings.
    EXPECT_DOUBLE_EQ(d.roundness, 0.25);
    EXPECT_NEAR(d.sine, 1, 1e-12) << "a tilted pen turns the tip to its azimuth (90)";
}

std::vector<double> xs(const std::vector<Sample>& samples)
{
    std::vector<double> out;
    for (const Sample& s : samples)
        out.push_back(s.point.x());
    return out;
}

TEST(BrushStampPlacement, SpacesDabsAlongThePathCarryingLeftovers)
{
    // The step is diameter times spacing, 10 * 0.25 = 2.5, and both ends of the path receive a
    // dab.
    EXPECT_EQ(xs(K::placeStamps({at(0, 0), at(10, 0)}, std::nullopt, 10, 0.25, 0)),
              (std::vector<double>{0, 2.5, 5, 7.5, 10}));
    // Step 5 over segments of 4 and 6: the second dab lies 1 into the second.
    EXPECT_EQ(xs(K::placeStamps({at(0, 0), at(4, 0), at(10, 0)}, std::nullopt, 10, 0.5, 0)),
              (std::vector<double>{0, 5, 10}));
    // A step is never below half a pixel.
    EXPECT_EQ(K::placeStamps({at(0, 0), at(2, 0)}, std::nullopt, 1, 0.25, 0).size(), 5u);
    // A click, however many samples it has, is one dab.
    EXPECT_EQ(K::placeStamps({at(3, 3), at(3, 3), at(3, 3)}, std::nullopt, 10, 0.25, 0).size(), 1u);
    EXPECT_TRUE(K::placeStamps({}, std::nullopt, 10, 0.25, 0).empty());
}

TEST(BrushStampPlacement, ClampsIntoTheCanvasAndFillsStylusGaps)
{
    // One reading sits in the middle sample, so the placed stamps on either side can only get 0.4
    // by having it carried backwards and forwards.
    const auto placed = K::placeStamps({at(-50, 5), at(200, 5, 0.4), at(200, 50)}, QSizeF(100, 100), 10, 1, 0);
    for (const Sample& s : placed) {
        EXPECT_GE(s.point.x(), 0);
        EXPECT_LE(s.point.x(), 100);
        ASSERT_TRUE(s.pressure);
        EXPECT_DOUBLE_EQ(*s.pressure, 0.4) << "before the first reading and after the last, its value holds";
    }
    // With no reading in the whole stroke, each stamp is given full pressure instead of being left
    // empty.
    const auto unpressured = K::placeStamps({at(0, 0), at(30, 0)}, std::nullopt, 10, 1, 0);
    for (const Sample& s : unpressured)
        EXPECT_EQ(s.pressure, 1.0);
    // Non-finite points never walk the path forever.
    EXPECT_FALSE(K::placeStamps({at(0, 0), at(INFINITY, 0), at(NAN, 3)}, std::nullopt, 1, 0.01, 0).empty());
}

TEST(BrushStampPlacement, SmoothingKeepsTheEndsAndPullsTheMiddle)
{
    // The y values alternate between 0 and 10, so averaging with neighbours must pull the first
    // peak below 10.
    const std::vector<Sample> zigzag{at(0, 0), at(1, 10), at(2, 0), at(3, 10), at(4, 0)};
    const auto smoothed = K::smoothSamples(zigzag, 1);
    ASSERT_EQ(smoothed.size(), zigzag.size());
    EXPECT_EQ(smoothed.front(), zigzag.front());
    EXPECT_EQ(smoothed.back(), zigzag.back());
    EXPECT_LT(smoothed[1].point.y(), 10);
    EXPECT_EQ(K::smoothSamples(zigzag, 0), zigzag);
}

TEST(BrushStampPlacement, ScatterIndicesNeverCollide)
{
    ImageEditorBrushStrokeSettings s{.diameter = 10, .hardness = 1, .opacity = 1, .flow = 1, .spacing = 0.25};
    const std::vector<Sample> samples{at(0, 0), at(5, 0), at(10, 0)};
    auto stamps = K::scatterStamps(samples, s);
    ASSERT_EQ(stamps.size(), 3u);
    EXPECT_EQ(stamps[2].dynamicIndex, 2);
    EXPECT_EQ(stamps[1].strokeDirection, QPointF(1, 0));

    s.scatterCount = 4;
    s.scatter = 1;
    stamps = K::scatterStamps(samples, s);
    ASSERT_EQ(stamps.size(), 12u);
    EXPECT_EQ(stamps[0].dynamicIndex, 0);
    EXPECT_EQ(stamps[3].dynamicIndex, 3);
    // Once scattering is on, sample n starts at index 16 * n, so the second sample begins at 16
    // although only four dabs came before it. Up to 16 dabs per sample therefore keep separate
    // random draws.
    EXPECT_EQ(stamps[4].dynamicIndex, 16);
    // The path runs along x, so y is the sideways offset alone, and the limit of 10 equals the
    // diameter.
    for (const auto& stamp : stamps)
        EXPECT_LE(std::abs(stamp.sample.point.y()), 10.0) << "scatter stays within one diameter across";
}

} // namespace
} // namespace nilt
