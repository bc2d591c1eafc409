/*
 * Checks the offset, wave, radial and liquify kernels against pixels worked out from formulas. The
 * gradient images encode position in colour, so an output byte tells which source position a
 * kernel sampled; random images serve where pixels must stay put. The kernels are called directly
 * with the intensity as last argument, and many calls pass 0 to show that an explicit amount works
 * without it. columns() and ramp() are built once and returned by reference, which lets a test
 * tell a returned input from an equal copy.
 */
#include "FilterKernelTestSupport.h"

namespace nilt::test {
namespace {

using Mode = ImageEditorOffsetUndefinedAreaMode;

// Column x carries 5x + 20 in R, G and B.
const PlatformImage& columns()
{
    static const PlatformImage image = imageFrom(40, 2, [](int x, int) {
        // Column 39 gives 215, so no value clips in a byte and neighbouring columns stay 5 levels
        // apart.
        const int v = 5 * x + 20;
        return Pixel{v, v, v, 255};
    });
    return image;
}

// Repeats the formula that fills columns(); the two must change together, or the expected offsets
// no longer match the image.
int columnValue(int x) { return 5 * x + 20; }

// R = 2x and G = 2y: a sample's position can be read off its bytes.
const PlatformImage& ramp()
{
    static const PlatformImage image = imageFrom(101, 101, [](int x, int y) { return Pixel{2 * x, 2 * y, 0, 255}; });
    return image;
}

S offsetBy(std::optional<double> x, std::optional<double> y, Mode mode, double scale = 1)
{
    S s;
    s.offsetXPixels = x;
    s.offsetYPixels = y;
    s.offsetUndefinedAreaMode = mode;
    s.renderingScale = scale;
    return normalized(s);
}

TEST(Offset, UndefinedAreaModes)
{
    struct Case {
        const char* name;
        S n;
        std::function<Pixel(int)> expected; // by output column
    };
    const auto grey = [](int v) { return Pixel{v, v, v, 255}; };
    // Output column x shows source column x minus the offset. With 10 px and wrapping, column 0
    // reads (0 + 30) % 40 = 30, which holds 5 × 30 + 20 = 170; at scale 2 the same setting moves
    // 20 px.
    const std::vector<Case> cases = {
        {"repeat edge", offsetBy(10, 0, Mode::repeatEdgePixels),
         [&](int x) { return grey(columnValue(std::max(0, x - 10))); }},
        {"transparent", offsetBy(10, 0, Mode::transparent),
         [&](int x) {
             return x < 10 ? Pixel{0, 0, 0, 0} : grey(columnValue(x - 10));
         }},
        {"wrap around", offsetBy(10, 0, Mode::wrapAround), [&](int x) { return grey(columnValue((x + 30) % 40)); }},
        {"scale 2 doubles", offsetBy(10, 0, Mode::transparent, 2),
         [&](int x) {
             return x < 20 ? Pixel{0, 0, 0, 0} : grey(columnValue(x - 20));
         }},
        {"half pixel transparent", offsetBy(0.5, 0, Mode::transparent),
         [&](int x) {
             // Half of column 0 and half of the clear area: 20 / 2 = 10, and alpha 255 / 2 = 127.5
             // rounds to 128.
             if (x == 0)
                 return Pixel{10, 10, 10, 128};
             return grey(byteOf(0.5 * columnValue(x - 1) / 255.0 + 0.5 * columnValue(x) / 255.0));
         }},
        // A remainder of −1e−17 rounds up to the width when the width is
        // added; it folds to column 0 instead of reading past the row.
        {"wrap never reads column W", offsetBy(1e-17, 1, Mode::wrapAround),
         [&](int x) { return grey(columnValue(x)); }},
    };
    for (const Case& c : cases) {
        // Both rows of the image are alike, so the vertical offset of 1 in the last case does not
        // change the expected colours.
        const auto result = K::applyOffset(columns(), c.n, 1);
        ASSERT_TRUE(result) << c.name;
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(at(result, x, 1), c.expected(x)) << c.name << " column " << x;
    }
}

TEST(Offset, LegacyFractionsScaleWithIntensity)
{
    // The legacy fraction 0.5 at intensity 1 moves the 40 px image by 10 px, a quarter of its
    // width. Column 0 then shows column 30, so this path wraps when no mode is set.
    S quarter;
    quarter.offsetX = 0.5;
    const auto shifted = K::applyOffset(columns(), normalized(quarter), 1);
    EXPECT_EQ(at(shifted, 10, 0)[0], columnValue(0));
    EXPECT_EQ(at(shifted, 0, 0)[0], columnValue(30));
    // At intensity 0 the kernel still renders: the pixels are equal but the image is a new one.
    const auto still = K::applyOffset(columns(), normalized(quarter), 0);
    EXPECT_TRUE(samePixels(still, columns()));
    EXPECT_FALSE(isSameObject(still, columns()));
}

TEST(Wave, ReturnsInputRowZeroAndFullPeakOnTheLastRow)
{
    // An amplitude this close to 0 hands back the input itself, even at intensity 1.
    S tiny;
    tiny.waveAmplitudePercent = 0.005;
    EXPECT_TRUE(isSameObject(K::applyWave(ramp(), tiny, 1), ramp()));
    S full;
    full.waveAmplitudePercent = 100; // ignores the intensity, even 0
    const auto waved = K::applyWave(ramp(), full, 0);
    ASSERT_TRUE(waved);
    // 101 px: peak 18.18 px; row 100 ends 2.25 periods down, at the peak.
    for (int x = 0; x < 101; x += 10)
        EXPECT_EQ(at(waved, x, 0), at(ramp(), x, 0));
    // Column 60 samples x = 60 − 18.18 = 41.82, so R is 83.64, rounded to 84; G stays 2 × 100
    // because rows move sideways.
    EXPECT_EQ(at(waved, 60, 100), (Pixel{byteOf(2 * (60 - 18.18) / 255.0), 200, 0, 255}));
    // 10 − 18.18 lies left of the image and is clamped to column 0, which gives R = 0.
    EXPECT_EQ(at(waved, 10, 100), (Pixel{0, 200, 0, 255}));
}

TEST(RadialKernels, RimCentreAndSamplePositions)
{
    // Inside the inscribed circle only: at or beyond it nothing moves.
    const PlatformImage wide(randomImage(200, 100, 3));
    S pinch;
    pinch.pinchAmountPercent = 100;
    S sphere;
    sphere.spherizeAmountPercent = -100;
    for (const auto& result : {K::applyPinch(wide, pinch, 0), K::applySpherize(wide, sphere, 0)}) {
        ASSERT_TRUE(result);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                // The centre of 200 × 100 pixels is (99.5, 49.5) and the inscribed radius is half
                // the shorter side, 50. The rim itself counts as outside.
                if (std::hypot(x - 99.5, y - 49.5) >= 50) {
                    ASSERT_EQ(at(result, x, y), pixelAt(wide.bitmap, x, y)) << x << "," << y;
                }
            }
        }
    }
    // With odd sides the centre falls on a pixel, (4, 3) for 9 × 7, and a radial mapping must
    // leave that point in place whatever its amount.
    const PlatformImage odd(randomImage(9, 7, 8));
    S ripple;
    ripple.rippleAmountPercent = 100;
    S twirl;
    twirl.liquifyTwirlAngleDegrees = 200;
    S bloat;
    bloat.liquifyBulgeAmountPercent = 100;
    for (const auto& result :
         {K::applyPinch(odd, pinch, 0), K::applySpherize(odd, sphere, 0), K::applyRipple(odd, ripple, 0),
          K::applyLiquifyTwirl(odd, twirl, 0), K::applyLiquifyPuckerBloat(odd, bloat, 0)})
        EXPECT_EQ(at(result, 4, 3), pixelAt(odd.bitmap, 4, 3));

    // 101 × 101: centre (50, 50), R = 50.5; pixel (75, 50) is 25 px out.
    const double R = 50.5;
    const double u = 25 / R;
    struct Case {
        const char* name;
        std::optional<PlatformImage> result;
        // Column of ramp() expected under output pixel (75, 50); doubled, it is the R byte.
        double sourceX;
    };
    S pinchIn;
    pinchIn.pinchAmountPercent = -100;
    S bulge;
    bulge.spherizeAmountPercent = 100;
    // Here u = 25 / 50.5 ≈ 0.495. The pinch scales the 25 px by about 0.771 and samples x ≈ 69.26,
    // R = 139; the spherize samples x ≈ 64.61, R = 129. Both read nearer the centre than 75, so
    // the picture appears enlarged.
    const std::vector<Case> cases = {
        {"pinch -1", K::applyPinch(ramp(), pinchIn, 0),
         50 + std::min(R, std::max(0.05, 1 - 0.9 * (1 - u) * (1 - u)) * 25)},
        {"spherize 1", K::applySpherize(ramp(), bulge, 0), 50 + R * (1 - std::sqrt(1 - u))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.result, 75, 50), (Pixel{byteOf(2 * c.sourceX / 255.0), 100, 0, 255})) << c.name;

    // Lens correction −1: the corner (r² = 2) samples a quarter of the way out.
    S lens;
    lens.lensDistortionAmountPercent = -100;
    // A quarter of the way from 50 to 0 is 37.5, and 2 × 37.5 = 75 in both channels.
    EXPECT_EQ(at(K::applyLensCorrection(ramp(), lens, 0), 0, 0), (Pixel{75, 75, 0, 255}));
    // +1: the corner samples 2.1 × as far, clamped onto the corner itself.
    lens.lensDistortionAmountPercent = 100;
    // Unclamped, the sample would lie at x = 50 + 2.1 × 50 = 155 and y = −55.
    EXPECT_EQ(at(K::applyLensCorrection(ramp(), lens, 0), 100, 0), (Pixel{200, 0, 0, 255}));
}

TEST(Liquify, PushTwirlAndPuckerBloat)
{
    // 201 × 201: R = 90.45, the centre pushed 0.25 × 0.42 × R px from its left.
    const PlatformImage big = imageFrom(201, 201, [](int x, int y) { return Pixel{x, y, 0, 255}; });
    S legacy;
    const auto pushed = K::applyLiquifyPush(big, normalized(legacy), 1);
    EXPECT_EQ(at(pushed, 100, 100), (Pixel{byteOf((100 - 0.25 * 0.42 * 90.45) / 255.0), 100, 0, 255}));
    // (10, 10) is about 127 px from the centre, outside the radius of 90.45, so the push does not
    // reach it.
    EXPECT_EQ(at(pushed, 10, 10), (Pixel{10, 10, 0, 255}));
    S pixels;
    pixels.liquifyPushXPixels = 5;
    pixels.liquifyPushYPixels = -3;
    pixels.renderingScale = 2;
    // Scale 2 turns (5, −3) into (10, −6). The centre gets the full push and samples against it,
    // at (100 − 10, 100 + 6).
    EXPECT_EQ(at(K::applyLiquifyPush(big, normalized(pixels), 0), 100, 100), (Pixel{90, 106, 0, 255}));
    S zero;
    zero.liquifyPushXPixels = 0;
    zero.liquifyPushYPixels = 0;
    const auto same = K::applyLiquifyPush(big, normalized(zero), 1);
    EXPECT_TRUE(samePixels(same, big));
    EXPECT_FALSE(isSameObject(same, big));

    S twirl;
    twirl.liquifyTwirlAngle = 0.5;
    S degrees;
    degrees.liquifyTwirlAngleDegrees = 135;
    // The legacy angle 0.5 at intensity 1 equals 135 degrees, so a full legacy unit is 270
    // degrees; the degrees setting ignores the intensity.
    EXPECT_EQ(pixelsOf(K::applyLiquifyTwirl(big, twirl, 1)->bitmap),
              pixelsOf(K::applyLiquifyTwirl(big, degrees, 0)->bitmap));
    S tiny;
    tiny.liquifyTwirlAngleDegrees = 0.00005;
    EXPECT_TRUE(isSameObject(K::applyLiquifyTwirl(big, tiny, 1), big));

    S bloat;
    bloat.liquifyBulgeAmountPercent = 100;
    // Pixel 145 is 45 px out, so u ≈ 0.498 and f ≈ 0.803; the sample lies at 100 + 36.14, byte
    // 136.
    const double u = 45 / 90.45;
    const double f = 1 - 0.78 * (1 - u) * (1 - u);
    EXPECT_EQ(at(K::applyLiquifyPuckerBloat(big, bloat, 0), 145, 100),
              (Pixel{byteOf((100 + 45 * f) / 255.0), 100, 0, 255}));
    // A 3 × 3 image still has a disc of radius 2.
    const PlatformImage small(randomImage(3, 3, 1, true));
    EXPECT_FALSE(samePixels(K::applyLiquifyPuckerBloat(small, bloat, 0), small));
}

} // namespace
} // namespace nilt::test
