/*
 * Checks the colour lookup and gradient map adjustments of applyAdjustment. Built-in looks and
 * gradients are held to fixed pixels, while custom cubes are built in code so that the right
 * answer is known beforehand: an identity cube must return its input, and one with red and blue
 * swapped must swap them. Malformed cubes must still give a result, equal to the source. Dithering
 * is compared with the same map undithered, by bounds and by its repeat rather than by fixed
 * values.
 */
#include "render/adjustments/KernelTestSupport.h"

#include "document/ImageEditorColorLookupCube.h"
#include "render/ImageEditorAdjustmentKernels.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::Pixel;
using Kind = ImageEditorAdjustment;

// A missing result is recorded as a failure and returned as an empty list, so the caller's
// comparison fails as well.
std::vector<Pixel> colorLookupKernelsAdjusted(const std::vector<Pixel>& pixels, Kind kind,
                                              const ImageEditorAdjustmentSettings& settings)
{
    const auto result = applyAdjustment(test::platformImageOf(int(pixels.size()), pixels), kind, settings);
    EXPECT_TRUE(result.has_value());
    return result ? test::pixelsOf(result->bitmap) : std::vector<Pixel>{};
}

// Each grid point holds its own coordinates scaled to 0..1, for d = 3 the steps 0, 0.5 and 1. Red
// runs fastest and blue slowest, so point (r, g, b) starts at index 3 × (r + d × (g + d × b)). The
// dimension must be at least 2, as d - 1 is the divisor.
ImageEditorColorLookupCube identityCube(qint64 d)
{
    ImageEditorColorLookupCube cube;
    cube.name = QStringLiteral("identity");
    cube.dimension = d;
    for (qint64 b = 0; b < d; ++b) {
        for (qint64 g = 0; g < d; ++g) {
            for (qint64 r = 0; r < d; ++r) {
                cube.values.push_back(double(r) / double(d - 1));
                cube.values.push_back(double(g) / double(d - 1));
                cube.values.push_back(double(b) / double(d - 1));
            }
        }
    }
    return cube;
}

TEST(ColorLookupKernels, BuiltInLooks)
{
    using Preset = ImageEditorColorLookupPreset;
    const struct {
        Preset preset;
        Pixel in;
        Pixel out;
    } cases[] = {
        {Preset::filmStock, {200, 100, 50, 255}, {225, 96, 26, 255}},
        {Preset::bleachBypass, {200, 100, 50, 255}, {164, 107, 76, 255}},
        // Grey: contrast and saturation leave it grey, only the offsets act.
        {Preset::moonlight, {128, 128, 128, 255}, {111, 123, 155, 255}},
        {Preset::tealOrange, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        ImageEditorAdjustmentSettings settings;
        settings.colorLookupPreset = c.preset;
        EXPECT_EQ(colorLookupKernelsAdjusted({c.in}, Kind::colorLookup, settings), std::vector<Pixel>{c.out})
            << toString(c.preset).toStdString();
    }
}

TEST(ColorLookupKernels, CustomCube)
{
    const QImage image = test::randomImage(32, 16, 9);
    ImageEditorAdjustmentSettings settings;
    settings.colorLookupPreset = ImageEditorColorLookupPreset::customCube;
    for (const qint64 d : {2, 3, 5, 17}) {
        settings.colorLookupCube = identityCube(d);
        const auto result = applyAdjustment(PlatformImage(image), Kind::colorLookup, settings);
        ASSERT_TRUE(result);
        EXPECT_EQ(test::largestDifference(result->bitmap, image), 0) << d;
    }
    // An unusable cube leaves every pixel as it was.
    ImageEditorColorLookupCube wrongCount = identityCube(3);
    // Dimension 3 calls for 3 × 27 = 81 values; this leaves 80.
    wrongCount.values.pop_back();
    ImageEditorColorLookupCube one = identityCube(2);
    // Set after building, because identityCube(1) would divide zero by zero. The 24 values of the
    // two-point cube stay in place, so neither the dimension nor the count fits.
    one.dimension = 1;
    for (const auto& cube : {wrongCount, one, ImageEditorColorLookupCube{}}) {
        settings.colorLookupCube = cube;
        const auto result = applyAdjustment(PlatformImage(image), Kind::colorLookup, settings);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->bitmap, image);
    }
    // A cube that swaps red and blue, looked up trilinearly.
    ImageEditorColorLookupCube swap = identityCube(2);
    // Values lie in triples, so a step of 3 lands on each red and i + 2 is its blue. The swap is
    // linear in the input, so interpolating between just two points per axis still gives it
    // exactly: (200, 100, 50) becomes (50, 100, 200).
    for (qsizetype i = 0; i < swap.values.size(); i += 3)
        std::swap(swap.values[i], swap.values[i + 2]);
    settings.colorLookupCube = swap;
    EXPECT_EQ(colorLookupKernelsAdjusted({{200, 100, 50, 255}, {25, 50, 100, 128}}, Kind::colorLookup, settings),
              (std::vector<Pixel>{{50, 100, 200, 255}, {100, 50, 25, 128}}));
}

TEST(ColorLookupKernels, GradientMap)
{
    ImageEditorAdjustmentSettings settings;
    // blackWhite: each pixel its own luma grey; reversed, the negative.
    EXPECT_EQ(colorLookupKernelsAdjusted({{200, 100, 50, 255}, {0, 0, 0, 0}}, Kind::gradientMap, settings),
              (std::vector<Pixel>{{118, 118, 118, 255}, {0, 0, 0, 0}}));
    // The luma grey 118 from above turns into 255 - 118 = 137.
    settings.gradientMapReverse = true;
    // Straight colour: half-transparent mid grey stays mid grey, and a clear
    // pixel stays clear instead of turning white.
    EXPECT_EQ(
        colorLookupKernelsAdjusted({{200, 100, 50, 255}, {64, 64, 64, 128}, {0, 0, 0, 0}}, Kind::gradientMap, settings),
        (std::vector<Pixel>{{137, 137, 137, 255}, {64, 64, 64, 128}, {0, 0, 0, 0}}));

    ImageEditorAdjustmentSettings sepia;
    sepia.gradientMapPreset = ImageEditorGradientMapPreset::sepia;
    // Luma 0.29 is halfway between the first two stops: (0.36, 0.225, 0.1).
    EXPECT_EQ(colorLookupKernelsAdjusted({{74, 74, 74, 255}, {0, 0, 0, 0}}, Kind::gradientMap, sepia),
              (std::vector<Pixel>{{92, 57, 26, 255}, {0, 0, 0, 0}}));

    ImageEditorAdjustmentSettings custom;
    custom.gradientMapPreset = ImageEditorGradientMapPreset::custom;
    // Only one shadow and one highlight channel are changed. The expected pixels therefore also
    // pin the defaults of the others: shadow green and blue at 0, highlight red and green at 1.
    custom.gradientMapShadowRed = 1;
    custom.gradientMapHighlightBlue = 0;
    EXPECT_EQ(colorLookupKernelsAdjusted({{0, 0, 0, 255}, {255, 255, 255, 255}}, Kind::gradientMap, custom),
              (std::vector<Pixel>{{255, 0, 0, 255}, {255, 255, 0, 255}}));
}

TEST(ColorLookupKernels, GradientMapDitherStaysNearTheUndithered)
{
    // Eight by eight pixels hold the four-pixel pattern twice each way, which the x + 4 and y + 4
    // reads below need. One flat colour means that differences between pixels come from the dither
    // alone.
    const QImage flat = test::imageOf(8, std::vector<Pixel>(64, Pixel{100, 100, 100, 255}));
    ImageEditorAdjustmentSettings settings;
    settings.gradientMapDither = true;
    const auto dithered = applyAdjustment(PlatformImage(flat), Kind::gradientMap, settings);
    settings.gradientMapDither = false;
    const auto plain = applyAdjustment(PlatformImage(flat), Kind::gradientMap, settings);
    ASSERT_TRUE(dithered && plain);
    // The offset is at most 0.0048828125 of the range: about 1.25 levels.
    EXPECT_LE(test::largestDifference(dithered->bitmap, plain->bitmap), 2);
    // The bound above would also hold if dithering did nothing, so the results must differ
    // somewhere.
    EXPECT_NE(dithered->bitmap, plain->bitmap);
    // The pattern repeats every four pixels both ways.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(test::pixelAt(dithered->bitmap, x, y), test::pixelAt(dithered->bitmap, x + 4, y + 4));
        }
    }
}

} // namespace
} // namespace nilt
