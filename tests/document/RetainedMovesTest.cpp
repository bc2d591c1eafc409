// The history's versions of a bitmap moving onto the bitmap an edit made
// from it: an edit that noted it changed most or many tiles of a large
// layer costs no turn a layer's worth of copies, and every version keeps
// its bytes.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedBitmapsAhead.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorRetainedMemory.h"
#include "document/RetainedDocumentTestSupport.h"
#include "platform/LargeImageBuffer.h"
#include "platform/LettingGo.h"
#include "platform/OutOfMemory.h"
#include "platform/PoolThreads.h"

#include <QCoreApplication>
#include <QFuture>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <optional>
#include <utility>
#include <vector>

namespace nilt {
namespace {

using test::documentOfOneLayer;
using test::filled;

void settleWhatEarlierTestsLeft()
{
    QCoreApplication::sendPostedEvents();
    (void)ImageEditorRetainedDocument(documentOfOneLayer(QImage(8, 8, workingFormat)));
    QCoreApplication::sendPostedEvents();
}

// A 2048² layer (16 MiB, 1024 tiles) edited by an edit that noted where it
// wrote (a gradient, a filter, a fill: the bounds of what differs): once the
// history alone holds the layer as it was, its version moves onto the new
// bitmap keeping the tiles noted, as before, but no turn copies more than a
// few megabytes of them, neither the turn that settles it nor any after: a
// note over many tiles moves a band a turn, a small one at once.
TEST(RetainedMoves, ANotedEditOverALargeLayerMovesItsVersionAFewMegabytesATurn)
{
    constexpr int side = 2048;
    constexpr std::int64_t tileBytes = 256 * 64;
    constexpr std::int64_t copiedAtMostATurn = std::int64_t(5) << 20;
    struct Case {
        const char* name;
        QRect noted;
        std::vector<QRect> changed;
        std::int64_t tiles; // kept of the first bitmap
    };
    const Case cases[] = {
        {"noted whole", QRect(0, 0, side, side), {QRect(0, 0, side, side)}, 1024},
        {"noted over 45%", QRect(0, 0, side, 900), {QRect(0, 0, side, 900)}, 15 * 32},
        {"noted over two tiles", QRect(300, 70, 50, 25), {QRect(300, 70, 50, 25)}, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        settleWhatEarlierTestsLeft();
        const std::int64_t heldBefore = retainedBytes();
        QImage white(side, side, workingFormat);
        white.fill(Qt::white);
        ImageEditorDocument document = documentOfOneLayer(white.copy());
        const ImageEditorRetainedDocument first(document);
        QImage edited = document.layers[0].image.bitmap.copy();
        for (const QRect& rect : test.changed)
            edited = filled(std::move(edited), rect, 0xff3366ccu);
        const QImage expected = edited.copy();
        noteBitmapChangedOnlyIn(edited, document.layers[0].image.bitmap, test.noted);
        document.layers.edit(0).image.bitmap = std::move(edited);

        std::int64_t copied = retainedTileBytes();
        const auto copiedNow = [&] {
            const std::int64_t now = retainedTileBytes();
            return now - std::exchange(copied, now);
        };
        const ImageEditorRetainedDocument second(document);
        // The step after it settles what the history alone holds first.
        const ImageEditorRetainedDocument next(document);
        EXPECT_LE(copiedNow(), copiedAtMostATurn) << "at the retentions";
        for (int turn = 0; turn < 64; ++turn) {
            QCoreApplication::sendPostedEvents();
            EXPECT_LE(copiedNow(), copiedAtMostATurn) << "turn " << turn;
        }
        EXPECT_EQ(retainedBytes() - heldBefore, test.tiles * tileBytes);
        EXPECT_EQ(first.document().layers[0].image.bitmap, white);
        EXPECT_EQ(second.document().layers[0].image.bitmap, expected);
        document = ImageEditorDocument();
        EXPECT_EQ(first.document().layers[0].image.bitmap, white);
        EXPECT_EQ(second.document().layers[0].image.bitmap, expected);
    }
}

// Once a large layer's version has moved onto the bitmap made from it, the
// old bitmap is no one's: its 16 MiB go back to the system on the
// letting-go thread, not in the window's turn that finished the move,
// whether the move went in bands or at once.
TEST(RetainedMoves, TheBitmapAMoveLeftBehindIsFreedOffTheWindowsThread)
{
    constexpr int side = 2048;
    const QRect notes[] = {QRect(0, 0, side, side), QRect(300, 70, 50, 25)};
    for (const QRect& noted : notes) {
        SCOPED_TRACE(noted.height());
        settleWhatEarlierTestsLeft();
        QImage white(side, side, workingFormat);
        white.fill(Qt::white);
        ImageEditorDocument document = documentOfOneLayer(largeImageCopy(white));
        const ImageEditorRetainedDocument first(document);
        QImage edited = filled(largeImageCopy(document.layers[0].image.bitmap), noted, 0xff3366ccu);
        const QImage expected = edited.copy();
        noteBitmapChangedOnlyIn(edited, document.layers[0].image.bitmap, noted);
        document.layers.edit(0).image.bitmap = std::move(edited);
        LettingGo::drain();
        const std::int64_t letGoBefore = largeBufferBytesLetGo();
        const std::int64_t onMainBefore = largeBufferBytesLetGoOnMainThread();

        const ImageEditorRetainedDocument second(document);
        const ImageEditorRetainedDocument next(document);
        for (int turn = 0; turn < 64; ++turn)
            QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();

        EXPECT_EQ(largeBufferBytesLetGoOnMainThread() - onMainBefore, 0);
        LettingGo::drain();
        EXPECT_GE(largeBufferBytesLetGo() - letGoBefore, std::int64_t(side) * side * 4);
        EXPECT_EQ(first.document().layers[0].image.bitmap, white);
        EXPECT_EQ(second.document().layers[0].image.bitmap, expected);
    }
}

// A version of a 2048² layer made anew without a note (a new mask, a
// merge), never compared with the version before it while the document
// held its bitmap, then replaced by an edit noted over most of the layer:
// once the history alone holds it, it moves onto the new bitmap a band a
// turn. Neither the retention that finds it so nor a turn after compares
// it with the version before it (a whole layer's tiles in one turn), and
// once moved it keeps what a move made at once kept: the tiles noted.
TEST(RetainedMoves, AVersionMovingInBandsIsNotComparedWithTheOneBeforeIt)
{
    constexpr int side = 2048;
    constexpr std::int64_t tileBytes = 256 * 64;
    constexpr std::int64_t copiedAtMostATurn = std::int64_t(5) << 20;
    settleWhatEarlierTestsLeft();
    const std::int64_t heldBefore = retainedBytes();
    QImage white(side, side, workingFormat);
    white.fill(Qt::white);
    // The first version's bitmap stays held here, whole.
    ImageEditorDocument document = documentOfOneLayer(white);
    const ImageEditorRetainedDocument first(document);
    document.layers.edit(0).image.bitmap = white.copy();
    QImage remade = document.layers[0].image.bitmap;
    const ImageEditorRetainedDocument second(document);
    const QRect noted(0, 0, side, side * 6 / 10);
    QImage edited = filled(remade.copy(), noted, 0xff3366ccu);
    const QImage expected = edited.copy();
    noteBitmapChangedOnlyIn(edited, remade, noted);
    document.layers.edit(0).image.bitmap = std::move(edited);
    const ImageEditorRetainedDocument third(document);
    QCoreApplication::sendPostedEvents();
    remade = QImage();

    std::int64_t compared = retainedComparedTiles();
    std::int64_t copied = retainedTileBytes();
    const auto comparedNow = [&] {
        const std::int64_t now = retainedComparedTiles();
        return now - std::exchange(compared, now);
    };
    const auto copiedNow = [&] {
        const std::int64_t now = retainedTileBytes();
        return now - std::exchange(copied, now);
    };
    const ImageEditorRetainedDocument next(document);
    EXPECT_EQ(comparedNow(), 0) << "at the retention";
    EXPECT_LE(copiedNow(), copiedAtMostATurn) << "at the retention";
    for (int turn = 0; turn < 16; ++turn) {
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(comparedNow(), 0) << "turn " << turn;
        EXPECT_LE(copiedNow(), copiedAtMostATurn) << "turn " << turn;
    }
    const std::int64_t notedTiles = std::int64_t(side / 64) * ((noted.height() + 63) / 64);
    EXPECT_EQ(retainedBytes() - heldBefore, notedTiles * tileBytes);
    document = ImageEditorDocument();
    EXPECT_EQ(first.document().layers[0].image.bitmap, white);
    EXPECT_EQ(second.document().layers[0].image.bitmap, white);
    EXPECT_EQ(third.document().layers[0].image.bitmap, expected);
}

// A 2048² layer's version left whole because a reading still shared its
// bitmap in the turns after the edit (a composite on a loaded host): none
// of the turns after it moves it, its reading over, and a restore over the
// edited layer (an undo) moves it first, writing the live bitmap in place
// within the note, where it gave the old bitmap back whole, the place of
// the change unknown and the composite made again over the whole canvas.
TEST(RetainedMoves, AVersionAReadingHeldThroughItsTurnsMovesBeforeARestoreOverTheEditedLayer)
{
    constexpr int side = 2048;
    settleWhatEarlierTestsLeft();
    QImage white(side, side, workingFormat);
    white.fill(Qt::white);
    ImageEditorDocument document = documentOfOneLayer(largeImageCopy(white));
    const ImageEditorRetainedDocument before(document);
    // A stroke's box: more tiles than move at once.
    const QRect noted(300, 200, 1200, 1000);
    QImage reading = document.layers[0].image.bitmap;
    QImage edited = filled(largeImageCopy(reading), noted.adjusted(40, 40, -40, -40), 0xff3366ccu);
    const QImage expected = edited.copy();
    noteBitmapChangedOnlyIn(edited, reading, noted);
    document.layers.edit(0).image.bitmap = std::move(edited);
    const ImageEditorRetainedDocument arrived(document);
    for (int turn = 0; turn < 16; ++turn)
        QCoreApplication::sendPostedEvents();
    reading = QImage();

    (void)before.bitmapsToMakeOver(document, qsizetype(1) << 20);
    const ImageEditorRetainedDocument replaced(document);
    std::optional<std::vector<ImageEditorLayerPixelsWrite>> writes;
    const ImageEditorDocument restored = before.documentWrittenOver(document, &writes);
    EXPECT_EQ(restored.layers[0].image.bitmap, white);
    ASSERT_TRUE(writes && writes->size() == 1);
    ASSERT_FALSE(writes->front().rects.empty());
    for (const QRect& rect : writes->front().rects)
        EXPECT_TRUE(noted.contains(rect)) << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
    EXPECT_EQ(before.document().layers[0].image.bitmap, white);
    EXPECT_EQ(replaced.document().layers[0].image.bitmap, expected);
}

// The same reading, held through the turns after the edit and then let go
// with no edit or undo to follow (the user idle after their last stroke):
// the version moves onto the edited bitmap all the same, and the old
// bitmap's 16 MiB go, leaving the history the tiles noted. A reading on a
// pool lets go as its task ends, which asks for the turns that move it
// (none of them a timer's); one that ends elsewhere (a saved baseline's
// digest, the letting-go thread) is looked at again on a few turns spaced
// out.
TEST(RetainedMoves, AVersionAReadingHeldThroughItsTurnsMovesOnceTheReadingLetsGo)
{
    constexpr int side = 2048;
    constexpr std::int64_t tileBytes = 256 * 64;
    const QRect noted(300, 200, 1200, 1000);
    // 20 columns of 256 bytes by 16 rows of 64 lines.
    constexpr std::int64_t notedTiles = 20 * 16;
    for (const bool onAPool : {true, false}) {
        SCOPED_TRACE(onAPool ? "a pool's task" : "elsewhere");
        settleWhatEarlierTestsLeft();
        const std::int64_t heldBefore = retainedBytes();
        QImage white(side, side, workingFormat);
        white.fill(Qt::white);
        ImageEditorDocument document = documentOfOneLayer(largeImageCopy(white));
        const ImageEditorRetainedDocument before(document);
        QImage reading = document.layers[0].image.bitmap;
        std::promise<void> readingEnds;
        QFuture<void> task;
        if (onAPool) {
            const std::shared_future<void> ends = readingEnds.get_future().share();
            task = OutOfMemory::run(longWorkPool(), [held = std::exchange(reading, QImage()), ends] { ends.wait(); });
        }
        QImage edited =
            filled(largeImageCopy(document.layers[0].image.bitmap), noted.adjusted(40, 40, -40, -40), 0xff3366ccu);
        const QImage expected = edited.copy();
        noteBitmapChangedOnlyIn(edited, document.layers[0].image.bitmap, noted);
        document.layers.edit(0).image.bitmap = std::move(edited);
        const ImageEditorRetainedDocument arrived(document);
        for (int turn = 0; turn < 16; ++turn)
            QCoreApplication::sendPostedEvents();
        LettingGo::drain();
        const std::int64_t letGoBefore = largeBufferBytesLetGo();
        const auto moved = [&] {
            LettingGo::drain();
            return largeBufferBytesLetGo() - letGoBefore >= std::int64_t(side) * side * 4;
        };
        EXPECT_FALSE(moved()) << "moved while read";

        if (onAPool) {
            readingEnds.set_value();
            task.waitForFinished();
            longWorkPool().waitForDone();
            // Posted events alone: a timer's turn never comes here.
            for (int turn = 0; turn < 64 && !moved(); ++turn)
                QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(moved());
        } else {
            reading = QImage();
            EXPECT_TRUE(QTest::qWaitFor(moved, 30'000));
        }
        EXPECT_EQ(retainedBytes() - heldBefore, notedTiles * tileBytes);
        EXPECT_EQ(before.document().layers[0].image.bitmap, white);
        EXPECT_EQ(arrived.document().layers[0].image.bitmap, expected);
    }
}

} // namespace
} // namespace nilt
