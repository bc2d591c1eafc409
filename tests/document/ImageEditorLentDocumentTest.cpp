#include "document/ImageEditorLentDocument.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "platform/LettingGo.h"
#include "platform/ParallelRows.h"

#include <QSemaphore>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace nilt {
namespace {

ImageEditorLayer lentDocumentLayer(const QString& name, QColor color)
{
    QImage bitmap(256, 256, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(color);
    ImageEditorLayer layer = ImageEditorLayer::make(name, QSizeF(256, 256));
    layer.image = PlatformImage(std::move(bitmap));
    return layer;
}

// A copy lent to work not begun goes at the first write in place of one of
// its bitmaps, and only then: the writer holds its bitmap alone, the rest of
// the copy is freed off its thread, and the work finds nothing to read. A
// copy the work took before stays the work's, and a write then copies.
TEST(ImageEditorLentDocument, AWriteInPlaceTakesBackACopyNotYetReadAndOnlyOneHoldingItsBitmap)
{
    ImageEditorDocument live;
    live.layers.push_back(lentDocumentLayer(QStringLiteral("Below"), Qt::red));
    live.layers.push_back(lentDocumentLayer(QStringLiteral("Above"), Qt::blue));
    QImage foreign(16, 16, QImage::Format_RGBA8888_Premultiplied);
    foreign.fill(Qt::green);

    const std::shared_ptr<ImageEditorLentDocument> lent = ImageEditorLentDocument::lend(live);
    ImageEditorLentDocument::reclaim(foreign);
    ASSERT_NE(lent->get(), nullptr) << "a bitmap it does not hold";
    EXPECT_FALSE(lent->wasReclaimed());

    std::optional<ImageEditorDocument> reading = lent->copy();
    ASSERT_TRUE(reading);
    QImage written = std::move(live.layers.edit(0).image.bitmap);
    ImageEditorLentDocument::reclaim(written);
    EXPECT_TRUE(lent->wasReclaimed());
    EXPECT_EQ(lent->get(), nullptr);
    EXPECT_FALSE(lent->copy());
    EXPECT_FALSE(written.isDetached()) << "the reading's copy still shares it";
    reading.reset();
    EXPECT_TRUE(written.isDetached());
    LettingGo::drain();
    EXPECT_TRUE(live.layers.edit(1).image.bitmap.isDetached()) << "the rest of the copy freed";
}

// A reading of the document itself, on another thread, runs bands of rows
// until it is stopped (`bandsLeft` more, when not): a writer that wants one
// of its bitmaps stops it at its next band and takes the bitmap back once it
// ends, the reading told it was taken back. One that does not end within
// the writer's moment keeps the document, the bitmap still shared, and lets
// it go as it ends. The stopping reading's writer waits past any host's
// scheduling: what is asserted is that it stops, not how soon a loaded
// machine runs it.
TEST(ImageEditorLentDocument, AWriteInPlaceStopsAReadingAtItsNextBandAndTakesItsBitmapBack)
{
    for (const bool stops : {true, false}) {
        SCOPED_TRACE(stops ? "a reading that stops" : "a reading that runs on");
        ImageEditorLentDocument::setLongestWaitForReadings(stops ? 600'000 : 25);
        ImageEditorDocument live;
        live.layers.push_back(lentDocumentLayer(QStringLiteral("Below"), Qt::red));
        const std::shared_ptr<ImageEditorLentDocument> lent = ImageEditorLentDocument::lend(live);
        QSemaphore reading;
        QSemaphore finish;
        std::atomic<int> bands = 0;
        std::thread reader([&] {
            std::optional<ImageEditorLentDocument::Reading> read = lent->read();
            ASSERT_TRUE(read);
            reading.release();
            if (!stops) {
                // Work between bands that the stop does not reach.
                finish.acquire();
                return;
            }
            // A long composite's bands, a few milliseconds each.
            parallelRows(100000, 1, [&](int first, int end) {
                for (int row = first; row < end; ++row)
                    ++bands;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            });
        });
        reading.acquire();
        QImage written = std::move(live.layers.edit(0).image.bitmap);
        ImageEditorLentDocument::reclaim(written);
        EXPECT_TRUE(lent->wasReclaimed());
        if (stops) {
            EXPECT_TRUE(written.isDetached());
            EXPECT_EQ(lent->get(), nullptr);
        } else {
            EXPECT_FALSE(written.isDetached()) << "the reading still reads it";
            finish.release();
        }
        reader.join();
        EXPECT_TRUE(written.isDetached());
        EXPECT_FALSE(lent->read()) << "nothing to read once taken back";
        if (stops) {
            EXPECT_LT(bands.load(), 100000);
        }
        LettingGo::drain();
    }
    ImageEditorLentDocument::setLongestWaitForReadings(25);
}

// A hold for a stroke asks a reading to stop and waits for nothing: the
// reading ends at its next band, and bands run under a stop are short (a
// 4096-row canvas in hundreds, not a few per thread), so that a worker on a
// loaded host hears the stop within a few rows. The copy goes with the
// reading, and the bitmap is the live document's alone.
TEST(ImageEditorLentDocument, AHoldGivesUpAReadingWithoutWaitingAndItStopsWithinAShortBand)
{
    // As a host of two cores has it, whose few bands were each long.
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(2);
    ImageEditorDocument live;
    live.layers.push_back(lentDocumentLayer(QStringLiteral("Below"), Qt::red));
    const std::shared_ptr<ImageEditorLentDocument> lent = ImageEditorLentDocument::lend(live);
    QImage written = std::move(live.layers.edit(0).image.bitmap);
    QSemaphore banding;
    std::atomic<int> rows = 0;
    // Each band begun runs until the hold is made, however late the test's
    // thread comes to make it: what is counted is what a stop leaves to run.
    std::atomic<bool> held = false;
    std::thread reader([&] {
        const std::optional<ImageEditorLentDocument::Reading> read = lent->read();
        ASSERT_TRUE(read);
        parallelRows(4096, 8, [&](int first, int end) {
            if (rows.fetch_add(end - first) == 0)
                banding.release();
            while (!held.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    });
    banding.acquire();
    {
        const ImageEditorLentDocument::Hold hold(written);
        held = true;
        EXPECT_TRUE(lent->wasReclaimed());
        EXPECT_TRUE(ImageEditorLentDocument::isHeld());
        reader.join();
        EXPECT_TRUE(written.isDetached()) << "the copy did not go with the reading";
    }
    EXPECT_FALSE(ImageEditorLentDocument::isHeld());
    // The bands begun when the stop was asked, one a thread.
    EXPECT_LE(rows.load(), 4096 / 32);
    pool.setMaxThreadCount(threads);
    LettingGo::drain();
}

} // namespace
} // namespace nilt
