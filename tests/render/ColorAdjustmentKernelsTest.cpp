/*
 * Checks applyAdjustment for the colour adjustments against fixed pixel values and against
 * relations between two results. The helper turns a list of pixels into an image, applies one
 * adjustment and returns the pixels, so an expectation reads as input against output. Where the
 * exact values matter less than a rule, a test calls applyAdjustment on a generated image and
 * compares whole bitmaps. Pixels are premultiplied by alpha, so translucent inputs also exercise
 * the way to straight colour and back.
 */
#include "render/adjustments/KernelTestSupport.h"

#include "render/ImageEditorAdjustmentKernels.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::Pixel;
using Kind = ImageEditorAdjustment;

// The pixel count serves as the width, so the pixels form a single row and come back in the order
// given. A missing result records a failure and yields an empty list, which lets the caller's
// comparison fail too instead of reading an empty optional.
std::vector<Pixel> colorAdjustmentKernelsAdjusted(const std::vector<Pixel>& pixels, Kind kind,
                                                  const ImageEditorAdjustmentSettings& settings = {}, double amount = 1)
{
    const auto result = applyAdjustment(test::platformImageOf(int(pixels.size()), pixels), kind, settings, amount);
    EXPECT_TRUE(result.has_value());
    return result ? test::pixelsOf(result->bitmap) : std::vector<Pixel>{};
}

TEST(ColorAdjustmentKernels, ExactPixels)
{
    ImageEditorAdjustmentSettings balance;
    balance.colorBalanceShadowsCyanRed = 1;
    balance.colorBalanceMidtonesCyanRed = 1;
    balance.colorBalanceHighlightsCyanRed = 1;
    ImageEditorAdjustmentSettings hue;
    // For (200, 100, 50) the hue is 60 × (100 - 50) / (200 - 50) = 20 degrees. Turned by 90 it is
    // 110, just short of pure green: green takes the maximum 200, blue the minimum 50, and red is
    // 50 + 150 × (120 - 110) / 60 = 75.
    hue.hueSaturationHue = 90;
    const struct {
        const char* name;
        Kind kind;
        ImageEditorAdjustmentSettings settings;
        double amount;
        Pixel in;
        Pixel out;
    } cases[] = {
        {"vibrance from the amount", Kind::vibrance, {}, 0.5, {200, 100, 50, 255}, {220, 93, 30, 255}},
        // At luma ~0.5 all three bands act: the ramps overlap the middle.
        {"colour balance", Kind::colorBalance, balance, 1, {128, 128, 128, 255}, {212, 128, 128, 255}},
        {"photo filter warming 85", Kind::photoFilter, {}, 1, {100, 150, 200, 255}, {131, 145, 159, 255}},
        {"hue turned a quarter", Kind::hueSaturation, hue, 1, {200, 100, 50, 255}, {75, 200, 50, 255}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colorAdjustmentKernelsAdjusted({c.in}, c.kind, c.settings, c.amount), std::vector<Pixel>{c.out})
            << c.name;
}

TEST(ColorAdjustmentKernels, VibranceTakesTheAmountOnlyWhileUntouched)
{
    const QImage image = test::randomImage(16, 8, 3);
    ImageEditorAdjustmentSettings stored;
    stored.vibranceAmount = 0.5;
    const auto fromAmount = applyAdjustment(PlatformImage(image), Kind::vibrance, {}, 0.5);
    // The amount passed here is -1, opposite to the stored 0.5, so the two results can only agree
    // if the stored value wins over the argument.
    const auto fromStored = applyAdjustment(PlatformImage(image), Kind::vibrance, stored, -1);
    ASSERT_TRUE(fromAmount && fromStored);
    EXPECT_EQ(fromAmount->bitmap, fromStored->bitmap);
    // Without this, two results that both left the image alone would satisfy the equality above.
    EXPECT_NE(fromAmount->bitmap, image);
    // Greys stay exactly, whatever the amount.
    const std::vector<Pixel> greys{{0, 0, 0, 255}, {77, 77, 77, 255}, {40, 40, 40, 128}, {255, 255, 255, 255}};
    EXPECT_EQ(colorAdjustmentKernelsAdjusted(greys, Kind::vibrance, {}, 1), greys);
    EXPECT_EQ(colorAdjustmentKernelsAdjusted(greys, Kind::vibrance, {}, -1), greys);
}

TEST(ColorAdjustmentKernels, HueSaturation)
{
    const QImage image = test::randomImage(16, 8, 5, true);
    ImageEditorAdjustmentSettings forward;
    forward.hueSaturationHue = 180;
    ImageEditorAdjustmentSettings backward;
    backward.hueSaturationHue = -180;
    ImageEditorAdjustmentSettings beyond;
    beyond.hueSaturationHue = 540; // normalised to 180
    const auto a = applyAdjustment(PlatformImage(image), Kind::hueSaturation, forward);
    const auto b = applyAdjustment(PlatformImage(image), Kind::hueSaturation, backward);
    const auto c = applyAdjustment(PlatformImage(image), Kind::hueSaturation, beyond);
    ASSERT_TRUE(a && b && c);
    // Half a turn either way reaches the same hue, but the two sums may round differently, hence
    // one level of tolerance. The 540 case must match exactly, since it is brought to 180 before
    // any pixel is computed.
    EXPECT_LE(test::largestDifference(a->bitmap, b->bitmap), 1);
    EXPECT_EQ(a->bitmap, c->bitmap);

    ImageEditorAdjustmentSettings colorize;
    colorize.hueSaturationColorize = true;
    // With colorize on, saturation -1 takes out all colour, so the three channels must be equal
    // whatever the pixel was.
    colorize.hueSaturationSaturation = -1;
    for (const Pixel& p : colorAdjustmentKernelsAdjusted(test::pixelsOf(image), Kind::hueSaturation, colorize)) {
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
    }
}

TEST(ColorAdjustmentKernels, BlackAndWhite)
{
    ImageEditorAdjustmentSettings settings;
    settings.blackWhiteReds = 0.3;
    // Pure yellow has full value, so it becomes 0.7 × 255 = 178.5, which rounds up to 179.
    settings.blackWhiteYellows = 0.7;
    // Pure red gives the reds weight, pure yellow the yellows weight; a grey
    // gives its luma (0.3 × 255 = 76.5 rounds up).
    EXPECT_EQ(colorAdjustmentKernelsAdjusted({{255, 0, 0, 255}, {255, 255, 0, 255}, {128, 128, 128, 255}, {0, 0, 0, 0}},
                                             Kind::blackWhite, settings),
              (std::vector<Pixel>{{77, 77, 77, 255}, {179, 179, 179, 255}, {128, 128, 128, 255}, {0, 0, 0, 0}}));
    settings.blackWhiteReds = 1.5; // capped at 1 through V
    EXPECT_EQ(colorAdjustmentKernelsAdjusted({{255, 0, 0, 255}}, Kind::blackWhite, settings),
              (std::vector<Pixel>{{255, 255, 255, 255}}));
}

TEST(ColorAdjustmentKernels, ChannelMixerMonochrome)
{
    ImageEditorAdjustmentSettings settings;
    settings.channelMixerMonochrome = true;
    settings.channelMixerMonoRed = 1;
    settings.channelMixerMonoGreen = 0;
    settings.channelMixerMonoBlue = 0;
    // The constant is a fraction of the full range: 100 × 1 + 0.1 × 255 = 125.5, rounded to 126.
    // Green 7 and blue 250 have weight 0 and must not show.
    settings.channelMixerMonoConstant = 0.1;
    EXPECT_EQ(colorAdjustmentKernelsAdjusted({{100, 7, 250, 255}}, Kind::channelMixer, settings),
              (std::vector<Pixel>{{126, 126, 126, 255}}));
}

TEST(ColorAdjustmentKernels, PhotoFilterWithoutDensityChangesNothing)
{
    ImageEditorAdjustmentSettings settings;
    settings.photoFilterDensity = 0;
    settings.photoFilterPreset = ImageEditorPhotoFilterPreset::cooling80;
    // Near-black and translucent pixels are the ones where a needless round trip through rounding
    // would show first.
    const std::vector<Pixel> pixels{{0, 0, 0, 255}, {1, 0, 0, 255}, {100, 150, 200, 255}, {20, 30, 40, 64}};
    EXPECT_EQ(colorAdjustmentKernelsAdjusted(pixels, Kind::photoFilter, settings), pixels);
}

TEST(ColorAdjustmentKernels, SelectiveColorWhitesAndBlacks)
{
    ImageEditorAdjustmentSettings settings;
    settings.selectiveColorMethod = ImageEditorSelectiveColorMethod::absolute;
    settings.selectiveColorSettings.whites.black = 1;
    // Only the whites weight is non-zero on pure white (it is 1).
    EXPECT_EQ(colorAdjustmentKernelsAdjusted({{255, 255, 255, 255}, {255, 0, 0, 255}}, Kind::selectiveColor, settings),
              (std::vector<Pixel>{{0, 0, 0, 255}, {255, 0, 0, 255}}));
    ImageEditorAdjustmentSettings blacks;
    // Black -1 takes K from 1 to 0, and with C at 1 and M and Y at 0 the result is full green and
    // blue without red.
    blacks.selectiveColorSettings.blacks.black = -1;
    blacks.selectiveColorSettings.blacks.cyan = 1;
    // Pure black starts at K = 1 and C = M = Y = 0; relative cyan +1 fills C.
    EXPECT_EQ(colorAdjustmentKernelsAdjusted({{0, 0, 0, 255}}, Kind::selectiveColor, blacks),
              (std::vector<Pixel>{{0, 255, 255, 255}}));
}

} // namespace
} // namespace nilt
