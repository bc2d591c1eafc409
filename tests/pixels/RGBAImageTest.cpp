/*
 * Builds tiny images from premultiplied RGBA bytes and reads them back at their own size or a
 * larger one. Refused input gives a result that tests false, so each image is asserted before it
 * is dereferenced.
 */
#include "pixels/ImageEditorRGBAImage.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

TEST(RGBAImage, RoundTripKeepsPremultipliedBytes)
{
    // No colour byte exceeds its pixel's alpha, as premultiplied pixels require: 64 under 128, 30
    // under 40.
    const std::vector<std::uint8_t> bytes = {255, 0, 0, 255, 0, 64, 0, 128, 0, 0, 0, 0, 10, 20, 30, 40};
    const auto made = ImageEditorRGBAImage::image(2, 2, bytes, QSizeF(1, 1));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->size, QSizeF(1, 1));
    EXPECT_EQ(ImageEditorRGBAImage::premultipliedBytes(*made, 2, 2), bytes);
}

TEST(RGBAImage, DrawsAtTheAskedSizeWithoutInterpolation)
{
    const std::vector<std::uint8_t> bytes = {255, 0, 0, 255, 0, 0, 255, 255};
    const auto made = ImageEditorRGBAImage::image(2, 1, bytes, QSizeF(2, 1));
    ASSERT_TRUE(made);
    const auto scaled = ImageEditorRGBAImage::premultipliedBytes(*made, 4, 1);
    // Each source pixel fills two columns; interpolation would mix red and blue in the middle
    // ones.
    const std::vector<std::uint8_t> expected = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    EXPECT_EQ(scaled, expected);
}

TEST(RGBAImage, RefusesBadSizesAndLengths)
{
    const std::vector<std::uint8_t> four(4, 0);
    EXPECT_FALSE(ImageEditorRGBAImage::image(1, 1, std::span(four).first(3), QSizeF(1, 1)));
    EXPECT_FALSE(ImageEditorRGBAImage::image(0, 1, {}, QSizeF(1, 1)));
    // Four bytes for each of 2^40 pixels is 2^42, which wraps to zero in 32 bits.
    EXPECT_FALSE(ImageEditorRGBAImage::image(1 << 20, 1 << 20, four, QSizeF(1, 1)));
    const auto made = ImageEditorRGBAImage::image(1, 1, four, QSizeF(1, 1));
    ASSERT_TRUE(made);
    EXPECT_FALSE(ImageEditorRGBAImage::premultipliedBytes(*made, 1, 0));
    EXPECT_FALSE(ImageEditorRGBAImage::premultipliedBytes(PlatformImage(), 1, 1));
}

} // namespace
} // namespace nilt
