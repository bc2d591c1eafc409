/*
 * Changes known pixels in copies of a white 37 by 21 image and of a byte mask, and expects the
 * smallest rectangle around them. Image pairs are compared in both orders, since the bounds must
 * not depend on which side is older. Equal inputs give an empty rectangle, while inputs that can't
 * be compared give no value at all, so a caller can tell the two apart.
 */
#include "pixels/ImageEditorPixelEquality.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <vector>

namespace nilt {
namespace {

// The bounds tell the history where to compare: a pixel that differs
// outside them would be taken as unchanged, so every case checks them
// against the pixels themselves.
TEST(PixelEquality, DifferingBoundsHoldEveryChangedPixelAndNoMore)
{
    struct Case {
        const char* name;
        QImage::Format format;
        std::vector<QPoint> changed;
        // Spans both end pixels: in "left in a later row" x runs from 3 to 31 and y from 2 to 16,
        // which gives 29 by 15.
        QRect bounds;
    } cases[] = {
        {"equal", QImage::Format_RGBA8888_Premultiplied, {}, QRect()},
        {"one pixel", QImage::Format_RGBA8888_Premultiplied, {{5, 7}}, QRect(5, 7, 1, 1)},
        {"corners", QImage::Format_RGBA8888_Premultiplied, {{0, 0}, {36, 20}}, QRect(0, 0, 37, 21)},
        {"left in a later row",
         QImage::Format_RGBA8888_Premultiplied,
         {{30, 2}, {3, 15}, {31, 16}},
         QRect(3, 2, 29, 15)},
        {"one byte a pixel", QImage::Format_Grayscale8, {{36, 0}, {12, 9}}, QRect(12, 0, 25, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage before(37, 21, c.format);
        before.fill(Qt::white);
        QImage after = before.copy();
        for (QPoint at : c.changed)
            after.setPixelColor(at, QColor(10, 20, 30));
        EXPECT_EQ(differingPixelBounds(after, before), std::optional<QRect>(c.bounds));
        EXPECT_EQ(differingPixelBounds(before, after), std::optional<QRect>(c.bounds));
        // The same changes in a mask of bytes.
        std::vector<std::uint8_t> maskBefore(37 * 21, 255);
        std::vector<std::uint8_t> maskAfter = maskBefore;
        // Mask rows are packed without padding, so the pixel at (5, 7) is byte 7 * 37 + 5 = 264.
        for (QPoint at : c.changed)
            maskAfter[std::size_t(at.y() * 37 + at.x())] = 10;
        EXPECT_EQ(differingByteBounds(maskAfter, maskBefore, 37, 21), std::optional<QRect>(c.bounds));
    }
    const std::vector<std::uint8_t> bytes(8 * 8, 0);
    EXPECT_EQ(differingByteBounds(bytes, std::vector<std::uint8_t>(8 * 9, 0), 8, 8), std::nullopt);
    EXPECT_EQ(differingByteBounds(bytes, bytes, 8, 9), std::nullopt);
    // -8 times -8 is 64, the buffer's own length, so a check of the product alone would accept
    // these sizes.
    EXPECT_EQ(differingByteBounds(bytes, bytes, -8, -8), std::nullopt);
    const QImage image(8, 8, QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(differingPixelBounds(image, image.convertToFormat(QImage::Format_ARGB32_Premultiplied)), std::nullopt);
    EXPECT_EQ(differingPixelBounds(image, QImage(8, 9, image.format())), std::nullopt);
    EXPECT_EQ(differingPixelBounds(QImage(8, 8, QImage::Format_Mono), QImage(8, 8, QImage::Format_Mono)), std::nullopt);
}

} // namespace
} // namespace nilt
