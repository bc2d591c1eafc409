// The conversions between 8-bit masks and images that every channel and
// mask operation rests on.
#include "layers/masks/MasksFixture.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "editor/selection/ImageEditorChannelPreviewImages.h"
#include "pixels/ImageEditorMaskImageHelpers.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace ImageEditorChannelPreviewImages;

// Stores the four values as raw bytes in red, green, blue, alpha order without multiplying the
// colour by the alpha, so a test states exactly the bytes the conversions will read. Values must
// lie in 0 to 255, as the cast to uchar keeps just the low eight bits.
PlatformImage onePixel(int r, int g, int b, int a)
{
    QImage bitmap(1, 1, workingFormat);
    uchar* p = bitmap.scanLine(0);
    p[0] = uchar(r);
    p[1] = uchar(g);
    p[2] = uchar(b);
    p[3] = uchar(a);
    return PlatformImage(bitmap);
}

// The composite case is the luma: 0.299 · 10 + 0.587 · 20 + 0.114 · 30 = 18.15, stored as 18. The
// red and green cases pin the snapping one step from either end; the blue and alpha cases show
// that values in between pass unchanged.
TEST(ChannelMask, ReadsOneComponentOrTheLumaAndSnapsTheEnds)
{
    struct Case {
        PlatformImage pixel;
        ImageEditorChannelPreview channel;
        uint8_t expected;
    };
    const Case cases[] = {
        {onePixel(0, 0, 0, 0), ImageEditorChannelPreview::composite, 0},
        {onePixel(0, 0, 0, 0), ImageEditorChannelPreview::alpha, 0},
        {onePixel(10, 20, 30, 255), ImageEditorChannelPreview::composite, 18}, // 2.99 + 11.74 + 3.42
        {onePixel(255, 255, 255, 255), ImageEditorChannelPreview::composite, 255},
        {onePixel(1, 254, 100, 255), ImageEditorChannelPreview::red, 0}, // 1 snaps to 0
        {onePixel(1, 254, 100, 255), ImageEditorChannelPreview::green, 255}, // 254 snaps to 255
        {onePixel(1, 254, 100, 255), ImageEditorChannelPreview::blue, 100},
        {onePixel(50, 40, 30, 128), ImageEditorChannelPreview::alpha, 128},
    };
    for (const Case& c : cases) {
        const auto mask = channelMask(c.channel, QSizeF(1, 1), c.pixel);
        ASSERT_TRUE(mask);
        EXPECT_EQ(mask->alpha[0], c.expected) << toString(c.channel).toStdString();
    }
}

TEST(ChannelMask, SizesRoundHalfAwayFromZeroAndAlphaReadingDoesNotSnap)
{
    const PlatformImage pixel = onePixel(1, 1, 1, 1);
    // 0.4 alone would round to 0, so a side is held to at least one pixel. The 2.5 shows the
    // direction of rounding: half away from zero gives 3, half to even would give 2.
    EXPECT_EQ(channelMask(ImageEditorChannelPreview::red, QSizeF(0.4, 0.4), pixel)->size(), QSizeF(1, 1));
    EXPECT_EQ(channelMask(ImageEditorChannelPreview::red, QSizeF(2.5, 3.5), pixel)->size(), QSizeF(3, 4));
    // The same byte 1 that channelMask would turn into 0 has to survive here.
    EXPECT_EQ(maskFromImageAlpha(1, 1, pixel)->alpha[0], 1);
    // A point size without a bitmap yields no mask rather than an empty one.
    EXPECT_FALSE(channelMask(ImageEditorChannelPreview::red, QSizeF(2, 2), PlatformImage(QSizeF(2, 2), QImage())));
}

TEST(ChannelView, OneChannelAsOpaqueGrayAndTheCompositeAsItIs)
{
    // The alpha is 40 so that the two paths differ: the composite keeps it, while the green view
    // is opaque and uses the byte 20 as stored, not divided by the alpha.
    const PlatformImage pixel = onePixel(10, 20, 30, 40);
    const PlatformImage same = grayscaleChannelImage(ImageEditorChannelPreview::composite, pixel);
    EXPECT_EQ(same, pixel); // the very same image
    const PlatformImage green = grayscaleChannelImage(ImageEditorChannelPreview::green, pixel);
    EXPECT_EQ(green.bitmap.pixel(0, 0), qRgba(20, 20, 20, 255));
    EXPECT_EQ(ImageEditorChannelPreviewImages::symbolName(ImageEditorChannelPreview::blue), "b.circle");
}

TEST(MaskImages, OpaqueGrayRefusesAWrongByteCount)
{
    // A 4 × 3 image needs 12 bytes. With ten the bitmap is left out, yet the requested point size
    // stays on the result.
    const std::vector<uint8_t> tenBytes(10, 7);
    const PlatformImage image = opaqueGrayImage(4, 3, tenBytes, QSizeF(40, 30));
    EXPECT_FALSE(image.hasBitmap());
    EXPECT_EQ(image.size, QSizeF(40, 30));
}

TEST(MaskImages, FittedThumbnailIsCentredNearestNeighbour)
{
    std::vector<uint8_t> bytes(100 * 50);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x)
            bytes[std::size_t(y * 100 + x)] = uint8_t(x < 50 ? 200 : 60);
    }
    // The scale is min(40 / 100, 40 / 50) = 0.4, giving 40 × 20 pixels and (40 - 20) / 2 = 10
    // clear rows above and below.
    const PlatformImage thumbnail = fittedThumbnailImage(100, 50, bytes, QSizeF(40, 40));
    ASSERT_EQ(thumbnail.bitmap.size(), QSize(40, 40));
    EXPECT_EQ(thumbnail.bitmap.pixel(0, 9), 0u); // rows 0 to 9 stay clear
    EXPECT_EQ(thumbnail.bitmap.pixel(0, 30), 0u); // and rows 30 to 39
    EXPECT_EQ(thumbnail.bitmap.pixel(0, 10), qRgba(200, 200, 200, 255));
    EXPECT_EQ(thumbnail.bitmap.pixel(39, 29), qRgba(60, 60, 60, 255));
    EXPECT_FALSE(fittedThumbnailImage(4, 3, std::vector<uint8_t>(11), QSizeF(8, 8)).hasBitmap());
}

TEST(MaskImages, MatchNeedsEqualPointSizesAndAlpha)
{
    const PlatformImage a = test::coverageImage(100, 100, 255);
    const PlatformImage b = test::coverageImage(100, 100, 255, QSizeF(100, 100.5));
    EXPECT_TRUE(maskImagesMatch(a, test::coverageImage(100, 100, 255)));
    EXPECT_FALSE(maskImagesMatch(b, a));
    EXPECT_FALSE(maskImagesMatch(test::coverageImage(100, 100, 254), a));
}

TEST(MaskImages, InversionComplementsAlphaAtThePixelSize)
{
    const auto white = invertedMaskImage(test::coverageImage(3, 2, 255, QSizeF(30, 20)));
    ASSERT_TRUE(white);
    EXPECT_EQ(white->size, QSizeF(3, 2)); // point size follows the pixels
    EXPECT_EQ(test::alphaOf(*white), std::vector<uint8_t>(6, 0));
    // 255 - 128 = 127, and inverting again gives back 128, so a round trip loses nothing.
    const auto half = invertedMaskImage(test::coverageImage(2, 2, 128));
    EXPECT_EQ(test::alphaOf(*half), std::vector<uint8_t>(4, 127));
    EXPECT_EQ(test::alphaOf(*invertedMaskImage(*half)), std::vector<uint8_t>(4, 128));
}

} // namespace
} // namespace nilt
