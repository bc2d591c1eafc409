/*
 * Checks how a filter's output is mixed back into its input, both by calling blendProcessedImage
 * directly and through applyBlended. The second route is compared with a plain applyFilter run on
 * the same settings, so the expected pixels come from the filter itself and the tests stay
 * independent of what a kernel draws.
 */
#include "FilterKernelTestSupport.h"

#include "render/ImageEditorDissolvePattern.h"
#include "render/filters/ImageEditorFilterBlend.h"

namespace nilt::test {
namespace {

using M = ImageEditorBlendMode;

TEST(FilterBlendStep, DissolveAtFullOpacityReplacesEveryPixel)
{
    // (46, 406) is a pixel whose dissolve value is exactly 1.
    ASSERT_EQ(dissolveValue(46, 406), 1.0);
    // 47 × 407 is the smallest image holding (46, 406), its bottom right pixel. Replacing pixels
    // where the value is strictly below the opacity would keep the base there, since 1 < 1 is
    // false.
    const PlatformImage base = uniformImage(47, 407, {10, 20, 30, 255});
    const PlatformImage processed = uniformImage(47, 407, {200, 100, 0, 255});
    const auto result = blendProcessedImage(base, processed, std::nullopt, M::dissolve, 1);
    ASSERT_TRUE(result);
    EXPECT_TRUE(samePixels(result, processed));
    // Through the filter step, with a mask so the plain case does not apply.
    const PlatformImage opaqueMask = uniformImage(47, 407, {0, 0, 0, 255});
    S s;
    s.offsetXPixels = 1;
    s.offsetUndefinedAreaMode = ImageEditorOffsetUndefinedAreaMode::repeatEdgePixels;
    const PlatformImage photo(randomImage(47, 407, 5, true));
    const auto filtered = applyFilter(photo, F::offset, s, 1);
    // Mask alpha 255 and opacity 1 give full weight, so the blended bytes must equal the filter's
    // own.
    const auto blended = applyBlended(photo, F::offset, s, 1, 1, M::dissolve, opaqueMask);
    ASSERT_TRUE(filtered && blended);
    EXPECT_EQ(pixelsOf(blended->bitmap), pixelsOf(filtered->bitmap));
}

TEST(FilterBlendStep, EveryKernelKindIsMixedBack)
{
    // Half opacity in normal: each byte the rounded mean of input and filter.
    const PlatformImage photo(randomImage(10, 8, 7, true));
    for (F kind : {F::emboss, F::median, F::wave, F::oilPaint, F::pixelate}) {
        const auto filtered = applyFilter(photo, kind, S{}, 1);
        const auto blended = applyBlended(photo, kind, S{}, 1, 0.5, M::normal, std::nullopt);
        ASSERT_TRUE(filtered && blended) << int(kind);
        // Alpha is mixed like the colours, and ties round away from zero: 11 and 14 give 12.5,
        // stored as 13.
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                const Pixel a = pixelAt(photo.bitmap, x, y);
                const Pixel b = pixelAt(filtered->bitmap, x, y);
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(pixelAt(blended->bitmap, x, y)[size_t(c)],
                              int(std::round(a[size_t(c)] + (b[size_t(c)] - a[size_t(c)]) * 0.5)))
                        << int(kind);
            }
        }
    }
}

} // namespace
} // namespace nilt::test
