/*
 * Pins the helper functions of the healing brush against values worked out by hand: stroke centre,
 * bounds and diameter, ring colour and radii, the mask record and the mode names. Bounds include
 * both ends and are written minX, maxX, minY, maxY. Bounds, colours and masks come back empty when
 * the input gives no usable answer, while effectiveDiameter and ringRadii fall back to a floor and
 * strokeCenter to the origin.
 */
#include "HealingTestSupport.h"

#include "editor/paint/ImageEditorHealingBrushMode.h"
#include "paint/retouch/ImageEditorHealingBrushKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

namespace K = ImageEditorHealingBrushKernel;
using test::Pixels;
using test::Rgba;

// NaN compares false with everything, so a plain check such as d < 1 lets it through. The cases
// below fix what each function does with it.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(HealingBrushMode, StoredNamesAreExactAndOrdered)
{
    EXPECT_EQ(fromString<ImageEditorHealingBrushMode>(u"spot"), ImageEditorHealingBrushMode::spot);
    EXPECT_EQ(fromString<ImageEditorHealingBrushMode>(u"source"), ImageEditorHealingBrushMode::source);
    EXPECT_FALSE(fromString<ImageEditorHealingBrushMode>(u"Spot"));
    EXPECT_EQ(allCases<ImageEditorHealingBrushMode>(),
              (std::array{ImageEditorHealingBrushMode::source, ImageEditorHealingBrushMode::spot}));
    EXPECT_EQ(titleKey(ImageEditorHealingBrushMode::spot), QStringLiteral("imageEditor.healingMode.spot"));
}

TEST(HealingSharedOperations, StrokeCenterIsTheBoxCentreNotTheMean)
{
    const std::vector<QPointF> points = {{0, 0}, {10, 0}, {10, 10}};
    // The mean of these points would be about (6.7, 3.3); their box runs from 0 to 10 each way, so
    // its centre is (5, 5).
    EXPECT_EQ(K::strokeCenter(points), QPointF(5, 5));
    EXPECT_EQ(K::strokeCenter({}), QPointF(0, 0));
}

TEST(HealingSharedOperations, StrokeBounds)
{
    struct Case {
        const char* name;
        std::vector<QPointF> points;
        double diameter;
        std::optional<K::PixelBounds> expected;
    };
    // The image is 20 × 20. Points with x from 10 to 14 and radius 2 give columns 8 to 16. Point
    // (1, 18) with radius 5 gives columns −4 to 6 and rows 13 to 23, cut to 0 to 6 and 13 to 19.
    const std::vector<Case> cases = {
        {"diameter 0 acts as radius 0.5", {{10.5, 10.5}}, 0, K::PixelBounds{10, 11, 10, 11}},
        {"diameter 1 the same", {{10.5, 10.5}}, 1, K::PixelBounds{10, 11, 10, 11}},
        {"grown by the radius", {{10, 12}, {14, 13}}, 4, K::PixelBounds{8, 16, 10, 15}},
        {"cut to the image", {{1, 18}}, 10, K::PixelBounds{0, 6, 13, 19}},
        {"outside by more than the radius", {{-10, 5}}, 4, std::nullopt},
        {"past the right edge", {{30, 5}}, 4, std::nullopt},
        {"no points", {}, 4, std::nullopt},
        {"non-finite point", {{nan, 5}}, 4, std::nullopt},
        {"NaN diameter", {{5, 5}}, nan, std::nullopt},
        {"infinite diameter", {{5, 5}}, inf, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(K::strokeBounds(20, 20, c.points, c.diameter), c.expected) << c.name;
    EXPECT_FALSE(K::strokeBounds(0, 20, cases[0].points, 4));
}

TEST(HealingSharedOperations, OffsetBoundsMoveAndCutButNeverGrow)
{
    const K::PixelBounds b{10, 14, 2, 6};
    // Offsets are rounded to whole pixels first: 2.5 becomes 3 and −1.4 becomes −1, so the size
    // stays the same.
    EXPECT_EQ(K::offsetBounds(b, 20, 20, 2.5, -1.4), (K::PixelBounds{13, 17, 1, 5}));
    // Columns 18 to 22 are cut to 18 to 19 and rows −2 to 2 to 0 to 2; the part outside is
    // dropped, not pushed back in.
    EXPECT_EQ(K::offsetBounds(b, 20, 20, 8, -4), (K::PixelBounds{18, 19, 0, 2}));
    EXPECT_FALSE(K::offsetBounds(b, 20, 20, 50, 0));
    EXPECT_FALSE(K::offsetBounds(b, 20, 20, nan, 0));
    EXPECT_FALSE(K::offsetBounds(b, 20, 20, 0, -inf));
    EXPECT_FALSE(K::offsetBounds(std::nullopt, 20, 20, 0, 0));
    EXPECT_FALSE(K::offsetBounds(b, 0, 20, 0, 0));
}

TEST(HealingSharedOperations, EffectiveDiameter)
{
    using Sample = ImageEditorBrushStrokeSample;
    const std::vector<Sample> noPressure = {{{5, 5}, std::nullopt, std::nullopt}};
    const std::vector<Sample> light = {{{5, 5}, 0.25, std::nullopt}, {{6, 5}, 0.5, std::nullopt}};
    EXPECT_EQ(K::effectiveDiameter(noPressure, true, 20, 0.5), 20) << "pressure on but no sample carries one";
    EXPECT_EQ(K::effectiveDiameter(light, false, 20, 0.5), 20);
    // The factor is 0.525, so the diameter is 10.5. Taking the largest factor and not the mean
    // keeps the widest part of the stroke inside bounds made from it.
    EXPECT_DOUBLE_EQ(K::effectiveDiameter(light, true, 20, 0.5), (0.5 * 0.95 + 0.05) * 20) << "largest factor";
    EXPECT_EQ(K::effectiveDiameter(light, true, 1, 0.5), 1) << "raised to 1";
    EXPECT_EQ(K::effectiveDiameter(noPressure, false, 0.3, 0.5), 1);
    EXPECT_EQ(K::effectiveDiameter(noPressure, false, nan, 0.5), 1);
    EXPECT_EQ(K::effectiveDiameter(light, true, nan, 0.5), 1);
}

TEST(HealingSharedOperations, RingMeanColorIsAlphaWeightedOverTheRingOnly)
{
    Pixels pixels(9, 9, {0, 0, 0, 0});
    pixels.set(4, 4, {255, 255, 255, 255}); // the centre: outside a ring of inner radius 1
    pixels.set(5, 4, {255, 0, 0, 255}); // distance 1
    pixels.set(4, 6, {0, 0, 128, 128}); // distance 2, half transparent blue
    pixels.set(4, 8, {0, 255, 0, 255}); // distance 4: beyond the outer radius
    // Both radii are included, so the pixels at distances 1 and 2 count. Their alphas add up to
    // 255 + 128 = 383, and the transparent pixels in the ring weigh nothing.
    const auto ring = K::ringMeanColor(pixels.bytes, 9, 9, 1, 2, 4, 4);
    ASSERT_TRUE(ring);
    // (255 + 0) / 383 red, 128 / 383 blue: the straight colours weighted by alpha.
    EXPECT_DOUBLE_EQ(ring->red, 255.0 / 383);
    EXPECT_DOUBLE_EQ(ring->green, 0);
    EXPECT_DOUBLE_EQ(ring->blue, 128.0 / 383);

    const auto disk = K::ringMeanColor(pixels.bytes, 9, 9, 0, 0, 4, 4);
    ASSERT_TRUE(disk);
    EXPECT_EQ(*disk, (ImageEditorHealingBrushColor{1, 1, 1}));

    // With no alpha in the ring the weighted mean would divide by 0, so there is no colour to
    // return.
    EXPECT_FALSE(K::ringMeanColor(pixels.bytes, 9, 9, 1, 1, 1, 1)) << "all transparent";
    EXPECT_FALSE(K::ringMeanColor(pixels.bytes, 9, 9, 0, 3, 100, 100)) << "wholly outside";
    EXPECT_FALSE(K::ringMeanColor(std::span(pixels.bytes).first(40), 9, 9, 0, 9, 4, 4)) << "short buffer";
    // The square of this radius is 2 to the power 80, which does not fit in 64 bits.
    EXPECT_TRUE(K::ringMeanColor(pixels.bytes, 9, 9, 0, 1LL << 40, 4, 4)) << "huge radius";
}

TEST(HealingSharedOperations, RingRadiiFollowTheDiameterWithFloors)
{
    EXPECT_EQ(K::ringRadii(10).inner, 6); // 5.5 rounded up
    EXPECT_EQ(K::ringRadii(10).outer, 9);
    EXPECT_EQ(K::ringRadii(1).inner, 1);
    EXPECT_EQ(K::ringRadii(1).outer, 2);
    EXPECT_EQ(K::ringRadii(nan).outer, 2);
    // Converting 1e300 straight to an integer would be undefined, so the diameter has to be
    // limited before that step.
    EXPECT_GT(K::ringRadii(1e300).outer, 1LL << 30) << "capped, not overflowed";
}

TEST(HealingSharedOperations, StrokeMaskRecordRefusesAMismatchedCount)
{
    // Three columns by two rows need 6 values, so 5 are refused; the next case has minX above
    // maxX.
    EXPECT_FALSE(K::StrokeMask::make({0, 2, 0, 1}, std::vector<std::uint8_t>(5)));
    EXPECT_FALSE(K::StrokeMask::make({2, 0, 0, 1}, {}));
    const auto mask = K::StrokeMask::make({3, 5, 7, 8}, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->width(), 3);
    // Coordinates are those of the image, not of the mask: (5, 8) is row 1, column 2 of the mask,
    // so index 1 × 3 + 2 = 5, which holds 6.
    EXPECT_EQ(mask->value(5, 8), 6);
    EXPECT_EQ(mask->value(3, 8), 4);
}

} // namespace
} // namespace nilt
