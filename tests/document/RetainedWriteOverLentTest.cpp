// A version restored over a live document lent to work on another thread
// (a composite queued behind other work): the lent copy shares the live
// layer's record, and with it its bitmap, until a write in place takes it
// back.

#include "document/ImageEditorLentDocument.h"
#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorRetainedMemory.h"
#include "document/RetainedDocumentTestSupport.h"
#include "platform/LettingGo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>
#include <utility>

namespace nilt {
namespace {

// Restored over the lent live document, the version before a fill of a
// corner writes the corner's tiles into the live bitmap in place, as it
// does when nothing is lent, rather than make the whole bitmap again from
// its tiles; the lent copy is let go of, and each version keeps its bytes.
TEST(RetainedWriteOverLent, AVersionRestoredOverALentDocumentIsWrittenInPlace)
{
    QImage white(1024, 1024, workingFormat);
    white.fill(Qt::white);
    ImageEditorDocument document = test::documentOfOneLayer(white);
    white = QImage();
    const ImageEditorRetainedDocument before(document);
    const QRect corner(0, 0, 200, 100);
    QImage painted = std::move(document.layers.edit(0).image.bitmap);
    const qint64 basis = painted.cacheKey();
    {
        InPlaceBitmapWrite write(painted);
        const WrittenBlock block{corner, painted.copy(corner)};
        for (int y = corner.top(); y <= corner.bottom(); ++y)
            std::fill_n(reinterpret_cast<quint32*>(painted.scanLine(y)) + corner.left(), corner.width(), 0xff0000ffu);
        write.finish({&block, 1});
    }
    noteBitmapChangedOnlyIn(painted, basis, std::span<const QRect>(&corner, 1));
    const QImage expectedLive = painted.copy();
    QImage expectedBefore(1024, 1024, workingFormat);
    expectedBefore.fill(Qt::white);
    document.layers.edit(0).image.bitmap = std::move(painted);
    const uchar* liveBytes = std::as_const(document.layers[0].image.bitmap).constBits();
    const ImageEditorRetainedDocument replaced(document);

    const std::shared_ptr<ImageEditorLentDocument> lent = ImageEditorLentDocument::lend(document);
    const std::int64_t madeAgain = retainedBitmapBytesMadeAgain();
    ImageEditorDocument restored = before.documentWrittenOver(document);
    EXPECT_EQ(retainedBitmapBytesMadeAgain(), madeAgain) << "made again from tiles instead of written in place";
    EXPECT_EQ(std::as_const(restored.layers[0].image.bitmap).constBits(), liveBytes);
    EXPECT_TRUE(lent->wasReclaimed());
    EXPECT_EQ(restored.layers[0].image.bitmap, expectedBefore);
    EXPECT_EQ(replaced.document().layers[0].image.bitmap, expectedLive);
    EXPECT_EQ(before.document().layers[0].image.bitmap, expectedBefore);
    LettingGo::drain();
}

// Asked before a restore over the live document, a version names the live
// bitmaps of a megabyte or more that the restore would write: those whose
// bytes it does not hold for their layer (a layer painted since, a mask
// added since), not a layer's it holds as they are, a layer's it lacks
// (let go of, not written), nor a small bitmap.
TEST(RetainedWriteOverLent, AVersionNamesTheLargeLiveBitmapsItsRestoreWrites)
{
    const auto filled = [](int side, QColor colour) {
        QImage bitmap(side, side, workingFormat);
        bitmap.fill(colour);
        return bitmap;
    };
    const auto layerOf = [](const char* name, QImage bitmap) {
        ImageEditorLayer layer = ImageEditorLayer::make(QString::fromLatin1(name), QSizeF(bitmap.size()));
        layer.image = PlatformImage(std::move(bitmap));
        return layer;
    };
    constexpr qsizetype megabyte = qsizetype(1) << 20;
    ImageEditorDocument document = test::documentOfOneLayer(filled(1024, Qt::white));
    document.layers.push_back(layerOf("masked", filled(1024, Qt::blue)));
    document.layers.edit(1).setMask(PlatformImage(filled(1024, Qt::white)));
    document.layers.push_back(layerOf("small", filled(256, Qt::green)));
    const ImageEditorRetainedDocument before(document);
    EXPECT_TRUE(before.liveBitmapsWrittenOver(document, megabyte).empty());

    // A mask given to the first layer, the second's image painted beside
    // its mask as it was.
    document.layers.edit(0).setMask(PlatformImage(filled(1024, Qt::black)));
    document.layers.edit(1).image.bitmap = filled(1024, Qt::red);
    document.layers.edit(2).image.bitmap = filled(256, Qt::red);
    document.layers.push_back(layerOf("new", filled(1024, Qt::yellow)));
    std::vector<qint64> written{document.layers[0].mask->bitmap.cacheKey(), document.layers[1].image.bitmap.cacheKey()};
    std::ranges::sort(written);
    EXPECT_EQ(before.liveBitmapsWrittenOver(document, megabyte), written);
    LettingGo::drain();
}

} // namespace
} // namespace nilt
