/*
 * Checks the noise, unsharp mask and high pass kernels. Noise is a pure function of position and
 * channel, so expected bytes can be computed from noiseHash. The two sharpening kernels are
 * compared with boxMean, a slow direct count that knows nothing of how the kernels sum their
 * windows. Results are clamped between 0 and the pixel's alpha, which keeps them premultiplied.
 */
#include "FilterKernelTestSupport.h"

namespace nilt::test {
namespace {

TEST(NoiseHash, KnownValueAndRange)
{
    // About 0.2485. The pinned bytes in the tests below depend on this value, so a changed hash
    // shows up here first.
    EXPECT_DOUBLE_EQ(K::noiseHash(0, 0, 0), 40909.0 / 65535 * 2 - 1);
    for (uint64_t a = 0; a < 50; ++a) {
        const double v = K::noiseHash(a, a * 7, a % 3);
        EXPECT_GE(v, -1);
        EXPECT_LE(v, 1);
    }
}

TEST(AddNoise, BytesOfUniformGaussianAndLimits)
{
    struct Case {
        const char* name;
        Pixel in;
        std::optional<ImageEditorAddNoiseDistribution> distribution;
        Pixel out;
    };
    // At 100 percent the amplitude is 0.45, so uniform grey becomes 128 + 0.2485 × 0.45 × 255 =
    // 156.5, stored as 157. The last three rows hit the upper limit, the pixel's alpha: the noise
    // at this position is positive and their colour already equals the alpha.
    const std::vector<Case> cases = {
        {"uniform grey", {128, 128, 128, 255}, std::nullopt, {157, 157, 157, 255}},
        {"gaussian grey", {128, 128, 128, 255}, ImageEditorAddNoiseDistribution::gaussian, {73, 73, 73, 255}},
        {"transparent stays", {0, 0, 0, 0}, std::nullopt, {0, 0, 0, 0}},
        {"white stays white", {255, 255, 255, 255}, std::nullopt, {255, 255, 255, 255}},
        {"colour kept at alpha", {100, 100, 100, 100}, std::nullopt, {100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        S s;
        s.addNoiseAmountPercent = 100;
        s.addNoiseDistribution = c.distribution;
        const auto result = K::applyAddNoise(uniformImage(1, 1, c.in), s, 0);
        EXPECT_EQ(at(result, 0, 0), c.out) << c.name;
    }
}

TEST(AddNoise, DefaultsChannelsAndDocumentGrain)
{
    const PlatformImage grey = uniformImage(6, 4, {128, 128, 128, 255});
    // No settings at intensity 0.5: a shared value of amplitude 0.225.
    const auto half = K::applyAddNoise(grey, S{}, 0.5);
    const double z = K::noiseHash(0, 0, 0);
    // 128 + 0.2485 × 0.225 × 255 is about 142.3, stored as 142.
    EXPECT_EQ(at(half, 0, 0)[0], byteOf(128 / 255.0 + z * 0.225));
    for (int x = 0; x < 6; ++x) {
        const Pixel p = at(half, x, 1);
        EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << x;
    }
    S colour;
    colour.addNoiseAmountPercent = 100;
    // The third hash argument is the channel, so green and blue now draw values of their own
    // instead of sharing that of channel 0.
    colour.addNoiseMonochromatic = false;
    const Pixel p = at(K::applyAddNoise(grey, colour, 0), 0, 0);
    EXPECT_EQ(p[1], byteOf(128 / 255.0 + K::noiseHash(0, 0, 1) * 0.45));
    EXPECT_EQ(p[2], byteOf(128 / 255.0 + K::noiseHash(0, 0, 2) * 0.45));

    S scaled;
    scaled.addNoiseAmountPercent = 100;
    scaled.renderingScale = 2;
    const auto grain = K::applyAddNoise(grey, scaled, 0);
    for (int y = 0; y < 4; ++y) {
        // At scale 2 a grain covers 2 × 2 pixels: integer division maps x = 5 to 5 / 2 * 2 = 4,
        // the left column of its grain.
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(at(grain, x, y), at(grain, x / 2 * 2, y / 2 * 2)) << x << "," << y;
    }
    EXPECT_NE(at(grain, 0, 0), at(grain, 2, 0));
}

// Box means by counting every pixel of the cut window.
double boxMean(const QImage& image, int x, int y, int r, int c)
{
    long sum = 0;
    int count = 0;
    // The window is cut at the image border; pixels outside are neither repeated nor counted as 0.
    for (int yy = std::max(0, y - r); yy <= std::min(image.height() - 1, y + r); ++yy) {
        for (int xx = std::max(0, x - r); xx <= std::min(image.width() - 1, x + r); ++xx) {
            sum += pixelAt(image, xx, yy)[size_t(c)];
            ++count;
        }
    }
    // Divides by the pixels really visited: radius 2 at a corner counts 9, not 25.
    return double(sum) / count / 255;
}

TEST(UnsharpMask, MatchesBoxMeansOfTheCutWindow)
{
    // Taller than one band, so band starts are covered too.
    const QImage source = randomImage(37, 300, 8);
    struct Case {
        std::optional<double> pixels;
        double legacyRadius;
        double renderingScale;
        // r0 and r1 are the whole radii on either side of the scaled radius, and f is the way from
        // the first to the second. 1.25 px at scale 2 is 2.5, hence 2, 3 and 0.5. The legacy
        // radius is rounded instead, 2.4 to 2, and is ignored when a pixel radius is set.
        int r0;
        int r1;
        double f;
    };
    for (const Case& c : std::vector<Case>{{0.5, 1, 1, 0, 1, 0.5},
                                           {std::nullopt, 2.4, 1, 2, 2, 0},
                                           {1.25, 1, 2, 2, 3, 0.5},
                                           {std::nullopt, 1, 3, 3, 3, 0}}) {
        S s;
        s.unsharpRadiusPixels = c.pixels;
        s.unsharpRadius = c.legacyRadius;
        s.renderingScale = c.renderingScale;
        s.unsharpAmountPercent = 150;
        const auto result = K::applyUnsharpMask(PlatformImage(source), s, 1);
        ASSERT_TRUE(result);
        for (int y = 0; y < source.height(); y += 7) {
            for (int x = 0; x < source.width(); ++x) {
                const Pixel in = pixelAt(source, x, y);
                const double a = in[3] / 255.0;
                for (int ch = 0; ch < 3; ++ch) {
                    const double b0 = boxMean(source, x, y, c.r0, ch);
                    // A fractional radius mixes the means of two boxes. For 0.5 px the smaller box
                    // is the pixel itself.
                    const double blur = c.f > 0 ? b0 + (boxMean(source, x, y, c.r1, ch) - b0) * c.f : b0;
                    const double v = in[size_t(ch)] / 255.0;
                    const int expected = byteOf(std::min(std::max(v + 1.5 * (v - blur), 0.0), a));
                    // A tolerance of 0 asks for the exact byte.
                    ASSERT_NEAR(pixelAt(result->bitmap, x, y)[size_t(ch)], expected, 0)
                        << x << "," << y << " r0 " << c.r0 << " f " << c.f;
                }
                ASSERT_EQ(pixelAt(result->bitmap, x, y)[3], in[3]);
            }
        }
    }
}

TEST(UnsharpMask, ThresholdKeepsQuietPixelsAndZeroIntensityReturnsInput)
{
    // A soft step of 5 levels stays below a threshold of 10 levels.
    const PlatformImage soft = imageFrom(6, 3, [](int x, int) { return Pixel{100 + (x > 2 ? 5 : 0), 100, 100, 255}; });
    // Red differs from its blurred value by less than the 5 levels of the step, so threshold 10
    // suppresses even an amount of 500 percent, while threshold 0 lets the edge change.
    S s;
    s.unsharpThresholdLevels = 10;
    s.unsharpAmountPercent = 500;
    EXPECT_TRUE(samePixels(K::applyUnsharpMask(soft, s, 1), soft));
    s.unsharpThresholdLevels = 0;
    EXPECT_FALSE(samePixels(K::applyUnsharpMask(soft, s, 1), soft));
    // An explicit amount does not replace the intensity here, unlike for add noise: 0 returns the
    // input.
    EXPECT_TRUE(isSameObject(K::applyUnsharpMask(soft, s, 0), soft));
}

TEST(HighPass, FlatGreyRadiusFloorAndCutWindow)
{
    // On a flat image the pixel equals its mean, which leaves half the alpha: 127.5, stored as
    // 128.
    const auto flat = K::applyHighPass(uniformImage(5, 5, {40, 90, 200, 255}), S{}, 1);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(at(flat, x, y), (Pixel{128, 128, 128, 255}));
    }
    const QImage source = randomImage(13, 9, 2);
    S small;
    // Radii below 1 are raised to 1, so 0.2 must give the same bytes as 1. The explicit gain makes
    // the filter run at intensity 0.
    small.highPassRadius = 0.2;
    small.highPassGainPercent = 100;
    S one = small;
    one.highPassRadius = 1;
    const auto a = K::applyHighPass(PlatformImage(source), small, 0);
    const auto b = K::applyHighPass(PlatformImage(source), one, 0);
    EXPECT_EQ(pixelsOf(a->bitmap), pixelsOf(b->bitmap));
    // Corner pixel, r = 2: the mean of the 3 × 3 corner block.
    S two;
    two.highPassRadius = 2;
    two.highPassGainPercent = 300;
    const auto corner = K::applyHighPass(PlatformImage(source), two, 0);
    const Pixel in = pixelAt(source, 0, 0);
    for (int ch = 0; ch < 3; ++ch) {
        const double v = in[size_t(ch)] / 255.0;
        const double a0 = in[3] / 255.0;
        // Gain 300 percent triples the difference from the mean, half the alpha is added as mid
        // grey, and the sum is limited to 0 through alpha.
        EXPECT_EQ(at(corner, 0, 0)[size_t(ch)],
                  byteOf(std::min(std::max((v - boxMean(source, 0, 0, 2, ch)) * 3 + 0.5 * a0, 0.0), a0)));
    }
}

} // namespace
} // namespace nilt::test
