/*
 * Checks the conversions between straight and premultiplied alpha against rounding worked out in
 * floating point. The test images are 256 by 256 with alpha as the row and the component as the
 * column, so that one image holds every pair of the two. The first two tests check the results
 * pixel by pixel, and the last one checks that the overload taking a moved image gives the same
 * bytes and when it keeps the buffer.
 */
#include "platform/StraightAlpha.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nilt {
namespace {

TEST(StraightAlpha, PremultipliedToStraightAndBackIsExactForEveryValidPixel)
{
    // x is the colour component, y the alpha; pixels with component > alpha
    // are not premultiplied pixels and are clamped to alpha here.
    QImage premultiplied(256, 256, QImage::Format_RGBA8888_Premultiplied);
    for (int alpha = 0; alpha < 256; ++alpha) {
        uchar* row = premultiplied.scanLine(alpha);
        for (int value = 0; value < 256; ++value) {
            const int c = std::min(value, alpha);
            row[value * 4 + 0] = uchar(c);
            // With c at most alpha, this and c / 2 also stay within alpha, so the pixel is a valid
            // premultiplied one in all three components.
            row[value * 4 + 1] = uchar(alpha - c);
            row[value * 4 + 2] = uchar(c / 2);
            row[value * 4 + 3] = uchar(alpha);
        }
    }
    const QImage straight = toStraightRgba8888(premultiplied);
    ASSERT_EQ(straight.format(), QImage::Format_RGBA8888);
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int value = 0; value <= alpha; ++value) {
            // Alpha 0 has no colour to recover and would divide by zero, so 0 is expected.
            // Otherwise 90 at alpha 100 is 229.5, rounded to 230.
            const int expected = alpha == 0 ? 0 : int(std::round(value * 255.0 / alpha));
            ASSERT_EQ(straight.constScanLine(alpha)[value * 4], expected) << "value " << value << " alpha " << alpha;
        }
    }
    const QImage back = toPremultipliedRgba8888(straight);
    ASSERT_EQ(back.format(), QImage::Format_RGBA8888_Premultiplied);
    // Compares whole pixels, alpha included, over the 256 * 4 bytes that hold them and not any
    // padding after the row.
    for (int alpha = 0; alpha < 256; ++alpha)
        ASSERT_EQ(std::memcmp(back.constScanLine(alpha), premultiplied.constScanLine(alpha), 256 * 4), 0)
            << "alpha " << alpha;
}

TEST(StraightAlpha, StraightToPremultipliedRoundsEveryPairAndClampsInvalidInput)
{
    QImage straight(256, 256, QImage::Format_RGBA8888);
    for (int alpha = 0; alpha < 256; ++alpha) {
        uchar* row = straight.scanLine(alpha);
        for (int value = 0; value < 256; ++value) {
            row[value * 4 + 0] = row[value * 4 + 1] = row[value * 4 + 2] = uchar(value);
            row[value * 4 + 3] = uchar(alpha);
        }
    }
    const QImage premultiplied = toPremultipliedRgba8888(straight);
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int value = 0; value < 256; ++value) {
            // 200 at alpha 100 is 78.4, so 78. An exact half cannot occur, because 255 is odd, so
            // the direction of rounding ties does not matter.
            const int expected = int(std::round(value * alpha / 255.0));
            ASSERT_EQ(premultiplied.constScanLine(alpha)[value * 4], expected)
                << "value " << value << " alpha " << alpha;
        }
    }
    // A component above its alpha is no premultiplied pixel: it saturates.
    const uchar invalid[4] = {200, 90, 10, 100};
    uchar out[4];
    // 200 at alpha 100 would be 510 and is held at 255; 90 gives 230, and alpha is passed on
    // unchanged.
    unpremultiplyRowRgba8(invalid, out, 1);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 230);
    EXPECT_EQ(out[3], 100);
}

// Decoders hand over fresh images, converted in their own buffers; the
// bytes must be those of the copying conversion, and an image whose pixels
// are shared must be left as it was.
TEST(StraightAlpha, ConvertingInPlaceGivesTheCopyingConversionsBytes)
{
    QImage straight(256, 256, QImage::Format_RGBA8888);
    for (int alpha = 0; alpha < 256; ++alpha) {
        uchar* row = straight.scanLine(alpha);
        for (int value = 0; value < 256; ++value) {
            row[value * 4 + 0] = uchar(value);
            row[value * 4 + 1] = uchar(255 - value);
            row[value * 4 + 2] = uchar(value / 3);
            row[value * 4 + 3] = uchar(alpha);
        }
    }
    for (const QImage::Format format : {QImage::Format_RGBA8888, QImage::Format_ARGB32, QImage::Format_RGB32,
                                        QImage::Format_RGB888, QImage::Format_ARGB32_Premultiplied}) {
        const QImage source = straight.convertToFormat(format);
        const QImage expected = toPremultipliedRgba8888(source);

        // Shares its pixels with source, so even after the move the conversion is not their only
        // owner and has to write elsewhere.
        QImage shared = source;
        const QImage fromShared = toPremultipliedRgba8888(std::move(shared));
        EXPECT_EQ(fromShared, expected) << format;
        EXPECT_EQ(source, straight.convertToFormat(format)) << format << ": the shared pixels changed";

        // A deep copy, so that owned is the only holder of its pixels.
        QImage owned = source.copy();
        // Noted before the move, to compare addresses afterwards; constBits() does not detach the
        // image.
        const uchar* const bits = owned.constBits();
        const QImage fromOwned = toPremultipliedRgba8888(std::move(owned));
        ASSERT_EQ(fromOwned.format(), QImage::Format_RGBA8888_Premultiplied) << format;
        EXPECT_EQ(fromOwned, expected) << format;
        // Keeping the buffer is required only for these two formats, which have four bytes per
        // pixel like the result. For the others just the bytes are compared.
        if (format == QImage::Format_RGBA8888 || format == QImage::Format_ARGB32) {
            EXPECT_EQ(fromOwned.constBits(), bits) << format << ": converted into a new buffer";
        }
    }
}

} // namespace
} // namespace nilt
