/*
 * Pins down the byte arithmetic of blendProcessedImage on tiny images. Opacity and mask alpha set
 * how far a pixel moves from base to processed; normal mode moves the alpha too, multiply keeps
 * the base alpha, and dissolve chooses one of the two pixels whole. Bitmaps that are missing or
 * differ in size yield no image.
 */
#include "render/TestImages.h"

#include "render/ImageEditorBlendModeMath.h"
#include "render/filters/ImageEditorFilterBlend.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

using M = ImageEditorBlendMode;
using namespace testimages;

TEST(FilterBlend, MaskAlphaIsTheWeight)
{
    const PlatformImage base = filled(4, 1, {10, 20, 30, 255});
    const PlatformImage processed = filled(4, 1, {200, 100, 0, 255});
    // An opaque mask counts by its alpha only, whatever its colours.
    const PlatformImage mask = imageOf(2, {{0, 0, 0, 0}, {7, 7, 7, 255}});
    // The mask is 2 pixels wide and the image 4, so a mask pixel covers two columns. The expected
    // values have no mixture at columns 1 and 2, which a smoothing enlargement of the mask would
    // produce.
    const auto result = blendProcessedImage(base, processed, mask, M::normal, 1);
    ASSERT_TRUE(result);
    EXPECT_EQ(pixelAt(*result, 0, 0), (Pixel{10, 20, 30, 255}));
    EXPECT_EQ(pixelAt(*result, 1, 0), (Pixel{10, 20, 30, 255}));
    EXPECT_EQ(pixelAt(*result, 2, 0), (Pixel{200, 100, 0, 255}));
    EXPECT_EQ(pixelAt(*result, 3, 0), (Pixel{200, 100, 0, 255}));
}

TEST(FilterBlend, NormalInterpolatesPremultipliedBytesAlphaIncluded)
{
    const PlatformImage base = imageOf(2, {{10, 20, 30, 40}, {0, 0, 0, 0}});
    const PlatformImage processed = imageOf(2, {{21, 20, 0, 255}, {100, 50, 25, 101}});
    const auto result = blendProcessedImage(base, processed, std::nullopt, M::normal, 0.5);
    ASSERT_TRUE(result);
    EXPECT_EQ(pixelAt(*result, 0, 0), (Pixel{16, 20, 15, 148})); // 15.5 and 147.5 round up
    // Blue 12.5 and alpha 50.5 round up as well; a clear base pixel gains alpha in this mode.
    EXPECT_EQ(pixelAt(*result, 1, 0), (Pixel{50, 25, 13, 51}));
    EXPECT_EQ(result->size, base.size);
}

TEST(FilterBlend, OtherModesKeepTheBaseAlpha)
{
    const PlatformImage base = imageOf(3, {{0, 0, 0, 0}, {100, 50, 0, 200}, {255, 128, 64, 255}});
    const PlatformImage processed = filled(3, 1, {200, 100, 50, 255});
    const double opacity = 0.6;
    const auto result = blendProcessedImage(base, processed, std::nullopt, M::multiply, opacity);
    ASSERT_TRUE(result);
    // A clear base stays clear even under an opaque processed pixel. The loop below starts at 1
    // because its formula divides by the base alpha.
    EXPECT_EQ(pixelAt(*result, 0, 0), (Pixel{0, 0, 0, 0}));
    for (int x = 1; x < 3; ++x) {
        const Pixel b = pixelAt(base, x, 0);
        const double ab = b[3] / 255.0;
        const double top[3] = {200 / 255.0, 100 / 255.0, 50 / 255.0};
        Pixel want{};
        for (int c = 0; c < 3; ++c) {
            // The base colour is unpremultiplied, multiplied by the top and premultiplied again.
            // Red at x = 1: 100 / 200 = 0.5, times 200 / 255, times alpha 200 gives 78.43; at
            // opacity 0.6 the byte becomes 100 − 0.6 × 21.57 = 87.06, stored as 87.
            const double target = std::min(b[c] / 255.0 / ab, 1.0) * top[c] * ab * 255;
            want[c] = uint8_t(std::round(b[c] + (target - b[c]) * (255 / 255.0 * opacity)));
        }
        want[3] = b[3];
        EXPECT_EQ(pixelAt(*result, x, 0), want) << x;
    }
}

TEST(FilterBlend, DissolvePicksWholePixelsByPosition)
{
    const PlatformImage base = filled(40, 40, {0, 0, 255, 255});
    const PlatformImage processed = filled(40, 40, {255, 0, 0, 128});
    // Two equal calls must give equal bitmaps, so the choice of pixels may not depend on a random
    // state carried between calls.
    const auto first = blendProcessedImage(base, processed, std::nullopt, M::dissolve, 0.5);
    const auto second = blendProcessedImage(base, processed, std::nullopt, M::dissolve, 0.5);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->bitmap, second->bitmap);
    int replaced = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Pixel p = pixelAt(*first, x, y);
            ASSERT_TRUE(p == (Pixel{255, 0, 0, 128}) || p == (Pixel{0, 0, 255, 255})) << describe(p);
            // Alpha 128 occurs only in the processed image, so it marks a replaced pixel.
            replaced += p[3] == 128;
        }
    }
    // Opacity 0.5 should replace about 800 of the 1600 pixels, and 641 to 959 are accepted. If the
    // processed alpha of 128 also lowered the odds, about 400 would be replaced and the test would
    // fail.
    EXPECT_GT(replaced, 1600 * 4 / 10);
    EXPECT_LT(replaced, 1600 * 6 / 10);
}

TEST(FilterBlend, RefusesMismatchedOrMissingBitmaps)
{
    const PlatformImage base = filled(4, 4, {1, 2, 3, 255});
    EXPECT_FALSE(blendProcessedImage(base, filled(4, 5, {1, 2, 3, 255}), std::nullopt, M::normal, 0.5));
    EXPECT_FALSE(blendProcessedImage(base, PlatformImage(QSizeF(4, 4), QImage()), std::nullopt, M::normal, 0.5));
    // A mask without a bitmap is refused; it does not count as no mask, which is passed as
    // std::nullopt.
    EXPECT_FALSE(blendProcessedImage(base, base, PlatformImage(QSizeF(4, 4), QImage()), M::normal, 0.5));
}

} // namespace
} // namespace nilt
