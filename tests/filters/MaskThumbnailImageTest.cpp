// The mask picture of a smart filter row: scaled to fill a square, cropped
// evenly along the longer side, nearest pixel.
#include "document/ImageEditorSelectionMask.h"
#include "filters/ImageEditorSmartFilterMaskThumbnailImage.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace nilt {
namespace {

ImageEditorSelectionMask maskOf(qint64 width, qint64 height, std::vector<std::uint8_t> values)
{
    return {width, height, SharedBytes(std::move(values))};
}

TEST(SmartFilterMaskThumbnailImage, CropsTheLongerSideEvenlyAndKeepsPixelsSharp)
{
    // Four columns 0, 50, 100, 150: a square of two keeps the middle two.
    const auto wide = smartFilterMaskThumbnailImage(maskOf(4, 2, {0, 50, 100, 150, 0, 50, 100, 150}), 2);
    ASSERT_TRUE(wide);
    EXPECT_EQ(qRed(wide->bitmap.pixel(0, 0)), 50);
    EXPECT_EQ(qRed(wide->bitmap.pixel(1, 1)), 100);
    EXPECT_EQ(qAlpha(wide->bitmap.pixel(1, 1)), 255);
    // One mask pixel spread over a square of 24: every pixel the same grey.
    const auto single = smartFilterMaskThumbnailImage(maskOf(1, 1, {77}), 24);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->bitmap.size(), QSize(24, 24));
    EXPECT_EQ(qGreen(single->bitmap.pixel(23, 23)), 77);
    // Malformed masks and empty squares give nothing.
    EXPECT_FALSE(smartFilterMaskThumbnailImage(maskOf(3, 3, {1, 2}), 24));
    EXPECT_FALSE(smartFilterMaskThumbnailImage(maskOf(0, 0, {}), 24));
    EXPECT_FALSE(smartFilterMaskThumbnailImage(maskOf(1, 1, {9}), 0));
}

} // namespace
} // namespace nilt
