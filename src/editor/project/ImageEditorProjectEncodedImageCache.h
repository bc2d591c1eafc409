#pragma once

#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "platform/PlatformImage.h"

#include <QByteArray>
#include <QImage>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace nilt {

// Encoded bitmaps remembered by the identity of their pixels
// (QImage::cacheKey, which changes on every write to a bitmap and is never
// shared by two different pixel buffers), so that saves and baselines
// encode only the bitmaps that changed since the last time, and the
// unsaved-changes check finds bitmaps encoded before without encoding
// anything. The least recently used entries go once the bytes held pass the
// budget. Safe to use from the writer's encoding threads.
class ImageEditorProjectEncodedImageCache {
public:
    using Encoder = std::function<std::optional<QByteArray>(const QImage&)>;
    // An encoder that asks `stops` as it goes and gives nothing once it says
    // yes: a write in place of a bitmap being warmed then takes it back at
    // once instead of copying it.
    using StoppableEncoder =
        std::function<std::optional<QByteArray>(const QImage&, const std::function<bool()>& stops)>;

    explicit ImageEditorProjectEncodedImageCache(Encoder encoder, qint64 byteBudget = qint64(256) << 20);
    explicit ImageEditorProjectEncodedImageCache(StoppableEncoder encoder, qint64 byteBudget = qint64(256) << 20);

    // The encoded bytes of the image's bitmap: from the cache when these
    // pixels were encoded before, else encoded now and kept. Nothing when
    // there is no bitmap or the encoder refuses it (failures are not kept).
    std::optional<QByteArray> encoded(const PlatformImage& image);
    // The same, given up with nothing as soon as `stops` says yes when the
    // cache's encoder is stoppable (`isStoppable`); a plain one is not asked.
    std::optional<QByteArray> encoded(const PlatformImage& image, const std::function<bool()>& stops);
    [[nodiscard]] bool isStoppable() const { return stops_; }
    // The bytes kept for these pixels, without encoding anything.
    std::optional<QByteArray> cached(const PlatformImage& image);
    // Encodes the bitmap on a background thread and keeps the bytes, so that
    // a later save finds them; nothing happens when they are kept already,
    // or when a write in place took the bitmap back before its turn came.
    // The cache waits for these encodes before it goes.
    void warm(const QImage& bitmap);
    // Blocks until every encode `warm` started has finished.
    void waitForWarming();
    // Drops the encodes not yet started and gives up the running one (a
    // stoppable encoder's), waiting for it to end; the bitmaps they held are
    // freed on the letting-go thread.
    void stopWarming();
    // `encoded` as a project image encoder; valid while the cache lives.
    [[nodiscard]] ImageEditorProjectImageEncoder encoder();
    // Tells caches apart for as long as the process runs, so that bytes one
    // cache's encoder made are never taken for another's.
    [[nodiscard]] std::uint64_t id() const { return id_; }

    [[nodiscard]] qint64 heldBytes() const;
    [[nodiscard]] std::size_t entryCount() const;
    void clear();

    // The process's PNG cache behind cachedPNGImageEncoder.
    static ImageEditorProjectEncodedImageCache& sharedPNG();

private:
    struct Entry {
        qint64 key = 0;
        QSize pixelSize;
        QImage::Format format = QImage::Format_Invalid;
        QByteArray bytes;
    };

    ImageEditorProjectEncodedImageCache(StoppableEncoder encoder, bool stops, qint64 byteBudget);
    std::optional<QByteArray> lookUp(const QImage& bitmap);
    void store(const QImage& bitmap, const QByteArray& bytes);

    StoppableEncoder encoder_;
    bool stops_;
    qint64 byteBudget_;
    std::uint64_t id_;
    mutable std::mutex mutex_;
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<qint64, std::list<Entry>::iterator> index_;
    qint64 heldBytes_ = 0;
    std::atomic<bool> warmingStops_ = false;
    // Declared last so that it is destroyed first: its destructor waits for
    // the encodes still running, which use everything above.
    QThreadPool warmers_;
};

// PNG through the shared cache: the same bytes as the plain PNG encoder,
// without re-encoding pixels it has seen. The image encoder of the saved
// baseline and the file operations.
ImageEditorProjectImageEncoder cachedPNGImageEncoder();

} // namespace nilt
