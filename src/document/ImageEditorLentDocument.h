#pragma once

#include "document/ImageEditorDocument.h"

#include <QImage>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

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

    // The document, on the thread that lent it; null once taken back.
    [[nodiscard]] const ImageEditorDocument* get() const { return document_ ? &*document_ : nullptr; }
    // A copy for the reader, on any thread; nothing once taken back. The
    // copy is the reader's: a write in place while it lives copies the
    // bitmap, as any write of a shared bitmap does.
    [[nodiscard]] std::optional<ImageEditorDocument> copy() const;
    [[nodiscard]] bool wasReclaimed() const { return reclaimed_.load(std::memory_order_acquire); }

    // Called by a writer about to write `bitmap` in place, on the thread
    // that owns the document: every lent copy holding it lets it go now and
    // is freed off this thread.
    static void reclaim(const QImage& bitmap);

private:
    explicit ImageEditorLentDocument(ImageEditorDocument document);
    void reclaimHere(qint64 key);

    mutable std::mutex mutex_;
    std::optional<ImageEditorDocument> document_;
    std::atomic<bool> reclaimed_ = false;
};

} // namespace nilt
