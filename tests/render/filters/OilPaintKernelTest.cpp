/*
 * Checks K::applyOilPaint in two ways. A brute-force reference recounts the luminance window of a
 * pixel and must agree with the kernel exactly on a random image, for several radii, level counts
 * and rendering scales. The other tests pin down results known without a reference: an image
 * handed back untouched, flat images, a tie between two levels, and the direction of the light.
 * The reference knows nothing of shine, so shine is judged by comparing two kernel results with
 * each other.
 */
#include "FilterKernelTestSupport.h"

namespace nilt::test {
namespace {

// The painted colour counted afresh for every pixel: the mean of the most
// frequent luminance level in the window, lower level on ties, mixed with
// the neighbouring levels by `clean`.
Pixel referenceOilPaint(const QImage& image, int x, int y, int r, int levels, double clean)
{
    std::vector<int> count(size_t(levels), 0);
    std::vector<std::array<long, 3>> sums(size_t(levels), {0, 0, 0});
    for (int yy = std::max(0, y - r); yy <= std::min(image.height() - 1, y + r); ++yy) {
        for (int xx = std::max(0, x - r); xx <= std::min(image.width() - 1, x + r); ++xx) {
            const Pixel p = pixelAt(image, xx, yy);
            const double l = 0.299 * p[0] / 255.0 + 0.587 * p[1] / 255.0 + 0.114 * p[2] / 255.0;
            // Rounding puts a luminance into the nearest of `levels` steps. With 8 levels a grey
            // of 128 gives 0.502 × 7 = 3.51, hence level 4, and white lands in level 7.
            const int k = std::clamp(int(std::round(l * (levels - 1))), 0, levels - 1);
            ++count[size_t(k)];
            for (int c = 0; c < 3; ++c)
                sums[size_t(k)][size_t(c)] += p[size_t(c)];
        }
    }
    int best = 0;
    // The window holds at least the pixel itself, so the winning level has a count above zero and
    // the division below is defined.
    for (int k = 1; k < levels; ++k) {
        if (count[size_t(k)] > count[size_t(best)])
            best = k;
    }
    const Pixel own = pixelAt(image, x, y);
    Pixel out = own;
    for (int c = 0; c < 3; ++c) {
        double p = sums[size_t(best)][size_t(c)] / 255.0 / count[size_t(best)];
        if (clean > 0) {
            long n = 0;
            long s = 0;
            // The range is cut at the first and last level. It includes `best`, so n is not zero,
            // and a `clean` of 0.4 moves p 40 % of the way to the pooled mean.
            for (int k = std::max(0, best - 1); k <= std::min(levels - 1, best + 1); ++k) {
                n += count[size_t(k)];
                s += sums[size_t(k)][size_t(c)];
            }
            p += (s / 255.0 / double(n) - p) * clean;
        }
        // Pixels are premultiplied, so no channel may exceed the pixel's own alpha, although the
        // mean comes from neighbours that may be more opaque.
        out[size_t(c)] = byteOf(std::min(std::clamp(p, 0.0, 1.0), own[3] / 255.0));
    }
    return out;
}

TEST(OilPaint, MatchesTheWindowHistogram)
{
    const QImage source = randomImage(29, 90, 12);
    struct Case {
        S settings;
        // The window radius, level count and mixing share that the settings should lead to,
        // spelled out for the reference.
        int r;
        int levels;
        double clean;
    };
    S defaults;
    S explicitOnes;
    explicitOnes.oilPaintRadius = 2;
    explicitOnes.oilPaintTonalLevels = 3; // behaves as 6
    explicitOnes.oilPaintCleanliness = 4;
    // Radius 1 at scale 2 must act as radius 2.
    S scaled;
    scaled.renderingScale = 2;
    scaled.oilPaintRadius = 1;
    // 10 × 10 asks for a radius of 100. The reference uses 90, which already covers the whole 29 ×
    // 90 image from any pixel, so both give the same window.
    S wholeImage;
    wholeImage.oilPaintRadius = 10;
    wholeImage.renderingScale = 10;
    for (const Case& c :
         std::vector<Case>{{defaults, 6, 8, 0}, {explicitOnes, 2, 6, 0.4}, {scaled, 2, 8, 0}, {wholeImage, 90, 8, 0}}) {
        const auto result = K::applyOilPaint(PlatformImage(source), c.settings, 1);
        ASSERT_TRUE(result);
        for (int y = 0; y < source.height(); y += 4) {
            for (int x = 0; x < source.width(); ++x)
                ASSERT_EQ(pixelAt(result->bitmap, x, y), referenceOilPaint(source, x, y, c.r, c.levels, c.clean))
                    << x << "," << y << " r " << c.r;
        }
    }
}

TEST(OilPaint, StylizationZeroUniformAndTies)
{
    const PlatformImage photo(randomImage(7, 7, 4));
    S none;
    none.oilPaintStylization = 0;
    // At stylization 0 the very same image object is expected back, not an equal copy.
    EXPECT_TRUE(isSameObject(K::applyOilPaint(photo, none, 1), photo));

    S all;
    all.oilPaintCleanliness = 10;
    all.oilPaintBristleDetail = 10;
    all.oilPaintShine = 10;
    all.oilPaintStylization = 5;
    // All samples of a flat image share one level, so its mean is the colour itself and none of
    // the strong settings may shift it, even on a single pixel.
    const PlatformImage flat = uniformImage(6, 5, {40, 90, 10, 200});
    EXPECT_TRUE(samePixels(K::applyOilPaint(flat, all, 1), flat));
    const PlatformImage single = uniformImage(1, 1, {40, 90, 10, 200});
    EXPECT_TRUE(samePixels(K::applyOilPaint(single, all, 1), single));

    // One black and one white pixel: one of each level, and the darker wins.
    const PlatformImage pair = platformImageOf(2, {{0, 0, 0, 255}, {255, 255, 255, 255}});
    // The default radius of 6 lets both pixels see the whole pair, so both of them turn black.
    const auto tie = K::applyOilPaint(pair, S{}, 1);
    EXPECT_EQ(at(tie, 0, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(at(tie, 1, 0), (Pixel{0, 0, 0, 255}));
}

TEST(OilPaint, ShineFollowsTheLightAndLightingOffDropsIt)
{
    // A bright band above lights the row under it: the light comes from the
    // upper right.
    const PlatformImage band = imageFrom(9, 9, [](int, int y) {
        return y < 4 ? Pixel{220, 220, 220, 255} : Pixel{60, 60, 60, 255};
    });
    S shine;
    shine.oilPaintRadius = 1;
    shine.oilPaintShine = 10;
    // In the window of (4, 4) the dark level wins six samples to three in either band image, so
    // the painted colour is the same with and without shine and the difference comes from the
    // light alone.
    const auto lit = K::applyOilPaint(band, shine, 1);
    S flat = shine;
    flat.oilPaintShine = 0;
    const auto plain = K::applyOilPaint(band, flat, 1);
    EXPECT_GT(at(lit, 4, 4)[0], at(plain, 4, 4)[0]);
    // The same band below the pixel (down-left of it) darkens it.
    const PlatformImage below = imageFrom(9, 9, [](int, int y) {
        return y > 4 ? Pixel{220, 220, 220, 255} : Pixel{60, 60, 60, 255};
    });
    EXPECT_LT(at(K::applyOilPaint(below, shine, 1), 4, 4)[0], at(K::applyOilPaint(below, flat, 1), 4, 4)[0]);
    S off = shine;
    off.oilPaintLightingEnabled = false;
    EXPECT_EQ(pixelsOf(K::applyOilPaint(band, off, 1)->bitmap), pixelsOf(plain->bitmap));
    // Alpha and transparency survive every step.
    const QImage photo = randomImage(12, 10, 6);
    const auto painted = K::applyOilPaint(PlatformImage(photo), shine, 1);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(pixelAt(painted->bitmap, x, y)[3], pixelAt(photo, x, y)[3]);
    }
    EXPECT_TRUE(isValidPremultiplied(painted->bitmap));
}

} // namespace
} // namespace nilt::test
