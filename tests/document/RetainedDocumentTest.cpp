// Documents as the history keeps them: a retained version lets go of a
// bitmap that a writer wants to write in place, and keeps its bytes.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedMemory.h"
#include "platform/PixelTiles.h"
#include "document/RetainedDocumentTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

namespace nilt {
namespace {

using test::documentOfOneLayer;
using test::filled;
using test::solid;
using test::writeInPlace;

// Every version of a layer written in place again and again keeps its
// bytes, and each write costs the history the tiles it reached (64 × 64
// pixels of a 512² bitmap), once for all the versions that shared them:
// none for a layer as it was made, whose version points into the bitmap.
TEST(RetainedDocument, VersionsOfABitmapWrittenInPlaceKeepTheirBytesForTheTilesWritten)
{
    constexpr std::int64_t tileBytes = 256 * 64;
    struct Write {
        QRect rect;
        quint32 color;
        std::int64_t tiles; // reached by the write
    };
    const Write writes[] = {
        {{300, 70, 50, 25}, 0xff0000ffu, 2}, // across two tiles
        {{10, 10, 20, 20}, 0xff00ff00u, 1},   {{310, 75, 10, 10}, 0xffff0000u, 1}, // again where the first wrote
        {{0, 0, 512, 1}, 0xff123456u, 8}, // a row across the layer
        {{500, 500, 12, 12}, 0xff654321u, 1}, // the last tile, at the edge
    };
    QImage bitmap = solid(Qt::white);
    ImageEditorDocument document = documentOfOneLayer(bitmap);
    bitmap = QImage();
    std::vector<ImageEditorRetainedDocument> versions{ImageEditorRetainedDocument(document)};
    std::vector<QImage> expected{solid(Qt::white)};
    for (const Write& write : writes) {
        SCOPED_TRACE(write.tiles);
        // The history retained the document; its bitmap is lent to the write.
        QImage painted = std::move(document.layers.edit(0).image.bitmap);
        const qint64 basis = painted.cacheKey();
        const std::int64_t tilesBefore = retainedTileBytes();
        writeInPlace(painted, write.rect, write.color);
        EXPECT_EQ(retainedTileBytes() - tilesBefore, write.tiles * tileBytes);
        noteBitmapChangedOnlyIn(painted, basis, std::span<const QRect>(&write.rect, 1));
        document.layers.edit(0).image.bitmap = std::move(painted);
        expected.push_back(filled(expected.back().copy(), write.rect, write.color));
        versions.emplace_back(document);
    }
    for (std::size_t i = 0; i < versions.size(); ++i)
        EXPECT_EQ(versions[i].document().layers[0].image.bitmap, expected[i]) << "version " << i;
    EXPECT_EQ(document.layers[0].image.bitmap, expected.back());
}

// The tiles a write in place costs the history are made on the turns after
// it, a quarter of a megabyte of tiles a turn, never while the write returns;
// whatever reads the history or writes the bitmap in place before then has
// them all made first, so every version keeps its bytes whenever it is read.
TEST(RetainedDocument, TheTilesAWriteInPlaceCostsAreMadeOnTheTurnsAfterItOrWhenTheHistoryIsRead)
{
    const auto flushPosted = [] { QCoreApplication::sendPostedEvents(); };
    flushPosted();
    QImage bitmap(1024, 1024, workingFormat);
    bitmap.fill(Qt::white);
    ImageEditorDocument document = documentOfOneLayer(bitmap);
    bitmap = QImage();
    std::vector<ImageEditorRetainedDocument> versions{ImageEditorRetainedDocument(document)};
    std::vector<QImage> expected{document.layers[0].image.bitmap.copy()};
    const auto write = [&](const QRect& rect, quint32 color) {
        QImage painted = std::move(document.layers.edit(0).image.bitmap);
        const qint64 basis = painted.cacheKey();
        writeInPlace(painted, rect, color);
        noteBitmapChangedOnlyIn(painted, basis, std::span<const QRect>(&rect, 1));
        document.layers.edit(0).image.bitmap = std::move(painted);
        expected.push_back(filled(expected.back().copy(), rect, color));
    };

    // The whole layer (16 × 16 tiles, 4 MiB): none made by the write, a row
    // of tiles on each turn after it.
    std::int64_t made = retainedWrittenTiles();
    write(QRect(0, 0, 1024, 1024), 0xff0000ffu);
    EXPECT_EQ(retainedWrittenTiles(), made);
    int turns = 0;
    for (std::int64_t last = made; retainedWrittenTiles() < made + 256 && turns < 32; ++turns) {
        flushPosted();
        EXPECT_GT(retainedWrittenTiles(), last) << "turn " << turns;
        last = retainedWrittenTiles();
    }
    EXPECT_EQ(retainedWrittenTiles(), made + 256);
    EXPECT_EQ(turns, 16);
    versions.emplace_back(document);

    // A version retained meanwhile keeps what was written; a second write
    // in place, or a version read, has them made at once.
    write(QRect(100, 100, 300, 300), 0xff00ff00u);
    made = retainedWrittenTiles();
    versions.emplace_back(document);
    EXPECT_EQ(retainedWrittenTiles(), made);
    write(QRect(380, 90, 400, 100), 0xffff0000u);
    EXPECT_GT(retainedWrittenTiles(), made);
    made = retainedWrittenTiles();
    EXPECT_EQ(versions[1].document().layers[0].image.bitmap, expected[1]);
    EXPECT_GT(retainedWrittenTiles(), made);
    EXPECT_EQ(versions[0].document().layers[0].image.bitmap, expected[0]);
    EXPECT_EQ(versions[2].document().layers[0].image.bitmap, expected[2]);
    versions.emplace_back(document);
    flushPosted();
    EXPECT_EQ(versions[3].document().layers[0].image.bitmap, expected[3]);
    EXPECT_EQ(document.layers[0].image.bitmap, expected[3]);
}

// A bitmap something besides the history shares is not written in place:
// the write detaches it, and the history keeps pointing into the old one.
// A write ended without a word of what it wrote leaves the bitmap shared
// again, so that the next write copies it.
TEST(RetainedDocument, ABitmapSharedBesidesTheHistoryOrNotWrittenStaysTheHistorys)
{
    for (const bool sharedBesides : {true, false}) {
        SCOPED_TRACE(sharedBesides ? "shared besides" : "not written");
        QImage bitmap = solid(Qt::white);
        ImageEditorDocument document = documentOfOneLayer(bitmap);
        const QImage other = sharedBesides ? bitmap : QImage();
        bitmap = QImage();
        const ImageEditorRetainedDocument retained(document);
        QImage painted = std::move(document.layers.edit(0).image.bitmap);
        const uchar* bytes = painted.constBits();
        const std::int64_t tilesBefore = retainedTileBytes();
        {
            const InPlaceBitmapWrite write(painted);
            EXPECT_EQ(painted.isDetached(), !sharedBesides);
        }
        EXPECT_FALSE(painted.isDetached());
        painted.fill(Qt::black);
        EXPECT_NE(painted.constBits(), bytes);
        EXPECT_EQ(retainedTileBytes(), tilesBefore);
        EXPECT_EQ(retained.document().layers[0].image.bitmap, solid(Qt::white));
    }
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
        ImageEditorDocument document = documentOfOneLayer(solid(Qt::white));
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

// A mask is never written in place: a version whose bytes the history
// alone holds, replaced by a mask made from it by an edit that noted where
// it wrote, points into the newer bytes outside the edit, and its own bytes
// go. Down a line of such edits every version keeps its bytes, and the
// history keeps the tiles the edits wrote, not a mask a step (nor the
// first mask whole).
TEST(RetainedDocument, AMaskVersionMovesOntoTheMaskMadeFromIt)
{
    constexpr qint64 side = 512; // 2 × 8 tiles of bytes
    constexpr std::int64_t tileBytes = 256 * 64;
    const auto settle = [] { (void)ImageEditorRetainedDocument(documentOfOneLayer(QImage(8, 8, workingFormat))); };
    settle();
    const std::int64_t heldBefore = retainedBytes();
    ImageEditorDocument document = documentOfOneLayer(QImage(8, 8, workingFormat));
    document.selection = ImageEditorSelection::fromRasterMask({side, side, SharedBytes(std::size_t(side * side), 255)},
                                                              QRectF(0, 0, side, side));
    std::vector<ImageEditorRetainedDocument> versions{ImageEditorRetainedDocument(document)};
    std::vector<std::vector<std::uint8_t>> expected{document.selection->rasterMask->alpha.toVector()};
    constexpr int edits = 6;
    for (int i = 0; i < edits; ++i) {
        const QRect written(20 + 40 * i, 10 + 64 * i, 30, 20); // one tile each
        ImageEditorSelectionMask changed = *document.selection->rasterMask;
        std::uint8_t* bytes = changed.alpha.mutableData();
        for (int y = written.top(); y <= written.bottom(); ++y)
            std::fill_n(bytes + y * side + written.left(), written.width(), std::uint8_t(i));
        noteMaskChangedOnlyIn(changed, *document.selection->rasterMask, written);
        expected.push_back(changed.alpha.toVector());
        document.selection->rasterMask = std::move(changed);
        versions.emplace_back(document);
        settle();
    }
    EXPECT_LE(retainedBytes() - heldBefore, edits * tileBytes);
    for (std::size_t i = 0; i < versions.size(); ++i)
        EXPECT_EQ(versions[i].document().selection->rasterMask->alpha.toVector(), expected[i]) << "version " << i;
}

// A bitmap made from another by a fill that noted where it wrote: once the
// history alone holds the first, its version points into the fill's bitmap
// outside the fill and the first bitmap goes. The fill's bitmap, handed
// back by a redo and written in place, gives both versions the tiles
// written, once; every version keeps its bytes.
TEST(RetainedDocument, AVersionMovesOntoTheBitmapMadeFromItAndThatBitmapIsWrittenInPlace)
{
    constexpr std::int64_t tileBytes = 256 * 64;
    // What earlier tests left is settled first.
    (void)ImageEditorRetainedDocument(documentOfOneLayer(QImage(8, 8, workingFormat)));
    const std::int64_t heldBefore = retainedBytes();
    ImageEditorDocument document = documentOfOneLayer(solid(Qt::white));
    const std::int64_t layerBytes = document.layers[0].image.bitmap.sizeInBytes();
    const ImageEditorRetainedDocument first(document);
    const QRect fill(300, 70, 50, 25); // two tiles
    QImage fillBitmap = filled(solid(Qt::white), fill, 0xff0000ffu);
    noteBitmapChangedOnlyIn(fillBitmap, document.layers[0].image.bitmap, fill);
    const QImage expected = fillBitmap.copy();
    document.layers.edit(0).image.bitmap = fillBitmap;
    const ImageEditorRetainedDocument second(document);
    document.layers.edit(0).image.bitmap = QImage();
    fillBitmap = QImage();
    // The next retention settles what the history alone holds.
    const ImageEditorRetainedDocument settling(documentOfOneLayer(QImage(8, 8, workingFormat)));
    // The fill's bitmap and the first version's two tiles under the fill
    // (and the settling document's own small bitmap).
    EXPECT_EQ(retainedBytes() - heldBefore, layerBytes + 2 * tileBytes + 8 * 8 * 4);

    // Redone: the fill's bitmap comes back as itself.
    ImageEditorDocument restored = second.document();
    QImage bitmap = std::move(restored.layers.edit(0).image.bitmap);
    const std::int64_t tilesBefore = retainedTileBytes();
    writeInPlace(bitmap, QRect(0, 0, 100, 100), 0xff00ff00u);
    EXPECT_EQ(retainedTileBytes() - tilesBefore, 4 * tileBytes);
    EXPECT_EQ(first.document().layers[0].image.bitmap, solid(Qt::white));
    EXPECT_EQ(second.document().layers[0].image.bitmap, expected);
    EXPECT_EQ(bitmap, filled(expected, QRect(0, 0, 100, 100), 0xff00ff00u));
}

// The bitmap a fill was made from, handed back by an undo and painted in
// place while the fill's bitmap is held elsewhere (so the history keeps it
// whole), differs from the fill's bitmap where it was painted too: its
// versions, moved onto the fill's bitmap once the history alone holds
// both, keep their bytes there.
TEST(RetainedDocument, ABitmapPaintedAfterAFillWasMadeFromItMovesOntoTheFillWithItsPaint)
{
    ImageEditorDocument document = documentOfOneLayer(solid(Qt::white));
    const ImageEditorRetainedDocument first(document);
    const QRect fill(300, 70, 50, 25);
    QImage fillBitmap = filled(solid(Qt::white), fill, 0xff0000ffu);
    const QImage expected = fillBitmap.copy();
    noteBitmapChangedOnlyIn(fillBitmap, document.layers[0].image.bitmap, fill);
    document.layers.edit(0).image.bitmap = fillBitmap;
    const ImageEditorRetainedDocument second(document);

    // Undone, and painted far from the fill.
    document = first.document();
    QImage painted = std::move(document.layers.edit(0).image.bitmap);
    const qint64 basis = painted.cacheKey();
    const QRect stroke(10, 400, 40, 40);
    writeInPlace(painted, stroke, 0xff00ff00u);
    noteBitmapChangedOnlyIn(painted, basis, std::span<const QRect>(&stroke, 1));
    document.layers.edit(0).image.bitmap = std::move(painted);
    const ImageEditorRetainedDocument third(document);
    document.layers.edit(0).image.bitmap = QImage();
    fillBitmap = QImage();
    // The next retention moves what the history alone holds.
    const ImageEditorRetainedDocument settling(documentOfOneLayer(QImage(8, 8, workingFormat)));

    EXPECT_EQ(first.document().layers[0].image.bitmap, solid(Qt::white));
    EXPECT_EQ(second.document().layers[0].image.bitmap, expected);
    EXPECT_EQ(third.document().layers[0].image.bitmap, filled(solid(Qt::white), stroke, 0xff00ff00u));
}

// A version restored over the live document, retained just before, writes
// the live bitmap in place where the history shares it with nothing else
// and most tiles are the bitmap's own already: only the tiles that differ
// are written, the replaced version keeps its bytes there (one copy), and
// restoring that one back writes them again; written in place, either way,
// the tiles of the version replaced are made after the restore returns, as
// a stroke's are. Otherwise the bitmap is made anew and the live one is left
// as it was.
// A bitmap made from another by an edit that noted nothing is compared with
// it once the history alone holds the first: where few tiles differ, the
// first version points into the new bitmap (the document's still) and
// keeps only those tiles, and the first bitmap goes; where most differ, it
// stays whole. Two such edits in a row keep every version's bytes.
TEST(RetainedDocument, AnUnnotedEditKeepsTheTilesItChangedUnlessItChangedMost)
{
    constexpr std::int64_t tileBytes = 256 * 64;
    struct Case {
        const char* name;
        std::vector<QRect> changed;
        std::int64_t tiles; // kept of the first bitmap; -1: all of it, whole
    };
    const std::vector<Case> cases{
        {"two tiles", {QRect(300, 70, 50, 25)}, 2},
        {"nothing", {}, 0},
        {"scattered, a pixel each", {QRect(0, 0, 1, 1), QRect(511, 511, 1, 1), QRect(200, 300, 1, 1)}, 3},
        {"a row of tiles", {QRect(0, 130, 512, 3)}, 8},
        {"most", {QRect(0, 0, 512, 300)}, -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        (void)ImageEditorRetainedDocument(documentOfOneLayer(QImage(8, 8, workingFormat)));
        const std::int64_t heldBefore = retainedBytes();
        ImageEditorDocument document = documentOfOneLayer(solid(Qt::white));
        const std::int64_t layerBytes = document.layers[0].image.bitmap.sizeInBytes();
        const ImageEditorRetainedDocument first(document);
        QImage edited = solid(Qt::white);
        for (const QRect& rect : test.changed)
            edited = filled(edited, rect, 0xff0000ffu);
        const QImage expected = edited.copy();
        document.layers.edit(0).image.bitmap = edited;
        const ImageEditorRetainedDocument second(document);
        edited = QImage();
        // The edited bitmap is the document's still: the history keeps only
        // what the first version does not share with it.
        const ImageEditorRetainedDocument settling(documentOfOneLayer(QImage(8, 8, workingFormat)));
        const std::int64_t kept = test.tiles < 0 ? layerBytes : test.tiles * tileBytes;
        EXPECT_EQ(retainedBytes() - heldBefore, kept + 8 * 8 * 4);
        document = ImageEditorDocument();
        EXPECT_EQ(first.document().layers[0].image.bitmap, solid(Qt::white));
        EXPECT_EQ(second.document().layers[0].image.bitmap, expected);

        // A second unnoted edit, of the second version handed back.
        ImageEditorDocument again = second.document();
        QImage next = filled(again.layers[0].image.bitmap.copy(), QRect(10, 400, 40, 40), 0xff00ff00u);
        const QImage nextExpected = next.copy();
        again.layers.edit(0).image.bitmap = std::move(next);
        const ImageEditorRetainedDocument third(again);
        again = ImageEditorDocument();
        (void)ImageEditorRetainedDocument(documentOfOneLayer(QImage(8, 8, workingFormat)));
        EXPECT_EQ(first.document().layers[0].image.bitmap, solid(Qt::white));
        EXPECT_EQ(second.document().layers[0].image.bitmap, expected);
        EXPECT_EQ(third.document().layers[0].image.bitmap, nextExpected);
    }
}

// A canvas-sized bitmap made anew by an edit that said nothing of where it
// wrote (a new mask, a filter) is compared with the version before it on
// the turns after its retention, a band of rows of each a turn, never in
// the turn that retained it; the version before then points into it as it
// did when they were compared at once, keeping only the tiles that differ.
// A pair of small bitmaps is compared at once.
TEST(RetainedDocument, ALargeUnnotedEditIsComparedABandATurnAfterItsRetention)
{
    constexpr std::int64_t tileBytes = 256 * 64;
    // Four megabytes of each bitmap a turn, whatever the canvas.
    constexpr std::int64_t comparedAtMostATurn = 4 << 20;
    const auto flushPosted = [] { QCoreApplication::sendPostedEvents(); };
    struct Case {
        const char* name;
        int side;
        std::vector<QRect> changed;
        std::int64_t tiles; // kept of the first bitmap; -1: all of it, whole
        int turnsAtLeast;
    };
    const Case cases[] = {
        {"2048 square, one tile", 2048, {QRect(100, 100, 10, 10)}, 1, 4},
        {"2048 square, two bands apart", 2048, {QRect(0, 0, 2048, 3), QRect(5, 2000, 600, 40)}, 32 + 10, 4},
        {"2048 square, most of it", 2048, {QRect(0, 0, 2048, 1500)}, -1, 2},
        {"512 square, at once", 512, {QRect(300, 70, 50, 25)}, 2, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        flushPosted();
        (void)ImageEditorRetainedDocument(documentOfOneLayer(QImage(8, 8, workingFormat)));
        flushPosted();
        const std::int64_t heldBefore = retainedBytes();
        QImage white(test.side, test.side, workingFormat);
        white.fill(Qt::white);
        ImageEditorDocument document = documentOfOneLayer(white.copy());
        const std::int64_t layerBytes = document.layers[0].image.bitmap.sizeInBytes();
        const ImageEditorRetainedDocument first(document);
        QImage edited = white.copy();
        for (const QRect& rect : test.changed)
            edited = filled(edited, rect, 0xff0000ffu);
        const QImage expected = edited.copy();
        document.layers.edit(0).image.bitmap = edited;
        edited = QImage();

        std::int64_t compared = PixelTiles::comparedBytesOnThisThread();
        const ImageEditorRetainedDocument second(document);
        const auto comparedNow = [&] {
            const std::int64_t now = PixelTiles::comparedBytesOnThisThread();
            return now - std::exchange(compared, now);
        };
        EXPECT_EQ(comparedNow(), 0) << "at the retention";
        int turns = 0;
        for (int turn = 0; turn < 64; ++turn) {
            flushPosted();
            const std::int64_t bytes = comparedNow();
            EXPECT_LE(bytes, comparedAtMostATurn) << "turn " << turn;
            turns += bytes > 0 ? 1 : 0;
        }
        EXPECT_GE(turns, test.turnsAtLeast);
        // The edited bitmap is the document's still: the history keeps what
        // the first version does not share with it.
        const std::int64_t kept = test.tiles < 0 ? layerBytes : test.tiles * tileBytes;
        EXPECT_EQ(retainedBytes() - heldBefore, kept);
        EXPECT_EQ(first.document().layers[0].image.bitmap, white);
        EXPECT_EQ(second.document().layers[0].image.bitmap, expected);
        document = ImageEditorDocument();
        EXPECT_EQ(second.document().layers[0].image.bitmap, expected);
    }
}

// One layer read alone, whole or in part, holds what the whole document
// made again gives it: from a version of copied and shared tiles, from the
// live bitmap it still is, and clipped to the bitmap.
TEST(RetainedDocument, OneLayerReadAloneHoldsTheBytesTheWholeDocumentGivesIt)
{
    const QImage made = solid(Qt::blue);
    ImageEditorDocument document = documentOfOneLayer(made);
    ImageEditorLayer other = ImageEditorLayer::make(QStringLiteral("other"), document.canvasSize);
    other.image = PlatformImage(solid(Qt::green));
    document.layers.push_back(other);
    const QUuid id = document.layers.front().id;
    const ImageEditorRetainedDocument first(document);
    document.layers.editFront().image = PlatformImage(filled(made.copy(), QRect(100, 70, 90, 20), 0xff0000ffu));
    const ImageEditorRetainedDocument second(document); // tiles: some copied, the rest shared with `first`
    document.layers.editFront().image = PlatformImage(solid(Qt::red));

    EXPECT_FALSE(second.layerImage(QUuid::createUuid(), document));
    EXPECT_FALSE(second.layerImagePart(QUuid::createUuid(), QRect(0, 0, 4, 4)));
    const QImage whole = second.document().layers.front().image.bitmap;
    const std::optional<PlatformImage> alone = second.layerImage(id, document);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->bitmap, whole);
    EXPECT_EQ(alone->size, document.layers.front().image.size);
    const std::optional<PlatformImage> live = second.layerImage(other.id, document);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->bitmap.cacheKey(), document.layers.back().image.bitmap.cacheKey()) << "the live bitmap itself";

    for (const QRect rect : {QRect(95, 65, 40, 30), QRect(-5, 500, 30, 30), QRect(600, 0, 5, 5)}) {
        const std::optional<ImageEditorRetainedDocument::BitmapPart> part = second.layerImagePart(id, rect);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->bitmapSize, QSize(512, 512));
        EXPECT_EQ(part->rect, rect.intersected(QRect(0, 0, 512, 512)));
        if (part->rect.isEmpty()) {
            EXPECT_TRUE(part->pixels.isNull());
            continue;
        }
        EXPECT_EQ(part->pixels.format(), workingFormat);
        EXPECT_EQ(part->pixels, whole.copy(part->rect));
    }
}

// A step of a large document registers the layers new since the step
// before, and shares the others' pixels while the history holds them; once
// it has let go of them, every layer is registered again. What the step
// gives back is the document as it was retained either way.
TEST(RetainedDocument, AStepRegistersOnlyTheLayersNewSinceTheLastWhileTheOthersAreHeld)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(64, 64);
    for (int i = 0; i < 1000; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("layer %1").arg(i), QSizeF(1, 1));
        if (i % 100 == 0)
            layer.setMask(PlatformImage(solid(Qt::white).copy(0, 0, 1, 1)));
        document.layers.push_back(std::move(layer));
    }
    for (const bool firstHeld : {false, true}) {
        SCOPED_TRACE(firstHeld ? "first step held" : "first step let go");
        std::optional<ImageEditorRetainedDocument> first(document);
        if (!firstHeld)
            first.reset();
        ImageEditorDocument edited = document;
        edited.layers.edit(500).name = QStringLiteral("renamed"); // a record of its own
        edited.layers.edit(650).image = PlatformImage(solid(Qt::red).copy(0, 0, 1, 1));
        const std::int64_t before = retainedRegistrations();
        const ImageEditorRetainedDocument second(edited);
        // The painted layer's image alone: the renamed one keeps the very
        // bitmaps it had (an image and a mask), so the pixels retained of
        // them; 1,010 fields in all.
        EXPECT_EQ(retainedRegistrations() - before, firstHeld ? 1 : 1010);

        const ImageEditorDocument restored = second.document();
        ASSERT_EQ(restored.layers.size(), edited.layers.size());
        for (const std::size_t i : {std::size_t(0), std::size_t(500), std::size_t(650), std::size_t(999)}) {
            EXPECT_EQ(restored.layers[i].name, edited.layers[i].name);
            EXPECT_EQ(restored.layers[i].image.bitmap, edited.layers[i].image.bitmap);
            EXPECT_EQ(restored.layers[i].mask.has_value(), edited.layers[i].mask.has_value());
        }
        EXPECT_EQ(restored.layers[500].mask->bitmap.cacheKey(), edited.layers[500].mask->bitmap.cacheKey());
        document = edited;
    }
}

// A step after an edit that wrote no layer (a history entry, a selection)
// takes every layer as the step before keeps it, looking none up, and its
// own fields; the step before keeps its own.
TEST(RetainedDocument, AStepThatWroteNoLayerTakesTheLayersOfTheStepBeforeAndKeepsItsOwnFields)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(64, 64);
    for (int i = 0; i < 300; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("layer %1").arg(i), QSizeF(1, 1));
        layer.image = PlatformImage(solid(QColor::fromHsv(i, 200, 200)).copy(0, 0, 1, 1));
        if (i % 100 == 0)
            layer.setMask(PlatformImage(solid(Qt::white).copy(0, 0, 1, 1)));
        document.layers.push_back(std::move(layer));
    }
    const ImageEditorRetainedDocument first(document);
    ImageEditorDocument edited = document;
    edited.history.push_back(ImageEditorHistoryEntry(QStringLiteral("Select")));
    edited.selection = ImageEditorSelection::fromRect(QRectF(2, 3, 10, 5));

    const std::int64_t lookups = retainedLayerLookups();
    const std::int64_t registrations = retainedRegistrations();
    const ImageEditorRetainedDocument second(edited);
    EXPECT_EQ(retainedLayerLookups() - lookups, 0);
    EXPECT_EQ(retainedRegistrations() - registrations, 0);

    const ImageEditorDocument restored = second.document();
    ASSERT_EQ(restored.layers.size(), edited.layers.size());
    for (const std::size_t i : {std::size_t(0), std::size_t(100), std::size_t(299)}) {
        EXPECT_EQ(restored.layers[i].name, edited.layers[i].name);
        EXPECT_EQ(restored.layers[i].image.bitmap, edited.layers[i].image.bitmap);
        EXPECT_EQ(restored.layers[i].mask.has_value(), edited.layers[i].mask.has_value());
    }
    EXPECT_EQ(restored.history.size(), edited.history.size());
    EXPECT_EQ(restored.selection, edited.selection);
    const ImageEditorDocument before = first.document();
    EXPECT_EQ(before.history.size(), document.history.size());
    EXPECT_EQ(before.selection, document.selection);
}

// A document whose layer list was not written since it was retained, or
// since a retained document gave it back, is retained walking no layer;
// after any write the layers between those it kept on either side are
// walked again and what is retained is what was written, not what the list
// held before.
TEST(RetainedDocument, AnUnwrittenLayerListIsRetainedWholeAndAWrittenOneAnew)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(64, 64);
    for (int i = 0; i < 40; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("layer %1").arg(i), QSizeF(1, 1));
        layer.image = PlatformImage(solid(QColor::fromHsv(i * 9, 200, 200)).copy(0, 0, 1, 1));
        document.layers.push_back(std::move(layer));
    }
    const ImageEditorLayer extra = ImageEditorLayer::make(QStringLiteral("extra"), QSizeF(1, 1));
    struct Write {
        const char* name;
        std::function<void(ImageEditorDocumentLayers&)> apply;
        std::int64_t walks;
    };
    const Write writes[] = {
        {"rename", [](auto& l) { l.edit(7).name = QStringLiteral("renamed"); }, 1},
        {"paint", [](auto& l) { l.edit(8).image = PlatformImage(solid(Qt::red).copy(0, 0, 1, 1)); }, 1},
        {"assign", [&](auto& l) { l.assign(9, extra); }, 1},
        {"insert", [&](auto& l) { l.insert(l.begin() + 10, extra); }, 1},
        {"erase", [](auto& l) { l.erase(l.begin() + 11); }, 0},
        {"two renames",
         [](auto& l) {
             l.edit(3).name = QStringLiteral("renamed");
             l.edit(30).name = QStringLiteral("renamed");
         },
         28},
        {"reorder",
         [](auto& l) {
             std::vector<std::size_t> order(l.size());
             std::iota(order.rbegin(), order.rend(), std::size_t(0));
             l.reorder(order);
         },
         40},
        {"hide all",
         [](auto& l) {
             for (ImageEditorLayer& layer : l.editAll())
                 layer.isVisible = false;
         },
         40},
    };
    const auto walkedRetaining = [](const ImageEditorDocument& d) {
        const std::int64_t before = retainedLayersWalked();
        auto retained = std::make_unique<ImageEditorRetainedDocument>(d);
        return std::pair(retainedLayersWalked() - before, std::move(retained));
    };
    const auto [firstWalked, first] = walkedRetaining(document);
    EXPECT_EQ(firstWalked, std::int64_t(document.layers.size()));
    for (const Write& w : writes) {
        // As an edit's working copy of the live document, and as the
        // document an undo gives back.
        ImageEditorDocument copy = document;
        ImageEditorDocument restored = first->document(document);
        for (ImageEditorDocument* d : {&copy, &restored}) {
            const char* which = d == &copy ? " of a copy" : " of a restored document";
            const auto [unwrittenWalked, unwritten] = walkedRetaining(*d);
            EXPECT_EQ(unwrittenWalked, 0) << w.name << which;
            EXPECT_TRUE(unwritten->document().layers == document.layers) << w.name << which;
            w.apply(d->layers);
            const auto [writtenWalked, written] = walkedRetaining(*d);
            EXPECT_EQ(writtenWalked, w.walks) << w.name << which;
            EXPECT_TRUE(written->document().layers == d->layers) << w.name << which;
            EXPECT_TRUE(unwritten->document().layers == document.layers) << w.name << which;
        }
    }
}

// A step of a long stack holds of its own the pointers of the runs of
// layers its write cut, not one a layer, however many steps were made in
// one place; and each step gives back the very list it was retained from.
TEST(RetainedDocument, AStepOfALongStackHoldsOnlyTheRunsItsWriteCut)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(64, 64);
    const QImage pixel = solid(Qt::blue).copy(0, 0, 1, 1);
    for (int i = 0; i < 10000; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("layer %1").arg(i), QSizeF(1, 1));
        layer.image = PlatformImage(pixel);
        document.layers.push_back(std::move(layer));
    }
    const ImageEditorLayer extra = ImageEditorLayer::make(QStringLiteral("extra"), QSizeF(1, 1));
    // A run is at most 512 pointers; the table of runs is a few words a run.
    const auto stepBytes = [](std::size_t touched) {
        return 4 * 512 * sizeof(std::shared_ptr<void>) + 8192
               + touched * (sizeof(ImageEditorLayer) + 64 * sizeof(void*));
    };
    struct Write {
        const char* name;
        std::function<void(ImageEditorDocumentLayers&)> apply;
        std::size_t touched;
        int times = 1;
    };
    const Write writes[] = {
        {"rename", [](auto& l) { l.edit(5000).name = QStringLiteral("renamed"); }, 1},
        {"insert", [&](auto& l) { l.insert(l.begin() + 5000, extra); }, 1},
        {"erase", [](auto& l) { l.erase(l.begin() + 4000); }, 0},
        {"swap",
         [](auto& l) {
             std::vector<std::size_t> order(l.size());
             std::iota(order.begin(), order.end(), std::size_t(0));
             std::swap(order[7000], order[7001]);
             l.reorder(order);
         },
         0},
        {"bottom", [](auto& l) { l.editFront().name = QStringLiteral("bottom"); }, 1},
        {"top", [](auto& l) { l.editBack().name = QStringLiteral("top"); }, 1},
        {"inserts in one place", [&](auto& l) { l.insert(l.begin() + 6000, extra); }, 1, 300},
    };
    std::vector<std::unique_ptr<ImageEditorRetainedDocument>> steps;
    std::vector<ImageEditorDocumentLayers> lists;
    steps.push_back(std::make_unique<ImageEditorRetainedDocument>(document));
    lists.push_back(document.layers);
    for (const Write& w : writes) {
        for (int n = 0; n < w.times; ++n) {
            w.apply(document.layers);
            steps.push_back(std::make_unique<ImageEditorRetainedDocument>(document));
            lists.push_back(document.layers);
            ASSERT_LE(steps.back()->layerBytesOfItsOwn(), stepBytes(w.touched)) << w.name << " " << n;
            ASSERT_TRUE(steps.back()->document().layers == document.layers) << w.name << " " << n;
        }
    }
    // Undone step by step over the live list, and each retained list walked.
    for (std::size_t k = steps.size() - 1; k-- > 0;) {
        document = steps[k]->document(document);
        ASSERT_TRUE(document.layers == lists[k]) << k;
        ASSERT_TRUE(std::ranges::equal(
            steps[k]->withoutPixels().layers, lists[k],
            [](const ImageEditorLayer& a, const ImageEditorLayer& b) { return a.id == b.id && a.name == b.name; }))
            << k;
    }
}

} // namespace
} // namespace nilt
