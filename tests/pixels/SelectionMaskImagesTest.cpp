#include "pixels/ImageEditorSelectionMaskImages.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <vector>

namespace nilt {
namespace {

// A stroke writes a mask in place only where it is grayscale: a pixel that
// is not, anywhere, must be found, and a bitmap known so must not be read.
TEST(SelectionMaskImages, AGrayscaleBitmapIsOneWhosePixelsHaveTheirFourBytesAlike)
{
    struct Case {
        const char* name;
        QPoint at;
        QRgb pixel; // as the bitmap's bytes read, little-endian
    } cases[] = {
        {"grey", {0, 0}, 0x80808080u},
        {"colour in the first pixel", {0, 0}, 0xff0000ffu},
        {"one byte off in the last pixel", {36, 20}, 0x7f808080u},
        {"grey but for its alpha", {17, 9}, 0xff404040u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage bitmap(37, 21, QImage::Format_RGBA8888_Premultiplied);
        bitmap.fill(Qt::white);
        reinterpret_cast<quint32*>(bitmap.scanLine(c.at.y()))[c.at.x()] = c.pixel;
        const bool grey = (c.pixel & 0xff) * 0x01010101u == c.pixel;
        EXPECT_EQ(isGrayscaleBitmap(bitmap), grey);
        EXPECT_EQ(isKnownGrayscaleBitmap(bitmap), grey) << "known once found";
    }

    const std::vector<std::uint8_t> bytes(64 * 48, 100);
    const std::optional<PlatformImage> made = grayscaleImage(64, 48, bytes);
    ASSERT_TRUE(made.has_value());
    const std::int64_t read = grayscalePixelsReadOnMainThread();
    EXPECT_TRUE(isGrayscaleBitmap(made->bitmap));
    EXPECT_EQ(grayscalePixelsReadOnMainThread(), read) << "known from its maker, not read";
    QImage written = made->bitmap;
    written.setPixel(3, 3, qRgba(10, 20, 30, 255));
    EXPECT_FALSE(isKnownGrayscaleBitmap(written)) << "a write makes another bitmap of it";
    EXPECT_FALSE(isGrayscaleBitmap(written));
}

} // namespace
} // namespace nilt
