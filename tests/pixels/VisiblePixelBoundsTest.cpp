#include "pixels/ImageEditorVisiblePixelBounds.h"

#include <QImage>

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

} // namespace
} // namespace nilt
