/*
 * Runs the healing brush from end to end: images go through healedImage, which is given a source
 * offset, or spotHealedImage, which finds one, and the results are compared pixel by pixel.
 * imageOf and pixelsOf convert between the test buffers and PlatformImage. The last argument of
 * both calls is the layer that is painted over, separate from the images that supply the colours.
 * The stroke mask tests at the end compare strokeMask with coverage computed for the whole image.
 */
#include "HealingTestSupport.h"

#include "paint/retouch/ImageEditorHealingBrushKernel.h"
#include "paint/retouch/ImageEditorRetouchStrokeCoverage.h"
#include "pixels/ImageEditorRGBAImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

namespace K = ImageEditorHealingBrushKernel;
using test::Pixels;
using test::Rgba;
using Sample = ImageEditorBrushStrokeSample;

// An empty size makes one point equal one pixel. The result is dereferenced unchecked, so the
// bytes must fit the width and height.
PlatformImage imageOf(const Pixels& pixels, QSizeF size = {})
{
    return *ImageEditorRGBAImage::image(pixels.width, pixels.height, pixels.bytes,
                                        size.isEmpty() ? QSizeF(pixels.width, pixels.height) : size);
}

Pixels pixelsOf(const PlatformImage& image)
{
    // Uses the bitmap's pixel size and not the size in points, since the two can differ, as with
    // 20 pixels over 20.4 points.
    const QSize size = image.pixelSize();
    Pixels pixels(size.width(), size.height());
    pixels.bytes = *ImageEditorRGBAImage::premultipliedBytes(image, size.width(), size.height());
    return pixels;
}

// A smooth opaque gradient with a dark blemish of radius 3 at (32, 32).
Rgba gradientAt(int x, int y) { return {60 + 2 * x, 40 + y, 200 - x - y, 255}; }
Pixels blemishedGradient()
{
    Pixels pixels(64, 64);
    pixels.paint([](int x, int y) {
        // Distances are taken from pixel centres, hence the 0.5. Over 64 × 64 pixels the
        // gradient's colours stay between 40 and 200, so no channel wraps when stored as a byte.
        return std::hypot(x + 0.5 - 32, y + 0.5 - 32) < 3 ? Rgba{20, 10, 5, 255} : gradientAt(x, y);
    });
    return pixels;
}

// Scans the whole image and all four channels, so damage outside the stroke or to alpha counts as
// much as a poorly healed blemish.
int largestDifferenceFromGradient(const Pixels& pixels)
{
    int largest = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            for (int c = 0; c < 4; ++c)
                largest =
                    std::max(largest, std::abs(pixels.at(x, y)[std::size_t(c)] - gradientAt(x, y)[std::size_t(c)]));
        }
    }
    return largest;
}

TEST(HealingEntry, HealsABlemishOnAGradientToWithinAFewLevels)
{
    const PlatformImage layer = imageOf(blemishedGradient());
    // Guards the test itself: at (32, 32) blue is 136 in the gradient and 5 in the blemish, a
    // difference of 131, so a brush that did nothing could not pass.
    ASSERT_GT(largestDifferenceFromGradient(blemishedGradient()), 100);
    const std::vector<QPointF> dab = {{32, 32}};
    const std::vector<QPointF> stroke = {{30, 31}, {33, 32}, {34, 33}};
    // Level 1 uses the source unblurred; level 4 blurs it with radius 1.5 first.
    for (const int diffusion : {1, 4}) {
        const auto spot = K::spotHealedImage(dab, layer, diffusion, 12, 1, 0.8, layer);
        ASSERT_TRUE(spot) << diffusion;
        EXPECT_LE(largestDifferenceFromGradient(pixelsOf(*spot)), 3) << "spot, diffusion " << diffusion;

        // At offset (3, 20) the gradient is 6 higher in red, 20 higher in green and 23 lower in
        // blue, so a plain copy would miss the limit of 3. The copied colour has to be fitted to
        // the target.
        const auto sourced = K::healedImage(stroke, layer, layer, diffusion, {3, 20}, 12, 1, 0.8, layer);
        ASSERT_TRUE(sourced) << diffusion;
        EXPECT_LE(largestDifferenceFromGradient(pixelsOf(*sourced)), 3) << "source, diffusion " << diffusion;
    }
}

TEST(HealingEntry, AClickHealsADiscOfTheBrushDiameter)
{
    const Pixels white(40, 40, {255, 255, 255, 255});
    // White differs from both greys, so a pixel that stays white shows the layer and not the
    // target or the source.
    const PlatformImage layer = imageOf(white);
    // The target ring is grey 100 and the source ring grey 50: the source's
    // grey 50 is lifted to 100 where it paints.
    const PlatformImage target = imageOf(Pixels(40, 40, {100, 100, 100, 255}));
    const PlatformImage source = imageOf(Pixels(40, 40, {50, 50, 50, 255}));
    const std::vector<QPointF> click = {{20.5, 20.5}};
    const auto healed = K::healedImage(click, source, target, 1, {0, 0}, 10, 1, 1, layer);
    ASSERT_TRUE(healed);
    const Pixels result = pixelsOf(*healed);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The click is at the centre of pixel (20, 20) and the rim is excluded: pixel (24, 20)
            // is 4 away and painted, while (25, 20) is exactly 5 away and stays white.
            const bool inside = std::hypot(x + 0.5 - 20.5, y + 0.5 - 20.5) < 5;
            const Rgba expected = inside ? Rgba{100, 100, 100, 255} : Rgba{255, 255, 255, 255};
            EXPECT_EQ(result.at(x, y), expected) << x << "," << y;
        }
    }
}

TEST(HealingEntry, KeepsTheLayersPointSize)
{
    const PlatformImage layer = imageOf(Pixels(20, 10, {90, 90, 90, 255}), QSizeF(20.4, 10.2));
    const auto healed = K::healedImage(std::vector<QPointF>{{5, 5}}, layer, layer, 1, {8, 0}, 4, 1, 1, layer);
    ASSERT_TRUE(healed);
    // The fractional size must be carried over from the layer; working it out again from the 20 ×
    // 10 bitmap would lose it.
    EXPECT_EQ(healed->size, QSizeF(20.4, 10.2));
    EXPECT_EQ(healed->bitmap.size(), QSize(20, 10));
}

TEST(HealingEntry, SourceOutsideTheImageChangesNothing)
{
    const Pixels pixels = test::randomPixels(30, 30, 9);
    const PlatformImage layer = imageOf(pixels);
    for (const int diffusion : {1, 5}) {
        // The offset moves every source pixel past the right edge of the 30-pixel image. That
        // counts as success with nothing painted, so the layer must come back byte for byte,
        // partly transparent pixels included.
        const auto healed =
            K::healedImage(std::vector<QPointF>{{10, 10}, {14, 12}}, layer, layer, diffusion, {100, 0}, 6, 1, 1, layer);
        ASSERT_TRUE(healed);
        EXPECT_EQ(pixelsOf(*healed).bytes, pixels.bytes) << diffusion;
    }
}

TEST(HealingEntry, PressureWithoutPressuresActsAsPressureOff)
{
    const PlatformImage layer = imageOf(blemishedGradient());
    const PlatformImage other = imageOf(test::randomPixels(64, 64, 4));
    const std::vector<Sample> samples = {{{28, 30}, std::nullopt, std::nullopt},
                                         {{36, 33}, std::nullopt, std::nullopt}};
    // When no sample carries a pressure the flag must make no difference, and the 0.7 that only
    // the sample overloads take must have no effect. Both runs have to match the overload that
    // takes plain points.
    for (const bool pressure : {false, true}) {
        EXPECT_EQ(pixelsOf(*K::healedImage(samples, other, layer, pressure, 3, {0, 12}, 9, 0.8, 0.3, 0.7, layer)).bytes,
                  pixelsOf(*K::healedImage(std::vector<QPointF>{{28, 30}, {36, 33}}, other, layer, 3, {0, 12}, 9, 0.8,
                                           0.3, layer))
                      .bytes)
            << pressure;
        EXPECT_EQ(
            pixelsOf(*K::spotHealedImage(samples, layer, pressure, 3, 9, 0.8, 0.3, 0.7, layer)).bytes,
            pixelsOf(*K::spotHealedImage(std::vector<QPointF>{{28, 30}, {36, 33}}, layer, 3, 9, 0.8, 0.3, layer)).bytes)
            << pressure;
    }
}

TEST(HealingEntry, LightPressureHealsLess)
{
    const PlatformImage layer = imageOf(blemishedGradient());
    const std::vector<Sample> light = {{{32, 32}, 0.1, std::nullopt}};
    const std::vector<Sample> full = {{{32, 32}, 1.0, std::nullopt}};
    // Counts the pixels that differ in any channel, so it measures how large the healed area is
    // and not how strongly it changed.
    const auto changed = [&](const std::vector<Sample>& samples) {
        const Pixels before = blemishedGradient();
        const Pixels after = pixelsOf(*K::spotHealedImage(samples, layer, true, 1, 16, 1, 1, 0.5, layer));
        int count = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                count += after.at(x, y) != before.at(x, y);
        return count;
    };
    EXPECT_LT(changed(light), changed(full));
    // Without this check a light stroke that painted nothing at all would pass the comparison
    // above.
    EXPECT_GT(changed(light), 0);
}

TEST(HealingEntry, Failures)
{
    const PlatformImage layer = imageOf(Pixels(30, 30, {90, 90, 90, 255}));
    const std::vector<QPointF> inside = {{15, 15}};
    // With diameter 6 the stroke reaches 3 pixels, so even its rightmost point, at x = −10, ends
    // at −7, clear of the image.
    const std::vector<QPointF> farOutside = {{-20, 15}, {-10, 40}};
    EXPECT_FALSE(K::healedImage(std::vector<QPointF>{}, layer, layer, 1, {5, 0}, 6, 1, 1, layer));
    EXPECT_FALSE(K::spotHealedImage(std::vector<QPointF>{}, layer, 1, 6, 1, 1, layer));
    EXPECT_FALSE(K::healedImage(farOutside, layer, layer, 1, {5, 0}, 6, 1, 1, layer)) << "beyond the brush radius";
    EXPECT_FALSE(K::spotHealedImage(farOutside, layer, 1, 6, 1, 1, layer));
    EXPECT_FALSE(K::healedImage(inside, PlatformImage(), layer, 1, {5, 0}, 6, 1, 1, layer)) << "no source bitmap";
    EXPECT_FALSE(K::healedImage(inside, layer, layer, 1, {5, 0}, 6, 1, 1, PlatformImage({30, 30}, {})));
    // The bitmap is usable here, so the infinite width in points is the only cause of the refusal.
    const PlatformImage infinite({std::numeric_limits<double>::infinity(), 30}, layer.bitmap);
    EXPECT_FALSE(K::spotHealedImage(inside, layer, 1, 6, 1, 1, infinite));
    // Unlike the cases above, a NaN offset still yields an image, equal to the layer, just as an
    // offset past the edge does.
    const auto nanOffset = K::healedImage(inside, layer, layer, 4, {std::nan(""), 0}, 6, 1, 1, layer);
    ASSERT_TRUE(nanOffset) << "no source place: nothing painted";
    EXPECT_EQ(pixelsOf(*nanOffset).bytes, pixelsOf(layer).bytes);
    // The opaque square ends 5 pixels from the dab, while the first candidate offsets for diameter
    // 10 are 15 along one axis or 11 along both, so they land on transparent pixels.
    const PlatformImage transparentAround = imageOf([] {
        Pixels p(60, 60);
        for (int y = 25; y <= 35; ++y)
            for (int x = 25; x <= 35; ++x)
                p.set(x, y, {90, 90, 90, 255});
        return p;
    }());
    EXPECT_FALSE(K::spotHealedImage(std::vector<QPointF>{{30, 30}}, transparentAround, 1, 10, 1, 1, transparentAround))
        << "every place around is transparent";
}

// --- stroke mask ---

TEST(HealingStrokeMask, PlainPathIsTheSweepInsideTheBounds)
{
    for (const double hardness : {0.0, 0.5, 1.0}) {
        const std::vector<QPointF> points = {{20.3, 17.8}, {31.6, 24.1}};
        std::vector<Sample> samples;
        for (const QPointF& p : points)
            samples.push_back({p, 0.4, std::nullopt}); // pressures are ignored without usesPressure
        const auto bounds = K::strokeBounds(48, 40, points, 9);
        const auto mask = K::strokeMask(48, 40, samples, false, bounds, 9, hardness, 0.5);
        ASSERT_TRUE(mask);
        // The reference is computed for the whole image, without bounds. Inside the bounds the
        // mask must match it; outside them it must be 0, or cropping would cut off part of the
        // stroke.
        const std::vector<std::uint8_t> whole = K::strokeCoverage(48, 40, points, 9, hardness);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 48; ++x) {
                const std::uint8_t expected = whole[std::size_t(y * 48 + x)];
                if (bounds->contains(x, y))
                    ASSERT_EQ(mask->value(x, y), expected) << x << "," << y << " hardness " << hardness;
                else
                    ASSERT_EQ(expected, 0) << "coverage outside the bounds";
            }
        }
    }
}

TEST(HealingStrokeMask, PressurePathCropsTheRetouchCoverage)
{
    const std::vector<Sample> samples = {{{12, 12}, 0.3, std::nullopt}, {{24, 18}, 0.9, std::nullopt}};
    // Pressure can narrow the stroke, so the bounds come from the effective diameter. strokeMask
    // and retouchStrokeCoverage are both given the nominal 10 along with the samples, so passing
    // them d would apply the pressure twice.
    const double d = K::effectiveDiameter(samples, true, 10, 0.5);
    const std::vector<QPointF> points = {{12, 12}, {24, 18}};
    const auto bounds = K::strokeBounds(40, 30, points, d);
    const auto mask = K::strokeMask(40, 30, samples, true, bounds, 10, 0.6, 0.5);
    ASSERT_TRUE(mask);
    const auto whole = ImageEditorRetouchKernel::retouchStrokeCoverage(40, 30, samples, true, 10, 0.6, 0.5);
    for (int y = bounds->minY; y <= bounds->maxY; ++y)
        for (int x = bounds->minX; x <= bounds->maxX; ++x)
            ASSERT_EQ(mask->value(x, y), whole[std::size_t(y * 40 + x)]) << x << "," << y;
}

TEST(HealingStrokeMask, Refusals)
{
    const std::vector<Sample> plain = {{{10, 10}, std::nullopt, std::nullopt}};
    const std::vector<Sample> pressed = {{{10, 10}, 0.5, std::nullopt}};
    const auto own = K::strokeBounds(30, 30, std::vector<QPointF>{{10, 10}}, 6);
    ASSERT_TRUE(own);
    // The stroke's own bounds run from 7 to 13 each way. One more column on the left is still
    // inside the image, yet the path without pressure refuses it because it wants an exact match.
    K::PixelBounds grown = *own;
    --grown.minX;
    EXPECT_TRUE(K::strokeMask(30, 30, plain, false, own, 6, 1, 0.5));
    EXPECT_FALSE(K::strokeMask(30, 30, plain, false, grown, 6, 1, 0.5)) << "not the stroke's own bounds";
    EXPECT_FALSE(K::strokeMask(30, 30, plain, false, std::nullopt, 6, 1, 0.5));
    // Column 30 is one past the last of 30 columns, since maxX is included in the bounds.
    EXPECT_FALSE(K::strokeMask(30, 30, pressed, true, K::PixelBounds{0, 30, 0, 5}, 6, 1, 0.5))
        << "bounds past the image";
    EXPECT_FALSE(K::strokeMask(0, 30, pressed, true, own, 6, 1, 0.5));
}

} // namespace
} // namespace nilt
