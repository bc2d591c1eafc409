/*
 * Turns stamps into 8-bit coverage and checks the result in two ways: by hand-worked pixel values
 * for single dabs, build-up, wet edges and unusable input, and by comparison with a slow
 * rasteriser written out in full below. That reference visits each pixel for each dab, so it has
 * no tiles or dirty rectangles to get wrong. Both rasterisers are fed the same placed stamps and
 * must agree to the byte. The dirty-rectangle variant is then held against the full-size result.
 */
#include "paint/engine/ImageEditorBrushStrokeKernel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

namespace K = ImageEditorBrushStrokeKernel;
using Sample = ImageEditorBrushStrokeSample;

Sample brushRasterizationAt(double x, double y, std::optional<double> pressure = std::nullopt)
{
    return {QPointF(x, y), pressure, {}};
}

// Baseline for these tests: full hardness, opacity and flow, so a covered pixel reads 255 unless a
// test changes something. Fields not named here keep their defaults.
ImageEditorBrushStrokeSettings hardTip(double diameter)
{
    return {.diameter = diameter, .hardness = 1, .opacity = 1, .flow = 1, .spacing = 0.25};
}

// Coverage is stored row by row without padding. Nothing is bounds-checked, so callers must keep x
// below the width and y below the height.
std::uint8_t pixel(const std::vector<std::uint8_t>& coverage, int width, int x, int y)
{
    return coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)];
}

TEST(BrushStampRasterization, OneDabRampsOverOnePixelAtTheRim)
{
    const auto coverage = K::rasterizeStamps(100, 100, {brushRasterizationAt(50.5, 50.5)}, hardTip(10));
    ASSERT_EQ(coverage.size(), 10000u);
    for (int y = 40; y <= 60; ++y) {
        for (int x = 40; x <= 60; ++x) {
            // Pixels are sampled at their centres, so a dab at 50.5 is centred exactly on pixel
            // 50. With radius 5 the ramp runs from 4.5 to 5.5; pixel (55, 50) lies at distance 5
            // and gets 0.5 * 255 = 127.5, rounded to 128.
            const double d = std::hypot(x + 0.5 - 50.5, y + 0.5 - 50.5);
            const std::uint8_t got = pixel(coverage, 100, x, y);
            if (d <= 4.5)
                EXPECT_EQ(got, 255) << x << "," << y;
            else if (d >= 5.5)
                EXPECT_EQ(got, 0) << x << "," << y;
            else
                EXPECT_EQ(got, std::uint8_t(std::round((5.5 - d) * 255))) << x << "," << y;
        }
    }
    ImageEditorBrushStrokeSettings pencil = hardTip(10);
    pencil.edgeStyle = ImageEditorBrushEdgeStyle::aliased;
    const auto aliased = K::rasterizeStamps(100, 100, {brushRasterizationAt(50.5, 50.5)}, pencil);
    // The aliased edge has no ramp, and the radius itself is inside: pixel (55, 50), at distance
    // exactly 5, is fully covered.
    for (int y = 40; y <= 60; ++y)
        for (int x = 40; x <= 60; ++x)
            EXPECT_EQ(pixel(aliased, 100, x, y), std::hypot(x + 0.5 - 50.5, y + 0.5 - 50.5) <= 5 ? 255 : 0)
                << x << "," << y;
}

TEST(BrushStampRasterization, DabsBuildUpTowardTheOpacityLimitNeverPastIt)
{
    ImageEditorBrushStrokeSettings s = hardTip(4);
    s.flow = 0.5;
    // Two samples at one point place one dab; extra dabs come as separate
    // samples through scatterStamps, so lay them directly.
    const std::vector<Sample> twice{brushRasterizationAt(5.5, 5.5), brushRasterizationAt(5.5, 5.5 + 1e-3)};
    // The first dab gives 0.5, the second adds half of what is left: 0.5 + 0.5 * 0.5 = 0.75, and
    // 0.75 * 255 = 191.25 becomes 191.
    EXPECT_EQ(pixel(K::rasterizeStamps(11, 11, twice, s), 11, 5, 5), 191);
    s.opacity = 0.6;
    // The same two dabs would reach 0.75 again, but the limit stops them at 0.6, which is 153.
    EXPECT_EQ(pixel(K::rasterizeStamps(11, 11, twice, s), 11, 5, 5), 153);

    // With hardness 0 the value falls off smoothly from the centre.
    ImageEditorBrushStrokeSettings soft = hardTip(20);
    soft.hardness = 0;
    const auto falloff = K::rasterizeStamps(41, 41, {brushRasterizationAt(20.5, 20.5)}, soft);
    for (int x = 20; x < 31; ++x)
        EXPECT_GE(pixel(falloff, 41, x, 20), pixel(falloff, 41, x + 1, 20)) << x;
    EXPECT_EQ(pixel(falloff, 41, 20, 20), 255);
    // Pixel 31 is 11 away from the centre, beyond radius 10 plus the half-pixel ramp.
    EXPECT_EQ(pixel(falloff, 41, 31, 20), 0);
}

TEST(BrushStampRasterization, UnusableInputsGiveNothingOrAreDropped)
{
    EXPECT_TRUE(K::rasterizeStamps(0, 10, {brushRasterizationAt(1, 1)}, hardTip(4)).empty());
    EXPECT_TRUE(K::rasterizeStamps(10, 10, {}, hardTip(4)).empty());
    // Each of these samples is too far away or not finite. They are dropped one by one, yet the
    // result keeps its full size, unlike the empty results above.
    const auto ignored = K::rasterizeStamps(
        100, 100, {brushRasterizationAt(1e12, 5), brushRasterizationAt(NAN, 5), brushRasterizationAt(5, INFINITY)},
        hardTip(4));
    ASSERT_EQ(ignored.size(), 10000u);
    EXPECT_TRUE(std::ranges::all_of(ignored, [](std::uint8_t b) { return b == 0; }));

    // A vast or NaN diameter is held before it turns into work or memory:
    // the capped dab covers the small bitmap, a NaN one is a single pixel.
    ImageEditorBrushStrokeSettings huge = hardTip(1e9);
    const auto flooded = K::rasterizeStamps(16, 16, {brushRasterizationAt(8, 8)}, huge);
    EXPECT_TRUE(std::ranges::all_of(flooded, [](std::uint8_t b) { return b == 255; }));
    // Tilts that are not finite leave the tip round and upright.
    ImageEditorBrushStrokeSettings tilted = hardTip(6);
    tilted.tiltControlsShape = true;
    Sample wild = brushRasterizationAt(8.5, 8.5, NAN);
    wild.tilt = ImageEditorStylusTilt{NAN, INFINITY};
    EXPECT_EQ(K::rasterizeStamps(16, 16, {wild}, tilted),
              K::rasterizeStamps(16, 16, {brushRasterizationAt(8.5, 8.5)}, hardTip(6)));

    ImageEditorBrushStrokeSettings lost = hardTip(NAN);
    const auto dot = K::rasterizeStamps(16, 16, {brushRasterizationAt(8.5, 8.5)}, lost);
    // The dot has radius 0.5 and sits on the centre of pixel 8. The nearest neighbours are 1 away,
    // where the ramp has just reached 0, so exactly one byte is full.
    EXPECT_EQ(std::ranges::count_if(dot, [](std::uint8_t b) { return b == 255; }), 1);
}

TEST(BrushStampRasterization, WetEdgesThinTheInteriorButNotTheBorder)
{
    ImageEditorBrushStrokeSettings s = hardTip(30);
    s.wetEdgesEnabled = true;
    // Radius 15 around the line y = 10 covers the whole 20 by 20 bitmap evenly, so any difference
    // in the result comes from the wet-edge step and not from the dabs. The inside drops to 0.45 *
    // 255 = 114.75, rounded to 115.
    const auto coverage = K::rasterizeStamps(20, 20, {brushRasterizationAt(0, 10), brushRasterizationAt(20, 10)}, s);
    EXPECT_EQ(pixel(coverage, 20, 10, 10), std::uint8_t(std::round(0.45 * 255)));
    EXPECT_EQ(pixel(coverage, 20, 0, 10), 255) << "outside neighbours count as 0";

    const std::vector<double> flat(9, 1.0);
    const auto eroded = K::erodeCoverage(flat, 3, 3);
    EXPECT_DOUBLE_EQ(eroded[4], 0.45);
    EXPECT_DOUBLE_EQ(eroded[0], 1.0);
    EXPECT_EQ(K::erodeCoverage(flat, 2, 2), flat) << "a list of the wrong length comes back unchanged";
}

// The plain, whole-bitmap rasteriser the engine's tiled one must equal.
std::vector<std::uint8_t> referenceCoverage(int width, int height, const std::vector<Sample>& samples,
                                            const ImageEditorBrushStrokeSettings& settings)
{
    // The settings are clamped once up front, and the scatter and dab calls below all use the
    // clamped copy. Using the raw ones in either place could give dabs the engine never lays.
    const ImageEditorBrushStrokeSettings s = settings.clamped();
    std::vector<double> c(std::size_t(width) * std::size_t(height));
    const double exponent = K::pressureExponentFor(s.pressureSensitivity);
    for (const auto& stamp : K::scatterStamps(samples, s)) {
        const K::Dab d = K::dab(stamp, s, exponent);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const double dx = x + 0.5 - d.centerX, dy = y + 0.5 - d.centerY;
                double u = dx, v = dy;
                // Rotates the offset into the tip's own axes and stretches the short one, so a
                // flat tip can be measured as a circle. At roundness 0.3 a pixel 3 away across the
                // tip counts as 10 away. Nearly round tips skip this, where turning would change
                // nothing that matters.
                if (d.roundness < 0.9999) {
                    u = dx * d.cosine + dy * d.sine;
                    v = (dy * d.cosine - dx * d.sine) / d.roundness;
                }
                const double dist = std::hypot(u, v);
                double a;
                if (s.edgeStyle == ImageEditorBrushEdgeStyle::aliased) {
                    a = dist <= d.radius ? 1 : 0;
                } else {
                    a = std::clamp(d.radius + 0.5 - dist, 0.0, 1.0);
                    if (a > 0 && dist > d.hardRadius && d.hardRadius < d.radius) {
                        // Smooth falloff between the rim (t = 0) and the hard radius (t = 1). With
                        // radius 10 and hard radius 0, distance 7.5 gives t = 0.25 and 0.0625 *
                        // 2.5 = 0.15625. Taking the smaller of this and the ramp keeps the rim
                        // antialiased.
                        const double t = std::clamp((d.radius - dist) / (d.radius - d.hardRadius), 0.0, 1.0);
                        a = std::min(a, t * t * (3 - 2 * t));
                    }
                }
                if (s.noiseEnabled)
                    a *= K::noiseFactor(d.dynamicIndex, x, y);
                if (a > 0) {
                    double& old = c[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                    // Each dab covers a share of what is still uncovered, then stops at its own
                    // limit. Keeping the larger value matters when limits differ: a pixel already
                    // at 0.7 stays there under a dab limited to 0.6 instead of being lowered.
                    const double updated = std::min(old + (1 - old) * (a * d.flow), d.opacityLimit);
                    old = std::max(old, updated);
                }
            }
        }
    }
    // Erosion looks at neighbouring pixels, so it must wait until the last dab is laid. It also
    // works on the unrounded values; rounding first could shift bytes by one.
    if (s.wetEdgesEnabled)
        c = K::erodeCoverage(c, width, height);
    std::vector<std::uint8_t> bytes(c.size());
    for (std::size_t i = 0; i < c.size(); ++i)
        bytes[i] = std::uint8_t(std::round(c[i] * 255));
    return bytes;
}

TEST(BrushStampRasterization, DirtyRectCoverageEqualsAWholeBitmapComputation)
{
    // Spans several tiles, leaves the bitmap, flattens the tip.
    const int width = 150, height = 90;
    const std::vector<Sample> path{brushRasterizationAt(-10, 20, 0.2), brushRasterizationAt(40, 70, 0.9),
                                   brushRasterizationAt(140, 10, 0.5), brushRasterizationAt(149, 89)};
    // Each case starts from a hard 17 pixel tip and changes only what its tune function sets, so a
    // failure points at those settings.
    struct Case {
        const char* name;
        void (*tune)(ImageEditorBrushStrokeSettings&);
    };
    const Case cases[] = {
        {"hard round", [](auto&) {}},
        {"soft, flow and opacity",
         [](auto& s) {
             s.hardness = 0.3;
             s.flow = 0.4;
             s.opacity = 0.7;
         }},
        {"large soft",
         [](auto& s) {
             s.diameter = 41;
             s.hardness = 0.6;
             s.flow = 0.7;
         }},
        {"small soft",
         [](auto& s) {
             s.diameter = 7;
             s.hardness = 0.8;
             s.flow = 0.6;
         }},
        // Small dabs lay their core and their rim in separate passes.
        {"small hard",
         [](auto& s) {
             s.diameter = 13;
             s.flow = 0.5;
         }},
        {"small, soft all through",
         [](auto& s) {
             s.diameter = 15;
             s.hardness = 0;
             s.flow = 0.3;
             s.spacing = 0.05;
         }},
        {"tiny soft",
         [](auto& s) {
             s.diameter = 1.5;
             s.hardness = 0.5;
             s.flow = 0.8;
         }},
        {"pencil", [](auto& s) { s.edgeStyle = ImageEditorBrushEdgeStyle::aliased; }},
        {"flat turned tip with jitter",
         [](auto& s) {
             s.tipRoundness = 0.3;
             s.tipAngleDegrees = 35;
             s.angleJitter = 0.5;
             s.sizeJitter = 0.5;
             s.angleFollowsStrokeDirection = true;
         }},
        {"scatter, grain, wet edges",
         [](auto& s) {
             s.scatter = 1;
             s.scatterCount = 3;
             s.scatterBothAxes = true;
             s.noiseEnabled = true;
             s.wetEdgesEnabled = true;
             s.pressureControlsSize = true;
             s.pressureControlsFlow = true;
         }},
    };
    for (const Case& c : cases) {
        ImageEditorBrushStrokeSettings s = hardTip(17);
        c.tune(s);
        // Placed once and shared by both rasterisers, so a mismatch can only come from scattering
        // or rasterising, not from placement.
        const auto placed = K::placeStamps(path, QSizeF(width, height), s.diameter, s.spacing, s.smoothing);
        const auto fast = K::rasterizeStamps(width, height, placed, s);
        const auto slow = referenceCoverage(width, height, placed, s);
        ASSERT_EQ(fast.size(), slow.size()) << c.name;
        // Counts each differing pixel but prints only the first four, which keeps a broken case
        // readable.
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < fast.size(); ++i)
            if (fast[i] != slow[i] && ++mismatches < 5)
                ADD_FAILURE() << c.name << ": pixel " << i % width << "," << i / width << " got " << int(fast[i])
                              << " expected " << int(slow[i]);
        EXPECT_EQ(mismatches, 0u) << c.name;

        // The partial result carries its own rectangle, and its bytes are packed to that
        // rectangle's width, not the bitmap's.
        const K::StrokeCoverage part = K::rasterizeStampsInDirtyRect(width, height, placed, s);
        ASSERT_FALSE(part.rect.isEmpty()) << c.name;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Positions are shifted by the rectangle's corner before indexing. A pixel outside
                // counts as 0, so the comparison also proves that the rectangle left no covered
                // pixel out.
                const std::uint8_t inRect =
                    part.rect.contains(x, y)
                        ? part.bytes[std::size_t(y - part.rect.top()) * std::size_t(part.rect.width())
                                     + std::size_t(x - part.rect.left())]
                        : 0;
                ASSERT_EQ(inRect, fast[std::size_t(y) * width + std::size_t(x)]) << c.name << " " << x << "," << y;
            }
    }
}

} // namespace
} // namespace nilt
