/*
 * Runs the mask, contour, noise, opacity and stroke helpers on images small enough to work the
 * answers out by hand, and compares single pixels or whole bitmaps. Pixels are red, green, blue,
 * alpha with the colour premultiplied, so an expected colour byte moves in proportion when its
 * alpha does. Helpers return optionals: a new result is asserted before its pixels are read, so a
 * refusal fails the test rather than dereferencing nothing. Settings that change nothing must give
 * back an image equal to the input.
 */
#include "TestImages.h"

#include "pixels/ImageEditorBitmapMaskHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using namespace testimages;
using C = ImageEditorLayerEffectContour;

// Clear on the left, opaque white on the right. The halving is in whole numbers, so an odd width
// gives its extra column to the open side.
PlatformImage halfOpenMask(int width, int height)
{
    std::vector<Pixel> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(x < width / 2 ? Pixel{0, 0, 0, 0} : Pixel{255, 255, 255, 255});
    return imageOf(width, pixels);
}

TEST(MaskHelpers, MaskedByImageStretchesTheMaskToTheLargerSize)
{
    // The mask's edge at column 25 of 50 lands at column 50 of 100. The columns read, 20 and 80,
    // lie well away from it, so smoothing along the stretched edge cannot change them.
    const auto result = imageMaskedByImage(filled(100, 100, {0, 0, 255, 255}), halfOpenMask(50, 50));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->bitmap.size(), QSize(100, 100));
    EXPECT_EQ(pixelAt(*result, 20, 50)[3], 0);
    EXPECT_EQ(pixelAt(*result, 80, 50), (Pixel{0, 0, 255, 255}));
}

TEST(MaskHelpers, AdjustedMaskDensityAndFeather)
{
    const PlatformImage mask = imageOf(2, {{0, 0, 0, 0}, {255, 255, 255, 255}});
    EXPECT_EQ(*adjustedMaskImage(std::nullopt, 1, 0, mask), mask) << "density 1, no feather: the mask itself";
    // A density that is not a number counts as 1.
    EXPECT_EQ(*adjustedMaskImage(std::nullopt, std::numeric_limits<double>::quiet_NaN(), 0, mask), mask);
    const auto half = adjustedMaskImage(std::nullopt, 0.5, 0, mask);
    ASSERT_TRUE(half);
    // Density lifts the closed parts: at 0.5 a clear pixel becomes 255 × (1 − 0.5) = 127.5,
    // rounded to 128, while an open one stays 255. At −3 the clear pixel stops at 255, as it would
    // at density 0.
    EXPECT_EQ(pixelAt(*half, 0, 0), (Pixel{128, 128, 128, 128}));
    EXPECT_EQ(pixelAt(*half, 1, 0), (Pixel{255, 255, 255, 255}));
    const auto open = adjustedMaskImage(std::nullopt, -3, 0, mask);
    ASSERT_TRUE(open);
    EXPECT_EQ(pixelAt(*open, 0, 0)[3], 255);

    // Invalid sampling scales count as 1; a huge one is capped, not unbounded.
    const PlatformImage edge = halfOpenMask(40, 8);
    // Column 19 is the last closed one, so whatever alpha it has came across the edge from column
    // 20.
    const auto plain = adjustedMaskImage(std::nullopt, 1, 3, edge);
    ASSERT_TRUE(plain);
    EXPECT_GT(pixelAt(*plain, 19, 4)[3], 0) << "feathered across the edge";
    EXPECT_LT(pixelAt(*plain, 19, 4)[3], 255);
    for (const double scale : {0.0, -2.0, 67108865.0, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(adjustedMaskImage(scale, 1, 3, edge)->bitmap, plain->bitmap) << scale;
    EXPECT_TRUE(adjustedMaskImage(67108864.0, 1, 80, edge));
}

TEST(MaskHelpers, ContourRemapsAlphaKeepingStraightColour)
{
    const PlatformImage image = imageOf(4, {{64, 0, 0, 64}, {128, 64, 0, 128}, {255, 0, 255, 255}, {0, 0, 0, 0}});
    EXPECT_EQ(*contourMapped(C::linear, layerEffectContourDefaultRange, image), image);
    // A range of 0.5 doubles alpha: 64 becomes 128, and 128 stops at 255. Colour is scaled by the
    // alpha's real change, so green 64 becomes 64 × 255 / 128 = 127.5, rounded to 128.
    const auto doubled = contourMapped(C::linear, 0.5, image);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(pixelAt(*doubled, 0, 0), (Pixel{128, 0, 0, 128}));
    EXPECT_EQ(pixelAt(*doubled, 1, 0), (Pixel{255, 128, 0, 255}));
    EXPECT_EQ(pixelAt(*doubled, 2, 0), (Pixel{255, 0, 255, 255}));
    EXPECT_EQ(pixelAt(*doubled, 3, 0), (Pixel{0, 0, 0, 0}));
    const auto cone = contourMapped(C::cone, 1, image);
    ASSERT_TRUE(cone);
    // The cone peaks in the middle and falls back to nothing at full alpha, so the opaque pixel
    // loses its colour bytes as well.
    EXPECT_EQ(pixelAt(*cone, 1, 0)[3], 255);
    EXPECT_EQ(pixelAt(*cone, 2, 0), (Pixel{0, 0, 0, 0}));
}

TEST(MaskHelpers, NoiseHashAndNoise)
{
    struct Case {
        uint32_t x;
        uint32_t y;
        uint8_t byte;
    };
    // Fixed bytes pin the pattern itself. (1, 0) and (0, 1) differ, so swapping the coordinates
    // would show.
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 214}, Case{0, 1, 37}, Case{1, 1, 136}, Case{3, 7, 218}}) {
        EXPECT_EQ(effectNoiseHash(c.x, c.y).byte, c.byte) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(effectNoiseHash(c.x, c.y).value, c.byte / 255.0);
    }
    const PlatformImage image = filled(16, 16, {200, 100, 50, 200});
    EXPECT_EQ(*noiseApplied(0, image), image);
    // An image with a size but no bitmap comes back as it was, not as a failure.
    EXPECT_EQ(*noiseApplied(0.5, PlatformImage(QSizeF(3, 3), QImage())), PlatformImage(QSizeF(3, 3), QImage()));
    const auto noisy = noiseApplied(0.3, image);
    ASSERT_TRUE(noisy);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Noise only takes alpha away, here at most 0.3 of it: from 200 down to 140.
            const int alpha = pixelAt(*noisy, x, y)[3];
            EXPECT_GE(alpha, std::floor(200 * 0.7));
            EXPECT_LE(alpha, 200);
        }
    }
    EXPECT_EQ(scaledChannelByte(255, 0.5), 128);
    EXPECT_EQ(scaledChannelByte(200, 3), 255);
}

TEST(MaskHelpers, OpacityGrayAndAlphaExcess)
{
    const auto half = withOpacity(0.5, filled(2, 2, {255, 100, 0, 255}));
    ASSERT_TRUE(half);
    EXPECT_EQ(pixelAt(*half, 1, 1), (Pixel{128, 50, 0, 128}));

    // The gray comes from the mask's alpha, 77, not its colour bytes, 9. The size asked for is set
    // while pixel 1 still holds the second mask pixel.
    const auto gray = opaqueGrayMaskImage(QSizeF(4, 2), imageOf(2, {{0, 0, 0, 0}, {9, 9, 9, 77}}));
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->size, QSizeF(4, 2));
    EXPECT_EQ(pixelAt(*gray, 0, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*gray, 1, 0), (Pixel{77, 77, 77, 255}));

    const PlatformImage mine = imageOf(3, {{0, 0, 0, 0}, {0, 0, 0, 255}, {0, 0, 0, 100}});
    const PlatformImage other = imageOf(3, {{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 0}});
    // What counts is the second image's alpha beyond the first's: 255 − 0 at half opacity gives
    // 128, equal alphas give nothing, and 0 − 100 stops at 0. Bitmaps of different sizes give no
    // image.
    const auto excess = colorizedAlphaExcess(mine, other, {1, 0, 0, 0.5});
    ASSERT_TRUE(excess);
    EXPECT_EQ(pixelAt(*excess, 0, 0), (Pixel{128, 0, 0, 128}));
    EXPECT_EQ(pixelAt(*excess, 1, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*excess, 2, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_FALSE(colorizedAlphaExcess(mine, filled(2, 1, {0, 0, 0, 255}), {1, 0, 0, 1}));
}

TEST(MaskHelpers, StrokeBandsLieOutsideAndInsideTheShape)
{
    // A 10 x 10 opaque square in the middle of a 30 x 30 canvas.
    const PlatformImage content = filled(10, 10, {0, 0, 255, 255});
    const PlatformImage fill = filled(30, 30, {255, 0, 0, 255});
    const QRectF rect(10, 10, 10, 10);
    const QSizeF canvas(30, 30);
    // The square covers columns and rows 10 to 19, so a band of 3 outside it takes 7 to 9 and 20
    // to 22. Column 3 lies beyond its reach.
    const auto outside = outsideStrokeBand(content, fill, 3, rect, canvas);
    ASSERT_TRUE(outside);
    EXPECT_EQ(pixelAt(*outside, 8, 15), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*outside, 15, 21), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*outside, 15, 15)[3], 0);
    EXPECT_EQ(pixelAt(*outside, 3, 15)[3], 0);
    // A width of 0 draws the same band as a width of 1.
    EXPECT_EQ(outsideStrokeBand(content, fill, 0, rect, canvas)->bitmap,
              outsideStrokeBand(content, fill, 1, rect, canvas)->bitmap);

    // The inside band takes 10 to 12 and 17 to 19. The content is opaque right up to its bitmap's
    // border, so the band appears only if everything beyond that border counts as clear.
    const auto inside = insideStrokeBand(content, fill, 3, rect, canvas);
    ASSERT_TRUE(inside);
    EXPECT_EQ(pixelAt(*inside, 10, 15), (Pixel{255, 0, 0, 255})) << "a band along the rect's own edge too";
    EXPECT_EQ(pixelAt(*inside, 19, 12), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*inside, 15, 15)[3], 0);
    EXPECT_EQ(pixelAt(*inside, 5, 15)[3], 0);
}

} // namespace
} // namespace nilt
