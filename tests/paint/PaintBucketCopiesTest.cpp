/*
 * Checks that the fill and the large-buffer copy keep bitmaps apart exactly when they must. A
 * QImage assignment shares its pixels until one holder writes, so the tests compare constBits()
 * addresses, which reading leaves unshared, to see whether a copy was made. The first test fills
 * one ring three times: without effect, from a shared bitmap, then in place on the result.
 */
#include "pixels/ImageEditorPaintBucketFill.h"
#include "platform/LargeImageBuffer.h"
#include "platform/PlatformImage.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// Big enough for the large-buffer path: 1600 × 1600 × 4 bytes.
QImage largeRing()
{
    QImage bitmap(1600, 1600, workingFormat);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.setPen(QPen(Qt::black, 6));
    painter.drawEllipse(QRect(200, 200, 1200, 1200));
    return bitmap;
}

TEST(PaintBucketCopies, TheFillCopiesTheSharedBitmapOnlyWhenAPixelChanges)
{
    const QImage layer = largeRing();
    // A deep copy, so the later comparison is against separate bytes and would notice a write that
    // went through to the layer.
    const QImage before = layer.copy();

    QImage unchanged = layer;
    EXPECT_EQ(paintBucketFillInPlace(unchanged, QSizeF(1600, 1600), RGBAColor{1, 1, 1, 1}, true, {800, 800}, 1, 0),
              PaintBucketFillOutcome::unchanged);
    EXPECT_EQ(unchanged.constBits(), layer.constBits()) << "white on white is no reason to copy";

    QImage filled = layer;
    EXPECT_EQ(paintBucketFillInPlace(filled, QSizeF(1600, 1600), RGBAColor{1, 0, 0, 1}, true, {800, 800}, 1, 0),
              PaintBucketFillOutcome::filled);
    EXPECT_EQ(layer, before) << "the layer's own bitmap stays as it was";
    EXPECT_EQ(filled.pixelColor(800, 800), QColor(Qt::red));
    EXPECT_EQ(filled.pixelColor(50, 50), QColor(Qt::white)) << "outside the ring";
    EXPECT_EQ(filled.format(), workingFormat);

    // A second fill of the now unshared result works in place.
    const uchar* bits = filled.constBits();
    EXPECT_EQ(paintBucketFillInPlace(filled, QSizeF(1600, 1600), RGBAColor{0, 0, 1, 1}, true, {50, 50}, 1, 0),
              PaintBucketFillOutcome::filled);
    EXPECT_EQ(filled.constBits(), bits);
    EXPECT_EQ(filled.pixelColor(50, 50), QColor(Qt::blue));
}

TEST(PaintBucketCopies, ALargeCopyHoldsTheSameBytesAndLivesOnItsOwn)
{
    for (const QSize size : {QSize(1600, 1600), QSize(64, 64)}) {
        QImage source = largeRing().scaled(size);
        // A ratio other than the default 1, so a copy that dropped it would fail the check below.
        source.setDevicePixelRatio(2);
        QImage copy = largeImageCopy(source);
        EXPECT_EQ(copy, source);
        EXPECT_EQ(copy.devicePixelRatio(), 2);
        EXPECT_NE(copy.constBits(), source.constBits());
        copy.setPixelColor(0, 0, Qt::green);
        EXPECT_EQ(source.pixelColor(0, 0), QColor(Qt::white));
        // A copy of the copy outlives it.
        const QImage shared = copy;
        // Drops the first holder, so the pixels must live on through the shared one alone.
        copy = QImage();
        EXPECT_EQ(shared.pixelColor(0, 0), QColor(Qt::green));
    }
}

} // namespace
} // namespace nilt
