// The registry's retains and lookups: what the history retains, shared with
// the version before it where it can be, and what restored bitmaps name.

#include "document/ImageEditorRetainedRegistryState.h"

#include "platform/PoolTaskEnds.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <utility>

namespace nilt {
namespace ImageEditorRetainedRegistry {

Registry& Registry::shared()
{
    // Never deleted, so a queued turn or a pool thread ending late still finds it. The initialiser
    // of a function's static runs once even when threads race, so the listener is registered once.
    static Registry& registry = [] -> Registry& {
        auto* made = new Registry;
        PoolTaskEnds::listen(&Registry::poolTaskEnded);
        return *made;
    }();
    return registry;
}

// Returns the version already known by the bitmap's cache key, or makes one that holds the bitmap
// whole and leaves the comparing with the version before it to a later settle(). Either way the
// slot then names the result, which makes it the default basis for the slot's next retention.
std::shared_ptr<const Pixels> Registry::retainImage(const Slot& slot, const QImage& bitmap)
{
    const std::lock_guard lock(mutex_);
    ++registrations_;
    settle();
    const qint64 key = bitmap.cacheKey();
    std::shared_ptr<const Pixels> pixels = find(byImage_, key);
    if (!pixels) {
        // Bytes of a row that carry pixels, without the padding that bytesPerLine() counts,
        // rounded up: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
        const qsizetype rowBytes = (qsizetype(bitmap.width()) * bitmap.depth() + 7) / 8;
        const auto fits = [&](const std::shared_ptr<const Pixels>& candidate) {
            // Versions are compared byte for byte at the same places, so format and size must
            // match. A bitmap under smallBitmapBytes gets no version before it, and keep() then
            // does not queue it for comparing.
            return candidate && candidate->isImage && candidate->format == bitmap.format()
                   && candidate->width == bitmap.width() && candidate->height == bitmap.height()
                   && rowBytes * bitmap.height() >= smallBitmapBytes;
        };
        // A bitmap made from a retained one by writing a known rectangle
        // is compared there only.
        std::shared_ptr<const Pixels> previous;
        std::optional<std::vector<PixelTiles::Span>> changed;
        if (const auto hint = hints_.find(key); hint != hints_.end()) {
            previous = find(byImage_, hint->second.basisKey);
            if (fits(previous)) {
                // An empty span for nothing written: every tile is shared.
                changed.emplace();
                // Pixels become byte columns with an exclusive end, the start rounded down and the
                // end up. At 32 bits, left 10 and right 14 give bytes 40 to 60; at 1 bit, left 3
                // and right 9 give bytes 0 to 2.
                for (const QRect& rect : hint->second.rects) {
                    if (!rect.isEmpty())
                        changed->push_back({qsizetype(rect.left()) * bitmap.depth() / 8, rect.top(),
                                            ((qsizetype(rect.right()) + 1) * bitmap.depth() + 7) / 8,
                                            rect.bottom() + 1});
                }
                if (changed->empty())
                    changed->push_back({});
            }
            // A note serves one retention, whether or not its basis fitted: from here on the key
            // is found in byImage_.
            hints_.erase(hint);
        }
        // Without a usable note the basis is what the slot held last, and `changed` stays unset,
        // so that no part is taken as unchanged.
        if (!changed)
            previous = find(bySlot_, slot);
        // The slot's last version has not been checked yet, and may be of another size or format.
        if (!fits(previous))
            previous.reset();
        auto made = std::make_shared<Pixels>();
        // No basis is passed, so nothing is compared during the edit: the tiles point into the
        // bitmap's own buffer, which the hold keeps alive.
        made->tiles = PixelTiles::make(
            {bitmap.constBits(), bitmap.bytesPerLine(), rowBytes, bitmap.height(), holdOf(bitmap)}, nullptr);
        // A weak link, as settle() has to lock it: waiting to be compared does not keep the older
        // version alive.
        made->previous = previous;
        made->changed = changed;
        made->format = bitmap.format();
        made->width = bitmap.width();
        made->height = bitmap.height();
        made->colorTable = bitmap.colorTable();
        made->dotsPerMeterX = bitmap.dotsPerMeterX();
        made->dotsPerMeterY = bitmap.dotsPerMeterY();
        made->devicePixelRatio = bitmap.devicePixelRatio();
        made->offset = bitmap.offset();
        made->colorSpace = bitmap.colorSpace();
        for (const QString& textKey : bitmap.textKeys())
            made->texts.emplace_back(textKey, bitmap.text(textKey));
        pixels = std::move(made);
        track(pixels);
        if (previous) {
            const std::shared_ptr<const void>& basis = previous->tiles->wholeSource();
            const std::shared_ptr<const void>& now = pixels->tiles->wholeSource();
            // With both versions still whole in separate buffers, the older can later be moved
            // onto the newer one's. The retry count starts again so that this pair gets its full
            // run of looks if something still shares the old bitmap.
            if (basis && now && basis != now) {
                heldRetries_ = 0;
                successors_.add(std::static_pointer_cast<QImage>(std::const_pointer_cast<void>(basis)),
                                std::static_pointer_cast<QImage>(std::const_pointer_cast<void>(now)), changed);
            }
        }
        insert(byImage_, key, pixels);
        keep(pixels, previous != nullptr);
    }
    insert(bySlot_, slot, pixels);
    return pixels;
}

// Works as retainImage does, but a mask has no cache key, so the address of its buffer stands in
// for one.
std::shared_ptr<const Pixels> Registry::retainMask(const Slot& slot, const ImageEditorSelectionMask& mask)
{
    const std::lock_guard lock(mutex_);
    ++registrations_;
    settle();
    const SharedBytes& bytes = mask.alpha;
    std::shared_ptr<const Pixels> pixels = find(byBuffer_, static_cast<const void*>(bytes.data()));
    // An address can come to belong to another buffer, so an entry of a different size is not
    // taken for this mask.
    if (!pixels || pixels->byteCount != bytes.size()) {
        // A mask of the wrong shape is kept as one long row.
        const bool rowsFit = mask.isWellFormed();
        const auto rowBytes = std::ptrdiff_t(rowsFit ? mask.width : qint64(bytes.size()));
        const auto rows = std::ptrdiff_t(rowsFit ? mask.height : 1);
        // A mask made from a retained one by writing a known rectangle
        // is compared there only. The note's own handle on the buffer
        // proves it unwritten since: a writer of shared bytes copies them.
        std::shared_ptr<const Pixels> previous;
        std::optional<std::vector<PixelTiles::Span>> changed;
        if (const auto hint = std::ranges::find_if(
                maskHints_, [&](const MaskHint& entry) { return entry.changed.isSharedWith(bytes); });
            hint != maskHints_.end()) {
            // The note holds its basis weakly; if that version has gone, `changed` stays unset and
            // the slot's last version is used.
            previous = hint->basis.lock();
            if (rowsFit && previous) {
                const QRect& rect = hint->rect;
                // A mask has one byte a pixel, so columns are byte offsets as they stand: left 4
                // and right 7 become bytes 4 to 8, the end exclusive.
                const PixelTiles::Span written{rect.left(), rect.top(), qsizetype(rect.right()) + 1,
                                               qsizetype(rect.bottom()) + 1};
                changed.emplace(1, rect.isEmpty() ? PixelTiles::Span{} : written);
            }
            maskHints_.erase(hint);
        }
        if (!changed)
            previous = find(bySlot_, slot);
        if (previous
            && (previous->isImage || previous->tiles->rowBytes() != rowBytes || previous->tiles->rows() != rows)) {
            // Both go together: the changed span means nothing without the version it was measured
            // against.
            previous.reset();
            changed.reset();
        }
        auto made = std::make_shared<Pixels>();
        made->isImage = false;
        made->byteCount = bytes.size();
        // Rows have no padding, so the stride equals the row's bytes. The source is a further
        // handle on the same buffer, which makes a later writer copy the bytes instead of altering
        // the version.
        made->tiles = PixelTiles::make(
            {bytes.data(), rowBytes, rowBytes, rows, std::make_shared<const SharedBytes>(bytes)}, nullptr);
        made->previous = previous;
        made->changed = changed;
        pixels = std::move(made);
        insert(byBuffer_, static_cast<const void*>(bytes.data()), pixels);
        track(pixels);
        keep(pixels, previous != nullptr);
    }
    insert(bySlot_, slot, pixels);
    return pixels;
}

void Registry::note(qint64 changedKey, qint64 basisKey, std::vector<QRect> rects)
{
    const std::lock_guard lock(mutex_);
    // Notes are for the next retain; a few stale ones cost nothing.
    if (hints_.size() > 64)
        hints_.clear();
    // The latest note for a key replaces an earlier one. It goes in after the clearing above, so
    // the newest note survives it.
    hints_.insert_or_assign(changedKey, Hint{basisKey, std::move(rects)});
}

void Registry::noteMask(const ImageEditorSelectionMask& changed, const ImageEditorSelectionMask& basis,
                        const QRect& rect)
{
    const std::lock_guard lock(mutex_);
    // A note whose buffer nothing else holds can never be used.
    std::erase_if(maskHints_,
                  [](const MaskHint& entry) { return entry.changed.isDetached() || entry.basis.expired(); });
    // One note a buffer, the latest winning.
    std::erase_if(maskHints_, [&](const MaskHint& entry) { return entry.changed.isSharedWith(changed.alpha); });
    // Notes are added at the end, so the first is the oldest; at most 16 are kept.
    if (maskHints_.size() >= 16)
        maskHints_.erase(maskHints_.begin());
    const std::shared_ptr<const Pixels> pixels = find(byBuffer_, static_cast<const void*>(basis.alpha.data()));
    if (!pixels || pixels->isImage)
        return;
    const std::shared_ptr<const void>& whole = pixels->tiles->wholeSource();
    // The lookup went by address alone, so the version must also be shown to hold this very
    // buffer, as its whole source or as a restored mask made from its tiles. A note against the
    // wrong version would hide changes outside the rectangle.
    const bool held = whole ? static_cast<const SharedBytes*>(whole.get())->isSharedWith(basis.alpha)
                            : restores_.holdsMaskBytes(pixels, basis.alpha);
    if (!held)
        return;
    maskHints_.push_back({changed.alpha, pixels, rect});
}

std::int64_t Registry::registrations()
{
    const std::lock_guard lock(mutex_);
    return registrations_;
}

// Answers in the order of `bitmaps`, with null where a bitmap is not known, so the two lists can
// be walked side by side.
std::vector<std::shared_ptr<const Pixels>> Registry::retainedAs(const std::vector<const QImage*>& bitmaps)
{
    std::vector<std::shared_ptr<const Pixels>> found;
    found.reserve(bitmaps.size());
    const std::lock_guard lock(mutex_);
    // Tiles still owed after a write in place are completed first, since a version may point at
    // the overwritten pixels until then.
    completeWrittenTiles();
    for (const QImage* bitmap : bitmaps)
        found.push_back(find(byImage_, bitmap->cacheKey()));
    return found;
}

// Maps a restored bitmap's key to its version, and adds an entry that holds the version strongly,
// as byImage_ does not keep it alive.
void Registry::remember(const QImage& bitmap, const std::shared_ptr<const Pixels>& pixels,
                        const std::weak_ptr<const void>& alive)
{
    const std::lock_guard lock(mutex_);
    completeWrittenTiles();
    const qint64 key = bitmap.cacheKey();
    insert(byImage_, key, pixels);
    const bool handedBackWhole = holdsWhole(*pixels, bitmap);
    // A bitmap made from tiles whose handle has already expired would be dropped by the next
    // forgetLetGo, so it gets no entry; nor does a key that has one.
    if ((!handedBackWhole && alive.expired()) || restores_.names(key))
        return;
    restores_.add({pixels, key, handedBackWhole ? std::weak_ptr<const void>() : alive, {}, handedBackWhole, false, {}});
}

void Registry::rememberWrittenOver(const QImage& bitmap, const std::shared_ptr<const Pixels>& pixels)
{
    const std::lock_guard lock(mutex_);
    const qint64 key = bitmap.cacheKey();
    insert(byImage_, key, pixels);
    // The entry keeps this hold weakly and lives until the hold is gone or is the last on the
    // pixels. With no hold there is nothing to watch, and the key is mapped without an entry.
    const std::shared_ptr<QImage> hold = heldAs(bitmap);
    if (!hold || restores_.names(key))
        return;
    restores_.add({pixels, key, {}, {}, false, true, hold});
}

void Registry::rememberMask(const SharedBytes& bytes, const std::shared_ptr<const Pixels>& pixels)
{
    const std::lock_guard lock(mutex_);
    completeWrittenTiles();
    const std::shared_ptr<const void>& whole = pixels->tiles->wholeSource();
    const bool handedBackWhole = whole && static_cast<const SharedBytes*>(whole.get())->isSharedWith(bytes);
    if (bytes.empty() || restores_.namesMask(pixels, handedBackWhole, bytes))
        return;
    // A mask made from tiles has a buffer of its own; mapping its address lets retainMask and
    // noteMask find the version.
    if (!handedBackWhole)
        insert(byBuffer_, static_cast<const void*>(bytes.data()), pixels);
    // For a mask handed back whole the bytes are left out: a handle here would keep the source
    // shared, isHeldByHistoryAlone would stay false, and the entry would never be dropped.
    restores_.add({pixels, 0, {}, handedBackWhole ? SharedBytes() : bytes, handedBackWhole, false, {}});
}

} // namespace ImageEditorRetainedRegistry

void noteBitmapChangedOnlyIn(const QImage& changed, const QImage& basis, const QRect& rect)
{
    if (changed.isNull() || basis.isNull() || changed.size() != basis.size() || changed.format() != basis.format())
        return;
    // The cache key changes when a bitmap is written, so the note must follow the last write to
    // `changed`. Clipping keeps spans inside the rows: in a 100 x 100 bitmap, a 20 x 20 rectangle
    // at (90, 90) becomes 10 x 10.
    ImageEditorRetainedRegistry::Registry::shared().note(changed.cacheKey(), basis.cacheKey(),
                                                         {rect.intersected(changed.rect())});
}

// The basis comes as a key alone, so its size and format are checked only when retainImage looks
// it up. No rectangles at all means that nothing was written.
void noteBitmapChangedOnlyIn(const QImage& changed, qint64 basisKey, std::span<const QRect> rects)
{
    if (changed.isNull())
        return;
    std::vector<QRect> within;
    within.reserve(rects.size());
    for (const QRect& rect : rects)
        within.push_back(rect.intersected(changed.rect()));
    ImageEditorRetainedRegistry::Registry::shared().note(changed.cacheKey(), basisKey, std::move(within));
}

void noteMaskChangedOnlyIn(const ImageEditorSelectionMask& changed, const ImageEditorSelectionMask& basis,
                           const QRect& rect)
{
    // A mask still sharing the basis's buffer needs no note, as retainMask finds it by address.
    if (!changed.isWellFormed() || !basis.isWellFormed() || changed.width != basis.width
        || changed.height != basis.height || changed.alpha.isSharedWith(basis.alpha))
        return;
    ImageEditorRetainedRegistry::Registry::shared().noteMask(
        changed, basis, rect.intersected(QRect(0, 0, int(changed.width), int(changed.height))));
}

} // namespace nilt
