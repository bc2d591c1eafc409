// The bitmaps and masks a restore from the history makes ahead of it, on a
// worker, and takes in place of making them or writing the live ones in
// place.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedBitmapsAhead.h"
#include "document/ImageEditorRetainedDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>
#include <span>

namespace nilt {
namespace {

QImage solidBitmap(QColor color)
{
    QImage image(512, 512, workingFormat);
    image.fill(color);
    return image;
}

// `rect` of the live layer's bitmap written in place with `color`, as a
// stroke lands: the block's pixels as they were go to the history.
void paintInPlace(ImageEditorDocument& document, const QRect& rect, quint32 color)
{
    QImage painted = std::move(document.layers.edit(0).image.bitmap);
    const qint64 basis = painted.cacheKey();
    {
        InPlaceBitmapWrite write(painted);
        const WrittenBlock block{rect, painted.copy(rect)};
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::fill_n(reinterpret_cast<quint32*>(painted.scanLine(y)) + rect.left(), rect.width(), color);
        write.finish({&block, 1});
    }
    noteBitmapChangedOnlyIn(painted, basis, std::span<const QRect>(&rect, 1));
    document.layers.edit(0).image.bitmap = std::move(painted);
}

// Ahead of a restore, a live bitmap that can be written back in place is
// left to the restore to write, unless that write looks to reach past the
// bytes its caller would have written in place: then it is listed to be
// made whole (on a worker, off the window's thread).
TEST(RetainedBitmapsAhead, ARestoreListsToMakeTheBitmapsWhoseWriteInPlaceReachesPastTheCallersBytes)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(512, 512);
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("paint"), document.canvasSize);
    layer.image = PlatformImage(solidBitmap(Qt::white));
    document.layers.push_back(std::move(layer));
    const ImageEditorRetainedDocument white(document);
    // Three of the eight rows of tiles written over.
    paintInPlace(document, QRect(0, 0, 512, 170), 0xff0000ffu);

    constexpr qsizetype layerBytes = 512 * 512 * 4;
    EXPECT_TRUE(white.bitmapsToMakeOver(document, 0).isEmpty());
    EXPECT_TRUE(white.bitmapsToMakeOver(document, 0, layerBytes / 2).isEmpty());
    const ImageEditorRetainedBitmapsAhead ahead = white.bitmapsToMakeOver(document, 0, layerBytes / 4);
    EXPECT_EQ(ahead.bytes(), layerBytes);
    // Taken by the restore in place of the write, the bytes are the version's.
    ImageEditorRetainedBitmapsAhead made = white.bitmapsToMakeOver(document, 0, layerBytes / 4);
    made.make();
    const ImageEditorDocument restored = white.documentWrittenOver(document, nullptr, &made);
    EXPECT_EQ(restored.layers[0].image.bitmap, solidBitmap(Qt::white));
}

// A selection's mask the history keeps as tiles (its bytes moved onto the
// mask an edit made from it) is listed to be made ahead, and made on
// another thread, the restore takes it: the mask given back is the
// version's, as it is when the restore makes it itself.
TEST(RetainedBitmapsAhead, AMaskKeptAsTilesIsMadeAheadAndTaken)
{
    constexpr qint64 side = 1024;
    ImageEditorDocument document;
    document.canvasSize = QSizeF(side, side);
    document.layers.push_back(ImageEditorLayer::make(QStringLiteral("paint"), document.canvasSize));
    ImageEditorSelectionMask first{side, side, SharedBytes(std::size_t(side * side), 255)};
    first.alpha.mutableData()[5] = 9;
    document.selection = ImageEditorSelection::fromRasterMask(first, QRectF(0, 0, side, side));
    const std::vector<std::uint8_t> expected = first.alpha.toVector();
    const ImageEditorRetainedDocument before(document);
    ImageEditorSelectionMask changed = first;
    const QRect written(100, 200, 600, 300);
    for (int y = written.top(); y <= written.bottom(); ++y)
        std::fill_n(changed.alpha.mutableData() + y * side + written.left(), written.width(), std::uint8_t(3));
    noteMaskChangedOnlyIn(changed, first, written);
    first = {};
    document.selection->rasterMask = changed;
    const ImageEditorRetainedDocument after(document);
    // The next retention moves the first mask's version onto the second.
    (void)ImageEditorRetainedDocument(document);

    ImageEditorRetainedBitmapsAhead ahead = before.bitmapsToMakeOver(document, 0);
    EXPECT_EQ(ahead.bytes(), side * side);
    std::thread([&] { ahead.make(); }).join();
    ImageEditorDocument live = document;
    const ImageEditorDocument restored = before.documentWrittenOver(live, nullptr, &ahead);
    ASSERT_TRUE(restored.selection && restored.selection->rasterMask);
    EXPECT_EQ(restored.selection->rasterMask->alpha.toVector(), expected);
    ImageEditorDocument again = document;
    EXPECT_EQ(before.documentWrittenOver(again).selection->rasterMask->alpha.toVector(), expected);
    EXPECT_EQ(after.document().selection->rasterMask->alpha, changed.alpha);
}

} // namespace
} // namespace nilt
