#pragma once

#include <QImage>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace nilt {

// Bitmaps of the live document that a reader on another thread holds only
// until a writer wants one. A reader that shared a bitmap for its whole run
// made every write in place begun meanwhile copy the bitmap first (64 MiB
// for a 4096 × 4096 layer); lent, the bitmap is given back to a writer
// whenever the reader is not reading it at that moment, and the reader
// learns that its copy of the state is stale. A reader that can stop at
// once (between two rows) reads so that a writer asks for the bitmap even
// while it is read, and waits that moment for it.
class ImageEditorLentBitmaps {
public:
    // A reader's loans, made for one run: the shares it holds go with it.
    [[nodiscard]] static std::shared_ptr<ImageEditorLentBitmaps> make();
    ImageEditorLentBitmaps(const ImageEditorLentBitmaps&) = delete;
    ImageEditorLentBitmaps& operator=(const ImageEditorLentBitmaps&) = delete;
    ~ImageEditorLentBitmaps();

    // Holds a share of `bitmap` for the reader; answers its number here.
    std::size_t lend(QImage bitmap);

    // When a reading gives its bitmap back: when it ends, the writer copying
    // a bitmap read at that moment; or as soon as a writer asks, the reader
    // ending its reading within a row or so of `isWanted`, the writer
    // waiting for that.
    enum class Giving { whenDone, whenAsked };

    // A lent bitmap for as long as the reading lives; while one lives, the
    // bitmap is not given back.
    class Reading {
    public:
        Reading(Reading&& other) noexcept;
        Reading& operator=(Reading&&) = delete;
        ~Reading();
        [[nodiscard]] const QImage& bitmap() const { return bitmap_; }
        // Whether a writer waits for a bitmap of these loans: a reading that
        // gives it when asked ends now, its work undone.
        [[nodiscard]] bool isWanted() const { return loans_->wanted_.load(std::memory_order_acquire); }

    private:
        friend class ImageEditorLentBitmaps;
        Reading(ImageEditorLentBitmaps* loans, std::size_t number, QImage bitmap, Giving giving);
        ImageEditorLentBitmaps* loans_;
        std::size_t number_;
        QImage bitmap_;
        Giving giving_;
    };
    // Nothing once a writer took the bitmap back, or while one waits for it.
    [[nodiscard]] std::optional<Reading> read(std::size_t number, Giving giving = Giving::whenDone);
    // Lets go of the lent bitmap when nothing but the loan holds it any more
    // (its document replaced or closed); whether it did, or had before.
    bool letGoIfLentAlone(std::size_t number);

    // Whether a writer took back any bitmap lent here, or is asking for one:
    // what the reader made of its copy of the state no longer tells the
    // state's answer.
    [[nodiscard]] bool wasReclaimed() const { return reclaimed_.load(std::memory_order_acquire); }

    // Called by a writer about to write `bitmap` in place, on the thread that
    // owns the document: every reader holding it and not reading it now lets
    // it go, so that the write need not copy it.
    static void reclaim(const QImage& bitmap);

private:
    ImageEditorLentBitmaps() = default;
    struct Loan {
        QImage bitmap;
        qint64 key = 0;
        int readers = 0;
        int readersGivingWhenAsked = 0;
    };
    void reclaimHere(qint64 key);

    mutable std::mutex mutex_;
    std::condition_variable readingEnded_;
    std::vector<Loan> loans_;
    std::atomic<bool> reclaimed_ = false;
    std::atomic<bool> wanted_ = false;
};

} // namespace nilt
