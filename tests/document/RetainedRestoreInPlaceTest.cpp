// A retained version restored over the live document writes the live
// bitmap in place where it can, only where the two differ, and every
// version keeps its bytes.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorRetainedMemory.h"
#include "document/RetainedDocumentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace nilt {
namespace {

using test::documentOfOneLayer;
using test::solid;
using test::writeInPlace;

// Each case retains the white version, edits the live bitmap, retains the edit, then writes the
// white version back over the live document. Cases that keep the canvas size also redo the edit,
// so a bitmap can be followed through both directions.
TEST(RetainedDocument, AVersionRestoredOverTheLiveDocumentWritesOnlyTheTilesThatDiffer)
{
    constexpr std::int64_t tileBytes = 256 * 64;
    enum class Live { paintedInPlace, sharedBesides, mostlyRepainted, otherSize };
    struct Case {
        const char* name;
        Live live;
        // Whether the live buffer itself is expected to be written. It decides the checks on the
        // address, the counters and what is left in the live document.
        bool inPlace;
    };
    const Case cases[] = {
        {"painted in place", Live::paintedInPlace, true},
        {"shared besides the history", Live::sharedBesides, false},
        {"repainted almost whole", Live::mostlyRepainted, false},
        {"of another size", Live::otherSize, false},
    };
    // A tile is 256 bytes by 64 lines, so 64 pixels square at four bytes each: columns 300 to 349
    // cross the edge at 320, while rows 70 to 94 stay between 64 and 127.
    const QRect stroke(300, 70, 50, 25); // two tiles
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEditorDocument document = documentOfOneLayer(solid(Qt::white));
        const ImageEditorRetainedDocument before(document);
        // Moving the bitmap out leaves the document without a reference of its own, which would
        // otherwise make the write below detach into a new buffer.
        QImage painted = std::move(document.layers.edit(0).image.bitmap);
        if (c.live == Live::otherSize) {
            painted = QImage(256, 512, workingFormat);
            painted.fill(Qt::white);
        }
        // Read before the write, since writing through a QImage changes its cache key and the note
        // has to name the pixels the edit started from.
        const qint64 basis = painted.cacheKey();
        // 400 lines reach into 7 of the 8 rows of tiles, so this case touches 56 of 64 tiles.
        const QRect rect = c.live == Live::mostlyRepainted ? QRect(0, 0, 512, 400) : stroke;
        writeInPlace(painted, rect, 0xff0000ffu);
        noteBitmapChangedOnlyIn(painted, basis, std::span<const QRect>(&rect, 1));
        // A deep copy: a shared one would change the live bitmap's reference count and so the case
        // being tested.
        const QImage expectedLive = painted.copy();
        document.layers.edit(0).image.bitmap = std::move(painted);
        // The second reference lives to the end of the case; in the other cases this is a null
        // image that holds nothing.
        const QImage besides = c.live == Live::sharedBesides ? document.layers[0].image.bitmap : QImage();
        const uchar* liveBytes = std::as_const(document.layers[0].image.bitmap).constBits();

        // Retained before the restore, which may overwrite the only whole copy of the edited
        // pixels.
        const ImageEditorRetainedDocument replaced(document);
        const std::int64_t tilesBefore = retainedTileBytes();
        const std::int64_t made = retainedWrittenTiles();
        ImageEditorDocument restored = before.documentWrittenOver(document);
        if (c.inPlace) {
            EXPECT_EQ(retainedWrittenTiles(), made) << "none made by the restore";
        }
        const QImage& bitmap = restored.layers[0].image.bitmap;
        EXPECT_EQ(bitmap, solid(Qt::white));
        // Checks both ways: the same buffer when written in place, a different one otherwise.
        EXPECT_EQ(std::as_const(bitmap).constBits() == liveBytes, c.inPlace);
        EXPECT_EQ(replaced.document().layers[0].image.bitmap, expectedLive);
        if (c.inPlace) {
            // The live buffer is white again, so the two edited tiles, 32,768 bytes, are now held
            // for the replaced version.
            EXPECT_EQ(retainedTileBytes() - tilesBefore, 2 * tileBytes);
            EXPECT_TRUE(document.layers[0].image.bitmap.isNull()); // taken from the live document
        } else {
            EXPECT_EQ(document.layers[0].image.bitmap, expectedLive); // left as it was
        }
        if (c.live == Live::otherSize)
            continue;

        // And back again.
        const ImageEditorRetainedDocument undone(restored);
        const std::int64_t tilesBeforeRedo = retainedTileBytes();
        const std::int64_t madeBeforeRedo = retainedWrittenTiles();
        const ImageEditorDocument redone = replaced.documentWrittenOver(restored);
        if (c.inPlace) {
            EXPECT_EQ(retainedWrittenTiles(), madeBeforeRedo);
        }
        EXPECT_EQ(redone.layers[0].image.bitmap, expectedLive);
        if (c.inPlace) {
            EXPECT_EQ(std::as_const(redone.layers[0].image.bitmap).constBits(), liveBytes);
            // A net change: the redo may lower the tile bytes but not raise them.
            EXPECT_LE(retainedTileBytes() - tilesBeforeRedo, 0);
        }
        EXPECT_EQ(undone.document().layers[0].image.bitmap, solid(Qt::white));
        EXPECT_EQ(before.document().layers[0].image.bitmap, solid(Qt::white));
    }
}

// A restore written in place writes, and tells, only the pixels that differ
// within each run of tiles it found to differ: a thin band costs its band,
// not the tiles it crosses, and lands the same pixels either way.
TEST(RetainedDocument, ARestoreInPlaceWritesOnlyThePixelsThatDifferWithinItsTiles)
{
    struct Case {
        const char* name;
        std::vector<QRect> painted;
        // Expected rectangles in order, since the vectors are compared element by element.
        std::vector<QRect> written;
    };
    // Differing tiles side by side share one rectangle, but each row of tiles gets its own: the
    // line over y 10 to 109 splits at 64 into 54 and 46 lines. Within a run the bounds are
    // written, so the L's two arms give one 40 by 50 box.
    const Case cases[] = {
        {"a band across two tiles", {QRect(300, 70, 50, 25)}, {QRect(300, 70, 50, 25)}},
        {"a line down two rows of tiles", {QRect(10, 10, 5, 100)}, {QRect(10, 10, 5, 54), QRect(10, 64, 5, 46)}},
        {"one pixel", {QRect(511, 511, 1, 1)}, {QRect(511, 511, 1, 1)}},
        {"an L in one tile", {QRect(70, 70, 40, 2), QRect(70, 100, 2, 20)}, {QRect(70, 70, 40, 50)}},
        {"whole tiles", {QRect(64, 128, 128, 64)}, {QRect(64, 128, 128, 64)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEditorDocument document = documentOfOneLayer(solid(Qt::white));
        const ImageEditorRetainedDocument before(document);
        QImage painted = std::move(document.layers.edit(0).image.bitmap);
        const qint64 basis = painted.cacheKey();
        for (const QRect& rect : c.painted)
            writeInPlace(painted, rect, 0xff0000ffu);
        // One note covers all the painted rectangles against the key read before the first of
        // them.
        noteBitmapChangedOnlyIn(painted, basis, c.painted);
        const QImage expectedLive = painted.copy();
        document.layers.edit(0).image.bitmap = std::move(painted);
        const ImageEditorRetainedDocument replaced(document);

        std::optional<std::vector<ImageEditorLayerPixelsWrite>> undoWrites;
        ImageEditorDocument restored = before.documentWrittenOver(document, &undoWrites);
        EXPECT_EQ(restored.layers[0].image.bitmap, solid(Qt::white));
        // Asserted, not expected, because the next line dereferences the optional and its first
        // element.
        ASSERT_TRUE(undoWrites && undoWrites->size() == 1);
        EXPECT_EQ(undoWrites->front().rects, c.written);

        const ImageEditorRetainedDocument undone(restored);
        std::optional<std::vector<ImageEditorLayerPixelsWrite>> redoWrites;
        const ImageEditorDocument redone = replaced.documentWrittenOver(restored, &redoWrites);
        EXPECT_EQ(redone.layers[0].image.bitmap, expectedLive);
        ASSERT_TRUE(redoWrites && redoWrites->size() == 1);
        // Undo and redo compare the same two versions, so they must report the same rectangles.
        EXPECT_EQ(redoWrites->front().rects, c.written);
        // Every version keeps its pixels.
        EXPECT_EQ(undone.document().layers[0].image.bitmap, solid(Qt::white));
        EXPECT_EQ(before.document().layers[0].image.bitmap, solid(Qt::white));
        EXPECT_EQ(replaced.document().layers[0].image.bitmap, expectedLive);
    }
}

} // namespace
} // namespace nilt
