// Documents as the history keeps them: a retained version lets go of a
// bitmap that a writer wants to write in place, and keeps its bytes.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace nilt {
namespace {

QImage solid(QColor color)
{
    QImage image(512, 512, workingFormat);
    image.fill(color);
    return image;
}

ImageEditorDocument documentWith(const QImage& bitmap)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(bitmap.size());
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("paint"), document.canvasSize);
    layer.image = PlatformImage(bitmap);
    document.layers.push_back(layer);
    return document;
}

TEST(RetainedDocument, AReleasedBitmapMayBeWrittenInPlaceAndTheHistoryKeepsItsBytes)
{
    const QImage base = solid(Qt::white);
    ImageEditorDocument document = documentWith(base);
    const ImageEditorRetainedDocument before(document);

    QImage painted = base.copy();
    const QRect stroke(300, 70, 50, 25);
    for (int y = stroke.top(); y <= stroke.bottom(); ++y)
        std::fill_n(reinterpret_cast<quint32*>(painted.scanLine(y)) + stroke.left(), stroke.width(), 0xff0000ffu);
    noteBitmapChangedOnlyIn(painted, base, stroke);
    document.layers[0].image.bitmap = painted;
    const ImageEditorRetainedDocument after(document);
    const QImage expected = painted.copy();
    document.layers[0].image.bitmap = QImage();
    ASSERT_FALSE(painted.isDetached()); // the history holds it whole

    const std::int64_t tilesBefore = retainedTileBytes();
    releaseBitmapForWriting(painted);
    EXPECT_TRUE(painted.isDetached());
    EXPECT_LE(retainedTileBytes() - tilesBefore, 2 * 256 * 64); // the tiles the stroke touched

    const uchar* bytes = painted.constBits();
    painted.fill(Qt::black);
    EXPECT_EQ(painted.constBits(), bytes); // written where it was
    EXPECT_EQ(after.document().layers[0].image.bitmap, expected);
    EXPECT_EQ(before.document().layers[0].image.bitmap, base);
}

TEST(RetainedDocument, ABitmapWithoutAnEarlierVersionIsCopiedOnceIntoTilesOfItsOwn)
{
    QImage first = solid(Qt::green);
    ImageEditorDocument document = documentWith(first);
    const ImageEditorRetainedDocument retained(document);
    document.layers[0].image.bitmap = QImage();
    const std::int64_t tilesBefore = retainedTileBytes();
    releaseBitmapForWriting(first);
    EXPECT_TRUE(first.isDetached());
    EXPECT_EQ(retainedTileBytes() - tilesBefore, first.sizeInBytes()); // nothing to share with
    const uchar* bytes = first.constBits();
    first.fill(Qt::black);
    EXPECT_EQ(first.constBits(), bytes);
    EXPECT_EQ(retained.document().layers[0].image.bitmap, solid(Qt::green));
}

// A mask noted as another with one rectangle written is compared with the
// version the history holds only there; one written again after its note is
// not taken on trust, and either way the history gives back its bytes.
TEST(RetainedDocument, ANotedMaskIsComparedOnlyWhereItsNoteSaysUnlessWrittenSince)
{
    constexpr qint64 side = 512; // 2 × 8 tiles of bytes
    const QRect stroke(300, 70, 50, 25);
    for (const bool writtenSince : {false, true}) {
        SCOPED_TRACE(writtenSince ? "written since" : "as noted");
        ImageEditorDocument document = documentWith(solid(Qt::white));
        const ImageEditorSelectionMask basis{side, side, SharedBytes(std::size_t(side * side), 255)};
        document.selection = ImageEditorSelection::fromRasterMask(basis, QRectF(0, 0, side, side));
        const ImageEditorRetainedDocument before(document);

        ImageEditorSelectionMask changed = basis;
        std::uint8_t* bytes = changed.alpha.mutableData();
        for (int y = stroke.top(); y <= stroke.bottom(); ++y)
            std::fill_n(bytes + y * side + stroke.left(), stroke.width(), 0);
        noteMaskChangedOnlyIn(changed, basis, stroke);
        if (writtenSince)
            changed.alpha.mutableData()[side * side - 1] = 7; // far from the stroke
        const std::vector<std::uint8_t> expected = changed.alpha.toVector();
        document.selection->rasterMask = changed;
        const std::int64_t comparedBefore = retainedComparedTiles();
        const ImageEditorRetainedDocument after(document);
        document.selection.reset();
        changed = {};
        // The next retention tiles what the history alone holds.
        const ImageEditorRetainedDocument settling(document);
        EXPECT_EQ(retainedComparedTiles() - comparedBefore, writtenSince ? 16 : 1);
        EXPECT_EQ(after.document().selection->rasterMask->alpha.toVector(), expected);
        EXPECT_EQ(before.document().selection->rasterMask->alpha, basis.alpha);
    }
}

// A version whose tiles point into an earlier version's bitmap keeps that
// bitmap from being written in place: its writer copies it, so the history
// copies none of it into tiles (which would only double the copy), and both
// versions keep their bytes.
TEST(RetainedDocument, ABitmapALaterVersionPointsIntoIsCopiedByItsWriterAlone)
{
    ImageEditorDocument document = documentWith(solid(Qt::white));
    const ImageEditorRetainedDocument first(document);
    QImage filled = solid(Qt::white);
    const QRect fill(300, 70, 50, 25);
    for (int y = fill.top(); y <= fill.bottom(); ++y)
        std::fill_n(reinterpret_cast<quint32*>(filled.scanLine(y)) + fill.left(), fill.width(), 0xff0000ffu);
    noteBitmapChangedOnlyIn(filled, document.layers[0].image.bitmap, fill);
    const QImage expected = filled.copy();
    document.layers[0].image.bitmap = filled;
    const ImageEditorRetainedDocument second(document);
    document.layers[0].image.bitmap = QImage();
    filled = QImage();
    // The next retention tiles the second version against the first.
    const ImageEditorRetainedDocument settling(documentWith(QImage(8, 8, workingFormat)));

    // Undone: the first version's bitmap comes back as itself.
    ImageEditorDocument restored = first.document();
    QImage bitmap = std::move(restored.layers[0].image.bitmap);
    const std::int64_t tilesBefore = retainedTileBytes();
    releaseBitmapForWriting(bitmap);
    EXPECT_EQ(retainedTileBytes() - tilesBefore, 0);
    bitmap.fill(Qt::black);
    EXPECT_EQ(first.document().layers[0].image.bitmap, solid(Qt::white));
    EXPECT_EQ(second.document().layers[0].image.bitmap, expected);
}

} // namespace
} // namespace nilt
