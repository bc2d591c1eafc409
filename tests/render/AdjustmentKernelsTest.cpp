#include "render/adjustments/KernelTestSupport.h"

#include "render/ImageEditorAdjustmentKernels.h"
#include "support/AddressSpaceCap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

namespace nilt {
namespace {

using test::Pixel;
using Kind = ImageEditorAdjustment;

std::vector<Pixel> adjusted(const std::vector<Pixel>& pixels, Kind kind,
                            const ImageEditorAdjustmentSettings& settings = {}, double amount = 1)
{
    const auto result = applyAdjustment(test::platformImageOf(int(pixels.size()), pixels), kind, settings, amount);
    EXPECT_TRUE(result.has_value()) << toString(kind).toStdString();
    return result ? test::pixelsOf(result->bitmap) : std::vector<Pixel>{};
}

TEST(AdjustmentKernels, EveryKindKeepsTransparentPixelsClearAndColourWithinAlpha)
{
    const QImage image = test::randomImage(24, 16, 7);
    ImageEditorAdjustmentSettings settings;
    settings.brightnessContrastBrightness = 0.4;
    settings.exposureOffset = 0.3;
    settings.colorBalanceMidtonesCyanRed = 1;
    settings.channelMixerRedConstant = 0.8;
    settings.photoFilterDensity = 0.9;
    settings.gradientMapReverse = true;
    settings.gradientMapDither = true;
    settings.levelsOutputBlackPoint = 0.6;
    settings.curvesShadows = 1;
    for (const Kind kind : allCases<Kind>()) {
        for (const double amount : {1.0, -1.0, 0.5}) {
            const auto result = applyAdjustment(PlatformImage(image), kind, settings, amount);
            ASSERT_TRUE(result) << toString(kind).toStdString();
            EXPECT_TRUE(test::isValidPremultiplied(result->bitmap)) << toString(kind).toStdString() << " " << amount;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (test::pixelAt(image, x, y)[3] == 0 && kind != Kind::blur) {
                        EXPECT_EQ(test::pixelAt(result->bitmap, x, y), (Pixel{0, 0, 0, 0}))
                            << toString(kind).toStdString();
                    }
                }
            }
        }
    }
}

TEST(AdjustmentKernels, NeutralSettingsLeaveEveryPixelAsItWas)
{
    // Straight colour there and back must give the stored bytes again, for
    // semi-transparent pixels too.
    const QImage image = test::randomImage(32, 32, 11);
    ImageEditorAdjustmentSettings noFilter;
    noFilter.photoFilterDensity = 0;
    ImageEditorAdjustmentSettings noMix;
    noMix.photoFilterPreserveLuminosity = false;
    noMix.photoFilterDensity = 0;
    const struct {
        Kind kind;
        ImageEditorAdjustmentSettings settings;
        double amount;
    } cases[] = {
        {Kind::brightness, {}, 0},
        {Kind::contrast, {}, 0},
        {Kind::saturation, {}, 0},
        {Kind::hue, {}, 0},
        {Kind::blur, {}, 0},
        {Kind::sharpen, {}, 0},
        {Kind::exposure, {}, 0},
        {Kind::vibrance, {}, 0},
        {Kind::brightnessContrast, {}, 1},
        {Kind::shadowsHighlights, {}, 1},
        {Kind::levels, {}, 1},
        {Kind::curves, {}, 1},
        {Kind::hueSaturation, {}, 1},
        {Kind::colorBalance, {}, 1},
        {Kind::channelMixer, {}, 1},
        {Kind::photoFilter, noFilter, 1},
        {Kind::photoFilter, noMix, 1},
        {Kind::selectiveColor, {}, 1},
    };
    for (const auto& c : cases) {
        const auto result = applyAdjustment(PlatformImage(image), c.kind, c.settings, c.amount);
        ASSERT_TRUE(result);
        EXPECT_EQ(test::largestDifference(result->bitmap, image), 0) << toString(c.kind).toStdString();
    }
}

TEST(AdjustmentKernels, ResultKeepsPointSizeAndNeedsABitmap)
{
    const PlatformImage image(QSizeF(2.5, 1.5), test::imageOf(3, std::vector<Pixel>(6, Pixel{10, 20, 30, 255})));
    for (const Kind kind : {Kind::blur, Kind::invert, Kind::levels, Kind::gradientMap, Kind::hue}) {
        const auto result = applyAdjustment(image, kind, {}, 0);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->size, QSizeF(2.5, 1.5));
        EXPECT_EQ(result->bitmap.size(), QSize(3, 2));
        EXPECT_FALSE(applyAdjustment(PlatformImage(QSizeF(4, 4), QImage()), kind));
    }
}

TEST(AdjustmentKernels, InvertWorksOnStraightColour)
{
    // A transparent pixel stays clear instead of turning white above alpha 0.
    EXPECT_EQ(adjusted({{0, 0, 0, 0}, {32, 64, 96, 128}, {10, 20, 30, 255}}, Kind::invert),
              (std::vector<Pixel>{{0, 0, 0, 0}, {96, 64, 32, 128}, {245, 235, 225, 255}}));
}

TEST(AdjustmentKernels, ThresholdJudgesStraightLuma)
{
    // Amount −0.5 puts the threshold at 0.255: the half-transparent grey is
    // 0.5 in straight colour (its stored 64/255 would have been below).
    EXPECT_EQ(adjusted({{64, 64, 64, 128}}, Kind::threshold, {}, -0.5), (std::vector<Pixel>{{128, 128, 128, 128}}));
    const std::vector<Pixel> greys{{2, 2, 2, 255}, {3, 3, 3, 255}, {252, 252, 252, 255}, {253, 253, 253, 255}};
    // −1 compares luma with 0.01, 1 with 0.99, and an amount of 5 acts as 1.
    EXPECT_EQ(adjusted(greys, Kind::threshold, {}, -1),
              (std::vector<Pixel>{{0, 0, 0, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}));
    const std::vector<Pixel> atOne{{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}};
    EXPECT_EQ(adjusted(greys, Kind::threshold, {}, 1), atOne);
    EXPECT_EQ(adjusted(greys, Kind::threshold, {}, 5), atOne);
}

TEST(AdjustmentKernels, PosterizeLevelCount)
{
    const struct {
        double amount;
        int levels;
    } cases[] = {{0, 4},
                 {-3, 4},
                 {1, 2},
                 {100, 32},
                 {2.5, 3},
                 {2.4, 2},
                 {std::nan(""), 4},
                 {std::numeric_limits<double>::infinity(), 32}};
    for (const auto& c : cases)
        EXPECT_EQ(posterizeLevelCount(c.amount), c.levels) << c.amount;
    // Four levels are steps of 1/3: 0, 85, 170, 255.
    EXPECT_EQ(adjusted({{40, 50, 200, 255}}, Kind::posterize, {}, 0), (std::vector<Pixel>{{0, 85, 170, 255}}));
    EXPECT_EQ(adjusted({{40, 50, 200, 255}}, Kind::posterize, {}, 1), (std::vector<Pixel>{{0, 0, 255, 255}}));
}

TEST(AdjustmentKernels, ExposureTakesTheAmountOnlyWhileUntouched)
{
    // EV 2 × 0.5 = 1 doubles each channel before the clamp.
    EXPECT_EQ(adjusted({{60, 200, 0, 255}}, Kind::exposure, {}, 0.5), (std::vector<Pixel>{{120, 255, 0, 255}}));
    ImageEditorAdjustmentSettings offset;
    offset.exposureOffset = 0.1;
    // The normalised EV (0) is used; 60 + 25.5 rounds up.
    for (const double amount : {0.5, -1.0})
        EXPECT_EQ(adjusted({{60, 0, 0, 255}}, Kind::exposure, offset, amount), (std::vector<Pixel>{{86, 26, 26, 255}}));
}

TEST(AdjustmentKernels, BrightnessContrastOnStraightColour)
{
    ImageEditorAdjustmentSettings settings;
    settings.brightnessContrastBrightness = 0.1;
    settings.brightnessContrastContrast = 0.5;
    // Whatever the amount.
    for (const double amount : {1.0, 0.0, -1.0}) {
        EXPECT_EQ(adjusted({{100, 150, 200, 255}, {30, 60, 90, 128}}, Kind::brightnessContrast, settings, amount),
                  (std::vector<Pixel>{{112, 187, 255, 255}, {26, 71, 116, 128}}));
    }
}

TEST(AdjustmentKernels, LevelsAndCurvesWorkOnStraightColour)
{
    ImageEditorAdjustmentSettings levels;
    levels.levelsBlackPoint = 0.5;
    // Straight 0.5 sits on the black point; straight 1 stays 1.
    EXPECT_EQ(adjusted({{64, 64, 64, 128}, {128, 0, 128, 128}, {0, 0, 0, 0}}, Kind::levels, levels),
              (std::vector<Pixel>{{0, 0, 0, 128}, {128, 0, 128, 128}, {0, 0, 0, 0}}));
    ImageEditorAdjustmentSettings curves;
    curves.curvesRedMidtones = 1;
    curves.curvesMidtones = -1;
    // Composite first (0.5 → 0.15), then the channel curve (red: 0.15 →
    // 0.1352, where the curve sags below its first anchor); white and black stay.
    const auto out = adjusted({{255, 255, 255, 255}, {0, 0, 0, 255}, {64, 64, 64, 128}}, Kind::curves, curves);
    EXPECT_EQ(out[0], (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(out[1], (Pixel{0, 0, 0, 255}));
    // Green has only the composite curve: 0.15 of alpha 128 is 19.2.
    EXPECT_EQ(out[2], (Pixel{17, 19, 19, 128}));
}

TEST(AdjustmentKernels, AmountDrivenColourControls)
{
    // Desaturate: amount −1 and −2 both give the Rec. 709 grey.
    const std::vector<Pixel> colour{{255, 0, 0, 255}, {0, 255, 0, 255}};
    const std::vector<Pixel> grey{{54, 54, 54, 255}, {182, 182, 182, 255}};
    EXPECT_EQ(adjusted(colour, Kind::saturation, {}, -1), grey);
    EXPECT_EQ(adjusted(colour, Kind::saturation, {}, -2), grey);
    // Brightness adds the amount to each channel.
    EXPECT_EQ(adjusted({{100, 0, 250, 255}}, Kind::brightness, {}, 0.2), (std::vector<Pixel>{{151, 51, 255, 255}}));
    // Contrast 0 (amount −1) flattens everything to mid grey.
    EXPECT_EQ(adjusted({{10, 100, 250, 255}}, Kind::contrast, {}, -1), (std::vector<Pixel>{{128, 128, 128, 255}}));
}

// In a process of its own, capped so that the layer fits but its adjusted
// copy does not: the adjustment is refused as a shortage, which lets the
// history go and says so, where it came back as nothing, read as a layer
// that cannot be adjusted.
[[noreturn]] void adjustALayerWithNoRoomForItsCopy()
{
    QImage pixels(2048, 2048, workingFormat);
    pixels.fill(QColor(20, 120, 220));
    const PlatformImage layer(pixels);
    if (!test::capAddressSpace(std::size_t(8) << 20))
        std::_Exit(3);
    try {
        (void)applyAdjustment(layer, Kind::invert, {}, 1);
        std::_Exit(4);
    } catch (const std::bad_alloc&) {}
    std::_Exit(0);
}

TEST(AdjustmentKernels, ALayerWhoseCopyIsRefusedMemoryIsRefusedAsAShortage)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(adjustALayerWithNoRoomForItsCopy(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nilt
