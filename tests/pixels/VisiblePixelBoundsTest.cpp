#include "pixels/ImageEditorVisiblePixelBounds.h"

#include "platform/LargeImageBuffer.h"

#include <QImage>
#include <QPainter>

#include <functional>

#include <gtest/gtest.h>

namespace nilt {
namespace {

TEST(VisiblePixelBounds, FindsTheAlphaAboveZeroInEveryFormat)
{
    for (const QImage::Format format : {QImage::Format_RGBA8888_Premultiplied, QImage::Format_ARGB32,
                                        QImage::Format_ARGB32_Premultiplied, QImage::Format_Grayscale8}) {
        QImage image(6, 5, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::transparent);
        image.setPixelColor(1, 3, QColor(0, 0, 0, 1));
        image.setPixelColor(4, 1, QColor(255, 0, 0, 255));
        image.setPixelColor(2, 2, QColor(0, 0, 0, 255));
        const QImage converted = image.convertToFormat(format);
        const auto bounds = visiblePixelBounds(converted);
        ASSERT_TRUE(bounds) << format;
        // A format without alpha is visible everywhere.
        EXPECT_EQ(*bounds, converted.hasAlphaChannel() ? QRect(1, 1, 4, 3) : QRect(0, 0, 6, 5)) << format;
    }
    QImage clear(3, 3, QImage::Format_RGBA8888_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_FALSE(visiblePixelBounds(clear));
    EXPECT_FALSE(visiblePixelBounds(QImage()));
}

TEST(VisiblePixelBounds, FindsPixelsAtEveryColumnOfOddAndEvenWidths)
{
    // Rows are read two pixels at a time from both ends.
    for (const int width : {1, 2, 3, 5, 8}) {
        for (int a = 0; a < width; ++a) {
            for (int b = 0; b < width; ++b) {
                QImage image(width, 3, QImage::Format_RGBA8888_Premultiplied);
                image.fill(Qt::transparent);
                image.setPixelColor(a, 0, QColor(0, 0, 0, 1));
                image.setPixelColor(b, 2, QColor(0, 0, 0, 255));
                const QRect expected = QRect(a, 0, 1, 1).united(QRect(b, 2, 1, 1));
                for (const QImage::Format format : {QImage::Format_RGBA8888_Premultiplied, QImage::Format_ARGB32})
                    EXPECT_EQ(visiblePixelBounds(image.convertToFormat(format)), expected)
                        << "width " << width << ", columns " << a << " and " << b << ", format " << format;
            }
        }
    }
}

// A large cleared bitmap is known to show nothing without a read, for as
// long as it is not written; whichever way a write comes, the written image
// is scanned and its pixel found, while a copy left alone stays known.
TEST(VisiblePixelBounds, AClearedLargeBitmapIsKnownClearUntilWritten)
{
    const QSize size(2048, 1024);
    const std::pair<const char*, std::function<void(QImage&)>> writes[] = {
        {"a pixel set", [](QImage& image) { image.setPixelColor(7, 900, QColor(0, 0, 0, 1)); }},
        {"a painter", [](QImage& image) { QPainter(&image).fillRect(QRect(7, 900, 1, 1), Qt::red); }},
        {"a scan line", [](QImage& image) { image.scanLine(900)[4 * 7 + 3] = 1; }},
        {"its bits", [](QImage& image) { image.bits()[900 * image.bytesPerLine() + 4 * 7 + 3] = 1; }},
    };
    for (const auto& [name, write] : writes) {
        const QImage cleared = clearedLargeImage(size, QImage::Format_RGBA8888_Premultiplied);
        QImage copy = cleared;
        const std::int64_t scanned = visiblePixelBytesScannedOnThisThread();
        EXPECT_FALSE(visiblePixelBounds(copy)) << name;
        EXPECT_EQ(visiblePixelBytesScannedOnThisThread(), scanned) << name;

        write(copy);
        EXPECT_EQ(visiblePixelBounds(copy), QRect(7, 900, 1, 1)) << name;
        EXPECT_FALSE(visiblePixelBounds(cleared)) << name;
        EXPECT_EQ(visiblePixelBytesScannedOnThisThread(), scanned + copy.sizeInBytes()) << name;

        // The sole owner written in place is a new image too.
        QImage alone = clearedLargeImage(size, QImage::Format_RGBA8888_Premultiplied);
        write(alone);
        EXPECT_FALSE(isKnownClear(alone)) << name;
        EXPECT_EQ(visiblePixelBounds(alone), QRect(7, 900, 1, 1)) << name;
    }
    // Other bitmaps, however clear, are read.
    QImage filled(size, QImage::Format_RGBA8888_Premultiplied);
    filled.fill(0);
    EXPECT_FALSE(isKnownClear(filled));
    EXPECT_FALSE(isKnownClear(QImage()));
}

} // namespace
} // namespace nilt
