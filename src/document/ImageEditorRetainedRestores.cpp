/*
 * Tracks the bitmaps and masks restored from the history and says whether a given one is known. An
 * entry's strong handle keeps its version alive for as long as the restored copy is in use. What
 * counts as use depends on the entry's kind, so forgetLetGo tests the kinds in a fixed order and
 * drops an entry once its own sign of life has gone.
 */
#include "document/ImageEditorRetainedRestores.h"

#include <algorithm>

namespace nilt::ImageEditorRetainedRegistry {

bool isHeldByHistoryAlone(const Pixels& pixels)
{
    const std::shared_ptr<const void>& whole = pixels.tiles->wholeSource();
    if (!whole)
        return false;
    // Detached means a reference count of one: the version's own handle is the last on that
    // buffer.
    return pixels.isImage ? static_cast<const QImage*>(whole.get())->isDetached()
                          : static_cast<const SharedBytes*>(whole.get())->isDetached();
}

bool holdsWhole(const Pixels& pixels, const QImage& bitmap)
{
    const std::shared_ptr<const void>& whole = pixels.tiles->wholeSource();
    return pixels.isImage && whole && static_cast<const QImage*>(whole.get())->constBits() == bitmap.constBits();
}

bool Restores::names(qint64 key) const
{
    return std::ranges::any_of(entries_, [&](const Entry& entry) { return entry.key == key; });
}

bool Restores::namesMask(const std::shared_ptr<const Pixels>& pixels, bool handedBackWhole,
                         const SharedBytes& bytes) const
{
    return std::ranges::any_of(entries_, [&](const Entry& entry) {
        return entry.pixels == pixels && (handedBackWhole ? entry.handedBackWhole : entry.bytes.isSharedWith(bytes));
    });
}

bool Restores::holdsMaskBytes(const std::shared_ptr<const Pixels>& pixels, const SharedBytes& bytes) const
{
    return std::ranges::any_of(
        entries_, [&](const Entry& entry) { return entry.pixels == pixels && entry.bytes.isSharedWith(bytes); });
}

void Restores::forgetWritten(qint64 key)
{
    std::erase_if(entries_, [&](const Entry& entry) { return entry.pixels->isImage && entry.key == key; });
}

void Restores::forgetLetGo(const std::function<void(const void* data, const std::shared_ptr<const Pixels>&)>& bytesGo)
{
    std::erase_if(entries_, [&](const Entry& entry) {
        // Tested first: such an entry has no `alive` handle, and an unset weak pointer reads as
        // expired, which would drop it at once.
        if (entry.handedBackWhole)
            return !entry.pixels->tiles->wholeSource() || isHeldByHistoryAlone(*entry.pixels);
        if (entry.wasWrittenOver) {
            const std::shared_ptr<QImage> hold = entry.writtenOver.lock();
            return !hold || hold->isDetached();
        }
        if (entry.pixels->isImage)
            return entry.alive.expired();
        if (!entry.bytes.isDetached())
            return false;
        // Told before the erase, while the entry still holds the buffer, so its address cannot
        // have been reused yet.
        bytesGo(static_cast<const void*>(entry.bytes.data()), entry.pixels);
        return true;
    });
}

} // namespace nilt::ImageEditorRetainedRegistry
