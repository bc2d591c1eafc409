/*
 * Compares the minimum, maximum and median kernels with answers worked out by brute force from the
 * plain window around a pixel. windowValues gathers the samples of one channel, and the tests take
 * the extremum or sort them, then apply the limit by the pixel's alpha. The radius in a test case
 * is the one the settings should lead to, so the tables also fix how intensity, radius and
 * rendering scale combine. Small hand-made images cover the effects that are easy to name: a dot
 * that vanishes, an outline that holds, a speck that is smoothed away.
 */
#include "FilterKernelTestSupport.h"

namespace nilt::test {
namespace {

// Window values of one channel around (x, y), the window cut at the border.
std::vector<int> windowValues(const QImage& image, int x, int y, int r, int c)
{
    // Border pixels are not repeated: at a corner with radius 1 the list has four values, not
    // nine.
    std::vector<int> values;
    for (int yy = std::max(0, y - r); yy <= std::min(image.height() - 1, y + r); ++yy) {
        for (int xx = std::max(0, x - r); xx <= std::min(image.width() - 1, x + r); ++xx)
            values.push_back(pixelAt(image, xx, yy)[size_t(c)]);
    }
    return values;
}

TEST(MedianValue, UpperMiddleAndEmpty)
{
    // Sorted, the four values are 0.1, 0.2, 0.3, 0.4, and index 4 / 2 = 2 picks 0.3. There is no
    // averaging of the two middle values.
    EXPECT_EQ(K::medianValue({0.4, 0.1, 0.3, 0.2}), 0.3);
    EXPECT_EQ(K::medianValue({0.5, 0.1, 0.9}), 0.5);
    EXPECT_EQ(K::medianValue({}), 0);
}

TEST(MinimumMaximum, MatchesTheWindowExtremum)
{
    const QImage source = randomImage(23, 150, 11);
    struct Case {
        std::optional<double> radius;
        double t;
        double scale;
        int r;
    };
    // An explicit radius is multiplied by the scale whatever t is: 2 × 1.5 = 3 even at t = 0.
    // Without one, t = 0.5 leads to 3. A radius of 0.2 still gives a window of 1.
    for (const Case& c : std::vector<Case>{{1, 1, 1, 1}, {std::nullopt, 0.5, 1, 3}, {2, 0, 1.5, 3}, {0.2, 0, 1, 1}}) {
        for (bool isMaximum : {false, true}) {
            S s;
            s.morphologyRadius = c.radius;
            s.renderingScale = c.scale;
            const auto result = K::applyMinimumMaximum(PlatformImage(source), s, c.t, isMaximum);
            ASSERT_TRUE(result);
            for (int y = 0; y < source.height(); y += 3) {
                for (int x = 0; x < source.width(); ++x) {
                    const Pixel in = pixelAt(source, x, y);
                    const Pixel out = pixelAt(result->bitmap, x, y);
                    for (int ch = 0; ch < 3; ++ch) {
                        const auto v = windowValues(source, x, y, c.r, ch);
                        const int e =
                            isMaximum ? *std::max_element(v.begin(), v.end()) : *std::min_element(v.begin(), v.end());
                        // The maximum may come from a more opaque neighbour, so it is cut at the
                        // pixel's own alpha, which the kernel keeps.
                        ASSERT_EQ(out[size_t(ch)], std::min(e, in[3])) << x << "," << y << " r " << c.r;
                    }
                    ASSERT_EQ(out[3], in[3]);
                }
            }
        }
    }
}

TEST(MinimumMaximum, DotVanishesAndDiscKeepsItsOutline)
{
    const PlatformImage dot = imageFrom(5, 5, [](int x, int y) {
        return x == 2 && y == 2 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 255};
    });
    S one;
    one.morphologyRadius = 1;
    EXPECT_EQ(at(K::applyMinimumMaximum(dot, one, 1, false), 2, 2), (Pixel{0, 0, 0, 255}));
    const PlatformImage disc = imageFrom(9, 9, [](int x, int y) {
        return (x - 4) * (x - 4) + (y - 4) * (y - 4) <= 4 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0};
    });
    const auto grown = K::applyMinimumMaximum(disc, one, 1, true);
    // White cannot grow into the clear surroundings, because their alpha of 0 caps every channel
    // at 0, and the pixels inside are at the maximum already.
    EXPECT_EQ(pixelsOf(grown->bitmap), pixelsOf(disc.bitmap));
}

TEST(Median, MatchesTheSortedWindowMixedByIntensity)
{
    const QImage source = randomImage(31, 120, 17);
    struct Case {
        double t;
        double scale;
        int r;
    };
    // At scale 1 the intensities below one half expect radius 1, the others radius 2. The scale
    // multiplies that, 2 × 2 = 4 and 2 × 60 = 120, and a scale of 0.2 does not push it below 1.
    for (const Case& c :
         std::vector<Case>{{0.4, 1, 1}, {0.5, 1, 2}, {1, 1, 2}, {0.25, 1, 1}, {1, 2, 4}, {0.3, 0.2, 1}, {1, 60, 120}}) {
        const auto result = K::applyMedian(PlatformImage(source), c.t, c.scale);
        ASSERT_TRUE(result);
        for (int y = 0; y < source.height(); y += 5) {
            for (int x = 0; x < source.width(); ++x) {
                const Pixel in = pixelAt(source, x, y);
                for (int ch = 0; ch < 3; ++ch) {
                    auto v = windowValues(source, x, y, c.r, ch);
                    std::sort(v.begin(), v.end());
                    const double m = v[v.size() / 2] / 255.0;
                    const double own = in[size_t(ch)] / 255.0;
                    // Intensity also mixes: with own value 100, median 200 and t = 0.25 the result
                    // is 125, unless alpha is lower.
                    const int expected = byteOf(std::min(std::max(own + (m - own) * c.t, 0.0), in[3] / 255.0));
                    ASSERT_EQ(pixelAt(result->bitmap, x, y)[size_t(ch)], expected)
                        << x << "," << y << " t " << c.t << " scale " << c.scale;
                }
                ASSERT_EQ(pixelAt(result->bitmap, x, y)[3], in[3]);
            }
        }
    }
}

TEST(Median, SpeckTakesTheGreyAndRadiusStopsAtTheImage)
{
    const PlatformImage speck = imageFrom(5, 5, [](int x, int y) {
        return x == 2 && y == 2 ? Pixel{0, 0, 0, 255} : Pixel{120, 120, 120, 255};
    });
    EXPECT_EQ(at(K::applyMedian(speck, 1, 1), 2, 2), (Pixel{120, 120, 120, 255}));
    const QImage source = randomImage(6, 4, 9);
    // By the table above scale 3 means radius 6, which spans the 6 × 4 image from any pixel. A
    // scale of ten million must therefore change nothing, and must not make the work grow with the
    // radius asked for.
    EXPECT_EQ(pixelsOf(K::applyMedian(PlatformImage(source), 1, 3)->bitmap),
              pixelsOf(K::applyMedian(PlatformImage(source), 1, 1e7)->bitmap));
}

} // namespace
} // namespace nilt::test
