#pragma once

#include "document/ImageEditorDocument.h"
#include "platform/ParallelRows.h"

#include <QImage>

class QObject;

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace nilt {

// A copy of the live document kept for work on another thread that has not
// read it yet (a composite queued behind other work). The copy shares the
// layers' records, and with them their bitmaps: a stroke begun meanwhile
// found its layer's bitmap shared and copied it first (64 MiB for a
// 4096 × 4096 layer, on the window's thread). Lent, the copy goes as soon
// as a write in place reaches one of its bitmaps, and the work that would
// have read it learns that what it was to make is stale.
class ImageEditorLentDocument {
public:
    [[nodiscard]] static std::shared_ptr<ImageEditorLentDocument> lend(ImageEditorDocument document);
    ImageEditorLentDocument(const ImageEditorLentDocument&) = delete;
    ImageEditorLentDocument& operator=(const ImageEditorLentDocument&) = delete;
    ~ImageEditorLentDocument();

    // The document, on the thread that lent it; null once taken back (a
    // reading that outlived the writer's wait lets it go on its own thread).
    [[nodiscard]] const ImageEditorDocument* get() const
    {
        return wasReclaimed() || !document_ ? nullptr : &*document_;
    }
    // A copy for the reader, on any thread; nothing once taken back. The
    // copy is the reader's: a write in place while it lives copies the
    // bitmap, as any write of a shared bitmap does.
    [[nodiscard]] std::optional<ImageEditorDocument> copy() const;
    [[nodiscard]] bool wasReclaimed() const { return reclaimed_.load(std::memory_order_acquire); }

    // The document itself for a reader on another thread, shared with no
    // copy, while the reading lives; nothing once taken back. A writer that
    // wants one of its bitmaps meanwhile asks the reading to stop, the bands
    // of rows it runs on this thread skipped from then on (ParallelRowsStop),
    // and waits a moment for it to end: what it made is then stale, and
    // wasReclaimed() says so. A reading that does not end in that moment
    // keeps the document to the end, and the writer copies what it writes.
    class Reading {
    public:
        Reading(Reading&& other) noexcept;
        Reading& operator=(Reading&&) = delete;
        ~Reading();
        [[nodiscard]] const ImageEditorDocument& document() const { return *lent_->document_; }

    private:
        friend class ImageEditorLentDocument;
        explicit Reading(const ImageEditorLentDocument* lent);
        const ImageEditorLentDocument* lent_;
        std::unique_ptr<ParallelRowsStop> stop_;
    };
    [[nodiscard]] std::optional<Reading> read() const;

    // Called by a writer about to write `bitmap` in place, on the thread
    // that owns the document: every lent copy holding it lets it go now and
    // is freed off this thread.
    static void reclaim(const QImage& bitmap);

    // Held by a gesture that will write `bitmap` in place (a stroke, from its
    // press): every lent copy holding it is given up now, waiting for no
    // reading, one under way stopping at its next band and the copy going
    // with it. On a busy host a reading can take longer than a writer's
    // wait, and the write copied the bitmap whole; by the time the gesture
    // writes, nothing shares it. While a hold lives, work whose copy was
    // given up waits for it to end (afterHolds) rather than lend the
    // document again, the gesture's own write lending it afresh. On the
    // thread that owns the document.
    // Bitmaps by their cache keys, sorted, none of a null bitmap.
    using BitmapKeys = std::vector<qint64>;
    [[nodiscard]] static BitmapKeys keysOf(const QImage& bitmap);
    // The images and masks of `document`'s layers of `fromBytes` or more.
    [[nodiscard]] static BitmapKeys largeBitmapsOf(const ImageEditorDocument& document, qsizetype fromBytes);

    class Hold {
    public:
        explicit Hold(const QImage& bitmap);
        // For a write of any of `bitmaps` (an undo's).
        explicit Hold(const BitmapKeys& bitmaps);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
    [[nodiscard]] static bool isHeld();
    // Runs `then` when the last hold ends, or now when none lives.
    static void afterHolds(std::function<void()> then);

    // Whether a reading whose copy was given up still reads one of
    // `bitmaps`: behind
    // a busy host a worker runs a tick in ten or so, and hears its stop as
    // late as that (some 40 ms), so a write of it now would wait for that
    // or copy it. On the thread that owns the document.
    [[nodiscard]] static bool isReadAfterGivingUp(const BitmapKeys& bitmaps);
    // Runs `then` on `context`'s thread, at a turn of its event loop, once
    // no such reading reads any of them (at the next turn when none does);
    // never once `context` is gone.
    static void afterGivenUpReadingsOf(const BitmapKeys& bitmaps, QObject* context, std::function<void()> then);

    // While one lives, a writer on the thread that owns the document does
    // not wait for a reading asked to stop before (by a hold, or a writer
    // whose wait ran out) that still reads what it writes: such a reading
    // hears its stop late, and the write copies what it writes at once. For
    // a writer that waited for such readings already and lands in the turn
    // it must (an undo that followed a reading, landed by input).
    class UnwaitedWrites {
    public:
        UnwaitedWrites();
        ~UnwaitedWrites();
        UnwaitedWrites(const UnwaitedWrites&) = delete;
        UnwaitedWrites& operator=(const UnwaitedWrites&) = delete;
    };

    // How many times a writer waited for a reading to end, in the process.
    [[nodiscard]] static std::int64_t writerWaits();

    // How long a writer waits for a reading it asked to stop, in
    // milliseconds (25): a band's few milliseconds, not a loaded host's
    // scheduling. A test of the stop itself waits past any scheduling.
    static void setLongestWaitForReadings(int milliseconds);

private:
    explicit ImageEditorLentDocument(ImageEditorDocument document);
    void reclaimHere(const BitmapKeys& keys);
    void giveUpHere(const BitmapKeys& keys);
    [[nodiscard]] static std::vector<std::shared_ptr<ImageEditorLentDocument>> alive();

    void endReading() const;
    struct ReadingsWaitedFor;
    bool waitForReadingsHere(const BitmapKeys& keys, const std::shared_ptr<ReadingsWaitedFor>& waiter);

    mutable std::mutex mutex_;
    mutable std::condition_variable readingEnded_;
    mutable int readers_ = 0;
    int waitingWriters_ = 0;
    mutable std::optional<ImageEditorDocument> document_;
    std::atomic<bool> reclaimed_ = false;
    // Set while a writer waits for the readings to end.
    std::atomic<bool> wanted_ = false;
    // Waiting for the readings of a copy given up to end.
    mutable std::vector<std::shared_ptr<ReadingsWaitedFor>> waitingForReadings_;
};

} // namespace nilt
