// The steps the compositor runs on a backdrop (adjustment layers, filters)
// and the transparency lock.

#include "CompositorFixtures.h"

#include "pixels/PixelMath.h"
#include "render/ImageEditorAdjustmentKernels.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "render/filters/ImageEditorFilterDispatch.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace fixtures;
using M = ImageEditorBlendMode;

TEST(AdjustmentLayer, OpacityAndMask)
{
    const PlatformImage backdrop = imageOf(2, {{100, 30, 200, 255}, {0, 0, 0, 0}});
    const auto adjusted = applyAdjustment(backdrop, ImageEditorAdjustment::invert);
    ASSERT_TRUE(adjusted);

    // Opacity 0 or below: the very same backdrop, even where the adjustment
    // could not run.
    for (const double opacity : {0.0, -1.0}) {
        // An empty result would fail this comparison too, since an empty optional never equals a
        // value.
        EXPECT_EQ(applyAdjustmentLayer(backdrop, ImageEditorAdjustment::invert, {}, std::nullopt, 1, opacity),
                  backdrop);
        const PlatformImage noBitmap(QSizeF(2, 1), QImage());
        EXPECT_EQ(applyAdjustmentLayer(noBitmap, ImageEditorAdjustment::invert, {}, std::nullopt, 1, opacity),
                  noBitmap);
    }
    // At opacity 1 the adjustment has to run, and without a bitmap it yields no result. The same
    // kind of image came back unchanged above, so an opacity of 0 or below must be settled before
    // the missing bitmap matters.
    EXPECT_FALSE(applyAdjustmentLayer(PlatformImage(QSizeF(2, 1), QImage()), ImageEditorAdjustment::invert, {},
                                      std::nullopt, 1, 1));

    // Opacity 1.5 and NaN count as 1: the adjusted image itself.
    for (const double opacity : {1.5, std::nan("")}) {
        const auto result = applyAdjustmentLayer(backdrop, ImageEditorAdjustment::invert, {}, std::nullopt, 1, opacity);
        ASSERT_TRUE(result);
        EXPECT_EQ(pixelsOf(*result), pixelsOf(*adjusted));
    }

    // A mask of another size is stretched over the backdrop.
    const auto masked = applyAdjustmentLayer(backdrop, ImageEditorAdjustment::invert, {}, maskOf(1, {0}), 1, 1);
    ASSERT_TRUE(masked);
    // The single mask byte 0 covers both pixels and hides the adjustment everywhere, so the
    // backdrop's own bytes return.
    EXPECT_EQ(pixelsOf(*masked), pixelsOf(backdrop));
}

// The transparency lock's formula for one pixel, as written.
Pixel lockedReference(Pixel edited, Pixel unedited)
{
    const int au = unedited[3];
    const int ae = edited[3];
    // This check comes before the one on the edited alpha, so a pixel clear on both sides stays
    // clear.
    if (au == 0)
        return clear;
    // An erased pixel has no colour left to recover, and ae is the divisor below, so zero must
    // leave here.
    if (ae == 0)
        return unedited;
    Pixel result{};
    for (int c = 0; c < 3; ++c) {
        // Dividing by ae gives the straight colour, au premultiplies it again and 255 brings it to
        // a 0 to 1 scale. With 50 at alpha 128 over alpha 255 this is 50 / 128 = 0.39, which ends
        // as byte 100.
        const double v = double(edited[std::size_t(c)]) / ae * au / 255;
        // The cap is 1, not the new alpha: 255 at alpha 100 over alpha 200 gives v = 2, capped to
        // byte 255, which stays above the alpha of 200.
        result[std::size_t(c)] = PixelMath::byteFromScaled(std::min(std::max(v, 0.0), 1.0) * 255);
    }
    result[3] = uint8_t(au);
    return result;
}

TEST(TransparencyLock, KeepsTheUneditedAlpha)
{
    struct Case {
        const char* name;
        Pixel edited;
        Pixel unedited;
        Pixel expected;
    };
    const Case cases[] = {
        {"painting on a transparent pixel", red, clear, clear},
        {"erasing restores the pixel", clear, {10, 20, 30, 200}, {10, 20, 30, 200}},
        {"halved alpha keeps the edit's colour", {50, 0, 25, 128}, {200, 200, 200, 255}, {100, 0, 50, 255}},
        {"colour above alpha is capped at 1", {255, 0, 0, 100}, {0, 0, 0, 200}, {255, 0, 0, 200}},
    };
    for (const Case& c : cases) {
        const auto result = imagePreservingTransparency(imageOf(1, {c.edited}), imageOf(1, {c.unedited}));
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(pixelAt(*result, 0, 0), c.expected) << c.name << ": " << describe(pixelAt(*result, 0, 0));
    }
    EXPECT_FALSE(imagePreservingTransparency(imageOf(1, {red}), PlatformImage(QSizeF(0, 1), QImage())));
}

TEST(TransparencyLock, MatchesTheFormulaForEveryColourAndAlphaPair)
{
    // Every colour byte under every edited alpha, against unedited alphas on
    // both sides of it and equal to it.
    std::vector<Pixel> edited;
    // Alpha starts at 1 because 0 takes the erasing branch, outside the formula. Each alpha fills
    // one row of 256 pixels, 65,280 in all; green falls as red rises and blue runs at half speed,
    // so the channels reach the alpha at different columns.
    for (int a = 1; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            edited.push_back({uint8_t(c), uint8_t(255 - c), uint8_t(c / 2), uint8_t(a)});
    const PlatformImage editedImage = imageOf(256, edited);
    for (const int shift : {0, 1, -37, 128}) {
        std::vector<Pixel> unedited;
        // The lower bound 1 keeps the unedited alpha out of the clear branch. At shift -37 an
        // edited alpha of 200 pairs with 163 and one of 20 with 1; at shift 128 the 200 pairs with
        // 255.
        for (const Pixel& p : edited)
            unedited.push_back({9, 9, 9, uint8_t(std::clamp(p[3] + shift, 1, 255))});
        const auto result = imagePreservingTransparency(editedImage, imageOf(256, unedited));
        ASSERT_TRUE(result);
        const std::vector<Pixel> got = pixelsOf(*result);
        int failures = 0;
        // At most five mismatches per shift are reported, since a wrong formula could otherwise
        // print tens of thousands of lines.
        for (std::size_t i = 0; i < got.size() && failures < 5; ++i) {
            const Pixel want = lockedReference(edited[i], unedited[i]);
            if (got[i] != want) {
                ++failures;
                ADD_FAILURE() << "shift " << shift << " edited " << describe(edited[i]) << " expected "
                              << describe(want) << " got " << describe(got[i]);
            }
        }
    }
}

// An empty radius differs from a radius of 0: with none set, intensity comes into play, as the
// intensity 0 case below shows.
ImageEditorFilterSettings blurRadius(std::optional<double> radius)
{
    ImageEditorFilterSettings settings;
    settings.gaussianBlurRadius = radius;
    return settings;
}

ImageEditorFilterSettings vignetteAmount(double percent)
{
    ImageEditorFilterSettings settings;
    settings.vignetteAmountPercent = percent;
    return settings;
}

TEST(FilterDispatch, ReturnsTheInputWhenNothingIsToBeDone)
{
    const PlatformImage image = imageOf(3, {red, white, red});
    const PlatformImage mask = maskOf(3, {0, 255, 255});
    struct Case {
        const char* name;
        ImageEditorFilter kind;
        ImageEditorFilterSettings settings;
        double intensity;
        double opacity;
        M mode;
        bool masked;
    };
    // A mask, a partial opacity or a mode such as multiply must not matter once the filter itself
    // has nothing to do.
    const Case cases[] = {
        {"zero radius, masked, multiply", ImageEditorFilter::gaussianBlur, blurRadius(0), 1, 1, M::multiply, true},
        {"no radius, intensity 0", ImageEditorFilter::gaussianBlur, blurRadius({}), 0, 1, M::normal, false},
        {"opacity 0", ImageEditorFilter::gaussianBlur, blurRadius(2), 1, 0, M::normal, false},
        {"negative opacity", ImageEditorFilter::gaussianBlur, blurRadius(2), 1, -3, M::normal, false},
        {"vignette amount 0, masked", ImageEditorFilter::vignette, vignetteAmount(0), 1, 0.5, M::screen, true},
    };
    for (const Case& c : cases) {
        const auto result = applyBlended(image, c.kind, c.settings, c.intensity, c.opacity, c.mode,
                                         c.masked ? std::optional(mask) : std::nullopt);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(*result, image) << c.name;
    }
}

TEST(FilterDispatch, MixesTheFilteredImageBackIn)
{
    const PlatformImage image = imageOf(3, {red, white, red});
    const auto filtered = applyFilter(image, ImageEditorFilter::gaussianBlur, blurRadius(1), 0);
    ASSERT_TRUE(filtered);
    // If the blur changed nothing, the comparisons with filtered below would pass for an
    // unfiltered image as well.
    EXPECT_NE(pixelsOf(*filtered), pixelsOf(image));

    // No mask, full opacity, normal (passThrough counts as normal): the
    // filtered image itself.
    for (const M mode : {M::normal, M::passThrough}) {
        // Intensity 0 does not stop the blur here, because the settings carry a radius of their
        // own. Opacity 1.5 counts as 1.
        const auto result = applyBlended(image, ImageEditorFilter::gaussianBlur, blurRadius(1), 0, 1.5, mode, {});
        ASSERT_TRUE(result);
        EXPECT_EQ(pixelsOf(*result), pixelsOf(*filtered));
    }
    const auto masked =
        applyBlended(image, ImageEditorFilter::gaussianBlur, blurRadius(1), 0, 1, M::normal, maskOf(3, {0, 0, 255}));
    ASSERT_TRUE(masked);
    // Mask 0 keeps the input pixel whatever the blur made of it; mask 255 takes the filtered one.
    EXPECT_EQ(pixelAt(*masked, 0, 0), red);
    EXPECT_EQ(pixelAt(*masked, 1, 0), white);
    EXPECT_EQ(pixelAt(*masked, 2, 0), pixelAt(*filtered, 2, 0));
}

TEST(FilterDispatch, AStoredRenderingScaleCannotMakeTheBlurUnbounded)
{
    // 1000 x 67,108,864 would be an absurd radius; it blurs as far as the
    // image's diagonal, which is already flat.
    const PlatformImage image = imageOf(4, {red, white, white, white});
    ImageEditorFilterSettings huge = blurRadius(1000);
    huge.renderingScale = 67108864;
    // For 4 x 1 pixels the diagonal is the square root of 17, about 4.12.
    ImageEditorFilterSettings diagonal = blurRadius(std::hypot(4.0, 1.0));
    const auto a = applyFilter(image, ImageEditorFilter::gaussianBlur, huge, 1);
    const auto b = applyFilter(image, ImageEditorFilter::gaussianBlur, diagonal, 1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(pixelsOf(*a), pixelsOf(*b));
}

} // namespace
} // namespace nilt
