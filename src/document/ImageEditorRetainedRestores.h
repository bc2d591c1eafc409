#pragma once

// The versions that bitmaps and masks made again from the history are,
// kept by the registry (under its lock): not for use elsewhere.

#include "document/ImageEditorRetainedPixels.h"
#include "platform/SharedBytes.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

namespace nilt::ImageEditorRetainedRegistry {

using Pixels = ImageEditorRetainedPixels;

// Whether nothing but the history holds the source of whole pixels.
[[nodiscard]] bool isHeldByHistoryAlone(const Pixels& pixels);
// Whether `pixels` are kept as the very bitmap.
[[nodiscard]] bool holdsWhole(const Pixels& pixels, const QImage& bitmap);

// NOTE: the step a bitmap is restored from is usually let go of by the
// restore itself (undo takes it off its stack), and with it the only
// record that the bitmap's bytes are that version's tiles: the next
// stroke's note would name a bitmap the history no longer knows, and
// every tile of the layer would be compared with the version retained
// last. A restored bitmap keeps its version until it is written or let go.
class Restores {
public:
    struct Entry {
        std::shared_ptr<const Pixels> pixels;
        qint64 key = 0;
        std::weak_ptr<const void> alive; // a bitmap made from tiles
        SharedBytes bytes; // a mask made from tiles
        bool handedBackWhole = false;
        bool wasWrittenOver = false;
        std::weak_ptr<QImage> writtenOver; // the hold of a live bitmap written in place
    };

    void add(Entry entry) { entries_.push_back(std::move(entry)); }
    // Whether a restored bitmap with this cache key is known.
    [[nodiscard]] bool names(qint64 key) const;
    // Whether `bytes`, made from `pixels`, are known: as those very pixels
    // handed back whole, or as bytes of their own.
    [[nodiscard]] bool namesMask(const std::shared_ptr<const Pixels>& pixels, bool handedBackWhole,
                                 const SharedBytes& bytes) const;
    // Whether these bytes made from `pixels` are held as a restored mask.
    [[nodiscard]] bool holdsMaskBytes(const std::shared_ptr<const Pixels>& pixels, const SharedBytes& bytes) const;
    // A bitmap written is no longer the version it was restored from.
    void forgetWritten(qint64 key);
    // Drops the restored bitmaps and masks let go of: their versions live
    // on only where the history keeps them. `bytesGo` is told of mask bytes
    // made from tiles as they go, whose address may be another buffer's next.
    void forgetLetGo(const std::function<void(const void* data, const std::shared_ptr<const Pixels>&)>& bytesGo);

private:
    std::vector<Entry> entries_;
};

} // namespace nilt::ImageEditorRetainedRegistry
