/*
 * Pins down how layer images pair a logical size with an optional bitmap, and which parts of a
 * history snapshot stay put through edits. The size and the bitmap are checked apart, because an
 * image can report a size while holding no pixels. The snapshot test changes the name and document
 * after creation and reads the identity and time again.
 */
#include "document/ImageEditorHistorySnapshot.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/layers/LayerContentImages.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

TEST(LayerImages, FilledImagesNeverFailButMayLackABitmap)
{
    const PlatformImage clear = makeClearImage(QSizeF(10.5, 20.5));
    // The bitmap rounds 10.5 by 20.5 up to 11 by 21 while the image keeps the fractional size, so
    // (10, 20) below is the last valid pixel.
    ASSERT_EQ(clear.bitmap.size(), QSize(11, 21));
    EXPECT_EQ(clear.size, QSizeF(10.5, 20.5));
    EXPECT_EQ(clear.bitmap.pixel(10, 20), 0u);
    EXPECT_EQ(makeWhiteImage(QSizeF(3, 3)).bitmap.pixel(1, 1), qRgba(255, 255, 255, 255));
    // Empty, negative and unallocatable sizes give no bitmap but still report the size asked for;
    // hasBitmap() has to be asked before pixels are read.
    for (const QSizeF size : {QSizeF(0, 5), QSizeF(-1, 5), QSizeF(1e9, 1e9)}) {
        const PlatformImage blank = makeClearImage(size);
        EXPECT_FALSE(blank.hasBitmap());
        EXPECT_EQ(blank.size, size);
    }
}

TEST(LayerImages, BitmapBackedCopyRedrawsIntoAWorkingBitmap)
{
    QImage pixels(3, 2, QImage::Format_ARGB32);
    pixels.fill(qRgba(0, 0, 255, 255));
    const PlatformImage copy = bitmapBackedCopy(PlatformImage(pixels));
    EXPECT_EQ(copy.bitmap.format(), workingFormat);
    EXPECT_EQ(copy.bitmap.pixelColor(2, 1), QColor(0, 0, 255));

    // With no bitmap and a zero width, the copy becomes 1 by 1; the height of 7 is not kept.
    const PlatformImage fromNothing = bitmapBackedCopy(PlatformImage(QSizeF(0, 7), QImage()));
    EXPECT_EQ(fromNothing.size, QSizeF(1, 1));
    EXPECT_EQ(fromNothing.bitmap.size(), QSize(1, 1));

    const PlatformImage huge(QSizeF(1e9, 1e9), QImage());
    EXPECT_EQ(bitmapBackedCopy(huge), huge); // no bitmap can be made: the image itself
}

TEST(HistorySnapshot, KeepsItsIdentityAndTimeWhenNameOrDocumentChange)
{
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QUuid id = QUuid::createUuid();
    ImageEditorHistorySnapshot snapshot = ImageEditorHistorySnapshot::make(
        id, "First", ImageEditorDocument::make("doc", makeWhiteImage(QSizeF(2, 2))), makeWhiteImage(QSizeF(2, 2)));
    EXPECT_EQ(snapshot.id, id);
    EXPECT_GE(snapshot.createdAt, before);
    EXPECT_LE(snapshot.createdAt, QDateTime::currentDateTimeUtc());
    const QDateTime createdAt = snapshot.createdAt;
    snapshot.name = "Renamed";
    snapshot.document = ImageEditorDocument::make("other", makeClearImage(QSizeF(4, 4)));
    EXPECT_EQ(snapshot.id, id);
    EXPECT_EQ(snapshot.createdAt, createdAt);
    EXPECT_EQ(snapshot.document.document().canvasSize, QSizeF(4, 4));
}

} // namespace
} // namespace nilt
