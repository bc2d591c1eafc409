#include "document/ImageEditorRetainedRegistry.h"

#include "document/ImageEditorLentBitmaps.h"
#include "document/ImageEditorLentDocument.h"
#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedMoves.h"
#include "document/ImageEditorRetainedRestores.h"
#include "document/ImageEditorRetainedTilings.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

namespace nilt {
namespace ImageEditorRetainedRegistry {
namespace {

// What the history last retained, for sharing: by bitmap (a cache key names
// one bitmap's contents for the life of the process), by mask buffer (only
// while the retained pixels hold that buffer, so the address cannot be
// reused), and by field. The entries are weak: the history alone decides
// what lives.
class Registry {
public:
    static Registry& shared()
    {
        // Never destroyed: the letting-go thread may free retained documents
        // through it while statics go away at exit.
        static Registry& registry = *new Registry;
        return registry;
    }

    std::shared_ptr<const Pixels> retainImage(const Slot& slot, const QImage& bitmap)
    {
        const std::lock_guard lock(mutex_);
        ++registrations_;
        settle();
        const qint64 key = bitmap.cacheKey();
        std::shared_ptr<const Pixels> pixels = find(byImage_, key);
        if (!pixels) {
            const qsizetype rowBytes = (qsizetype(bitmap.width()) * bitmap.depth() + 7) / 8;
            const auto fits = [&](const std::shared_ptr<const Pixels>& candidate) {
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
                    for (const QRect& rect : hint->second.rects) {
                        if (!rect.isEmpty())
                            changed->push_back({qsizetype(rect.left()) * bitmap.depth() / 8, rect.top(),
                                                ((qsizetype(rect.right()) + 1) * bitmap.depth() + 7) / 8,
                                                rect.bottom() + 1});
                    }
                    if (changed->empty())
                        changed->push_back({});
                }
                hints_.erase(hint);
            }
            if (!changed)
                previous = find(bySlot_, slot);
            if (!fits(previous))
                previous.reset();
            auto made = std::make_shared<Pixels>();
            made->tiles = PixelTiles::make(
                {bitmap.constBits(), bitmap.bytesPerLine(), rowBytes, bitmap.height(), holdOf(bitmap)}, nullptr);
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
                if (basis && now && basis != now)
                    successors_.add(std::static_pointer_cast<QImage>(std::const_pointer_cast<void>(basis)),
                                    std::static_pointer_cast<QImage>(std::const_pointer_cast<void>(now)), changed);
            }
            insert(byImage_, key, pixels);
            keep(pixels, previous != nullptr);
        }
        insert(bySlot_, slot, pixels);
        return pixels;
    }

    std::shared_ptr<const Pixels> retainMask(const Slot& slot, const ImageEditorSelectionMask& mask)
    {
        const std::lock_guard lock(mutex_);
        ++registrations_;
        settle();
        const SharedBytes& bytes = mask.alpha;
        std::shared_ptr<const Pixels> pixels = find(byBuffer_, static_cast<const void*>(bytes.data()));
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
                previous = hint->basis.lock();
                if (rowsFit && previous) {
                    const QRect& rect = hint->rect;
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
                previous.reset();
                changed.reset();
            }
            auto made = std::make_shared<Pixels>();
            made->isImage = false;
            made->byteCount = bytes.size();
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

    void note(qint64 changedKey, qint64 basisKey, std::vector<QRect> rects)
    {
        const std::lock_guard lock(mutex_);
        // Notes are for the next retain; a few stale ones cost nothing.
        if (hints_.size() > 64)
            hints_.clear();
        hints_.insert_or_assign(changedKey, Hint{basisKey, std::move(rects)});
    }

    // Notes `changed` as `basis` with `rect` written, when `basis` is what
    // some retained pixels hold whole, or bytes a restore made from them and
    // holds: their bytes are then the basis's.
    void noteMask(const ImageEditorSelectionMask& changed, const ImageEditorSelectionMask& basis, const QRect& rect)
    {
        const std::lock_guard lock(mutex_);
        // A note whose buffer nothing else holds can never be used.
        std::erase_if(maskHints_,
                      [](const MaskHint& entry) { return entry.changed.isDetached() || entry.basis.expired(); });
        std::erase_if(maskHints_, [&](const MaskHint& entry) { return entry.changed.isSharedWith(changed.alpha); });
        if (maskHints_.size() >= 16)
            maskHints_.erase(maskHints_.begin());
        const std::shared_ptr<const Pixels> pixels = find(byBuffer_, static_cast<const void*>(basis.alpha.data()));
        if (!pixels || pixels->isImage)
            return;
        const std::shared_ptr<const void>& whole = pixels->tiles->wholeSource();
        const bool held = whole ? static_cast<const SharedBytes*>(whole.get())->isSharedWith(basis.alpha)
                                : restores_.holdsMaskBytes(pixels, basis.alpha);
        if (!held)
            return;
        maskHints_.push_back({changed.alpha, pixels, rect});
    }

    // When the history alone holds `bitmap` besides the caller, the caller
    // may write it in place: the history lets go of it until `finishWrite`,
    // which gives every version pointing into it bytes of its own for the
    // tiles written. The version that is the bitmap shares what it can with
    // the one before and points into the bitmap for the rest, so nothing is
    // copied here. Otherwise nothing changes: the caller's write detaches
    // the bitmap anyway.
    void release(QImage& bitmap)
    {
        waitUntilNoTilesAreRead();
        const std::lock_guard lock(mutex_);
        completeWrittenTiles();
        settle();
        // Written, the bitmap is no longer the version it was restored from;
        // whoever retained it before the write holds that version now.
        restores_.forgetWritten(bitmap.cacheKey());
        const std::shared_ptr<QImage> hold = heldAs(bitmap);
        if (!hold || writing_)
            return;
        // The caller's handle goes for the question and comes back as a
        // handle to the same bitmap.
        bitmap = QImage();
        const bool alone = hold->isDetached();
        bitmap = *hold;
        if (!alone)
            return;
        if (const std::shared_ptr<const Pixels> pixels = find(byImage_, bitmap.cacheKey());
            pixels && pixels->isImage && pixels->tiles->wholeSource() == hold) {
            if (const std::shared_ptr<const Pixels> previous = pixels->previous.lock()) {
                if (std::shared_ptr<const PixelTiles> tiles =
                        PixelTiles::make({bitmap.constBits(), bitmap.bytesPerLine(), pixels->tiles->rowBytes(),
                                          pixels->tiles->rows(), hold},
                                         previous->tiles.get(),
                                         pixels->changed ? std::span<const PixelTiles::Span>(*pixels->changed)
                                                         : std::span<const PixelTiles::Span>(),
                                         PixelTiles::Differing::pointedInto)) {
                    pixels->tiles = std::move(tiles);
                    track(pixels);
                }
            }
            pixels->previous.reset();
            pixels->changed.reset();
            std::erase_if(pending_, [&](const std::weak_ptr<const Pixels>& entry) {
                const std::shared_ptr<const Pixels> waiting = entry.lock();
                return !waiting || waiting == pixels;
            });
        }
        *hold = QImage();
        writing_ = Writing{hold, bitmap.constBits()};
    }

    // The end of a write `release` allowed: `blocks` are all it wrote, each
    // with its pixels as they were. The versions pointing into the bitmap
    // where it wrote get those tiles as they were, one copy for them all,
    // and the history shares the bitmap again.
    //
    // NOTE: on a large layer those copies took a third of a stroke's release
    // turn, so they are made on the turns after it, a few rows of tiles a
    // turn; anything that reads or writes the history's tiles before then
    // has the rest made first. Until then the bitmap is written by nobody:
    // an in-place write asks `release` first, and any other write detaches
    // from the history's hold.
    void finishWrite(const QImage& bitmap, std::span<const WrittenBlock> blocks)
    {
        const std::lock_guard lock(mutex_);
        // A write the history did not let go of the bitmap for has nothing
        // to tell (the caller keeps the bitmap's memory while it writes).
        if (!writing_ || writing_->bits != bitmap.constBits())
            return;
        const Writing writing = std::move(*writing_);
        writing_.reset();
        completeWrittenTiles();
        *writing.hold = bitmap;
        WrittenTiles pending(writing.hold, blocks);
        if (pending.isDone())
            return;
        successors_.noteWritten(writing.hold, pending.written());
        pending.takeViewers(viewers_);
        pendingTiles_.emplace(std::move(pending));
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) {
            completeWrittenTiles();
            return;
        }
        makeWrittenTilesAfterThisTurn(application);
    }

    // The tiles a write in place left to the turns after it, all made now.
    void completeWrittenTiles()
    {
        while (pendingTiles_)
            makeWrittenTiles(std::numeric_limits<qsizetype>::max());
    }

    void makeWrittenTilesNow(bool tilingsToo)
    {
        const std::lock_guard lock(mutex_);
        completeWrittenTiles();
        if (tilingsToo)
            finishTilings();
    }

    // Landed in a turn of their own (see Tilings::land).
    void landMadeTiles()
    {
        const std::lock_guard lock(mutex_);
        landTilings(false);
        settle();
    }

    // The tiles made so far for versions pointing into bitmaps written in
    // place, none made by asking.
    std::int64_t writtenTilesMade()
    {
        const std::lock_guard lock(mutex_);
        return writtenTilesMade_;
    }

    // The tiles as they are now.
    std::shared_ptr<const PixelTiles> tilesOf(const Pixels& pixels)
    {
        const std::lock_guard lock(mutex_);
        completeWrittenTiles();
        return pixels.tiles;
    }

    // What the history alone keeps: the tiles it copied, and the bitmaps
    // and buffers its pixels point into that nothing else holds.
    std::int64_t heldBytes()
    {
        const std::lock_guard lock(mutex_);
        completeWrittenTiles();
        finishTilings();
        // As the turns after will leave it.
        (void)successors_.moveReady(viewers_, std::numeric_limits<qsizetype>::max());
        std::int64_t bytes = PixelTiles::copiedTileBytes();
        std::set<const void*> seen;
        std::erase_if(all_, [&](const std::weak_ptr<const Pixels>& entry) {
            const std::shared_ptr<const Pixels> pixels = entry.lock();
            if (!pixels)
                return true;
            pixels->tiles->forEachSource([&](const std::shared_ptr<const void>& source) {
                if (!seen.insert(source.get()).second)
                    return;
                if (pixels->isImage) {
                    const auto* image = static_cast<const QImage*>(source.get());
                    if (image->isDetached())
                        bytes += image->sizeInBytes();
                } else if (const auto* buffer = static_cast<const SharedBytes*>(source.get()); buffer->isDetached()) {
                    bytes += std::int64_t(buffer->size());
                }
            });
            return false;
        });
        return bytes;
    }

    std::int64_t registrations()
    {
        const std::lock_guard lock(mutex_);
        return registrations_;
    }

    std::vector<std::shared_ptr<const Pixels>> retainedAs(const std::vector<const QImage*>& bitmaps)
    {
        std::vector<std::shared_ptr<const Pixels>> found;
        found.reserve(bitmaps.size());
        const std::lock_guard lock(mutex_);
        completeWrittenTiles();
        for (const QImage* bitmap : bitmaps)
            found.push_back(find(byImage_, bitmap->cacheKey()));
        return found;
    }

    void settleBeforeStep()
    {
        const std::lock_guard lock(mutex_);
        settle();
    }

    // A restore lets go of the bitmaps it replaces: the versions only the
    // history holds then are tiled after this turn.
    void settleAfterRestore()
    {
        const std::lock_guard lock(mutex_);
        completeWrittenTiles();
        if (!pending_.empty())
            settleAfterThisTurn();
    }

    // A bitmap made again from retained pixels names them from now on, and
    // keeps them while it lives unwritten (`alive` tells while the memory of
    // a bitmap made from tiles lives; one handed back whole is held by the
    // pixels themselves).
    void remember(const QImage& bitmap, const std::shared_ptr<const Pixels>& pixels,
                  const std::weak_ptr<const void>& alive)
    {
        const std::lock_guard lock(mutex_);
        completeWrittenTiles();
        const qint64 key = bitmap.cacheKey();
        insert(byImage_, key, pixels);
        const bool handedBackWhole = holdsWhole(*pixels, bitmap);
        if ((!handedBackWhole && alive.expired()) || restores_.names(key))
            return;
        restores_.add(
            {pixels, key, handedBackWhole ? std::weak_ptr<const void>() : alive, {}, handedBackWhole, false, {}});
    }

    // A live bitmap written in place to be `pixels` names them from now on,
    // and keeps them while it lives unwritten (until the history alone holds
    // its memory). Naming reads no tiles, so the tiles the write left to the
    // turns after it stay there: an undo or redo in place costs its turn no
    // more of them than a stroke's release does.
    void rememberWrittenOver(const QImage& bitmap, const std::shared_ptr<const Pixels>& pixels)
    {
        const std::lock_guard lock(mutex_);
        const qint64 key = bitmap.cacheKey();
        insert(byImage_, key, pixels);
        const std::shared_ptr<QImage> hold = heldAs(bitmap);
        if (!hold || restores_.names(key))
            return;
        restores_.add({pixels, key, {}, {}, false, true, hold});
    }

    // The same for a mask's bytes. Bytes made from tiles are named by their
    // address while the entry holds them, so that nobody writes them either.
    void rememberMask(const SharedBytes& bytes, const std::shared_ptr<const Pixels>& pixels)
    {
        const std::lock_guard lock(mutex_);
        completeWrittenTiles();
        const std::shared_ptr<const void>& whole = pixels->tiles->wholeSource();
        const bool handedBackWhole = whole && static_cast<const SharedBytes*>(whole.get())->isSharedWith(bytes);
        if (bytes.empty() || restores_.namesMask(pixels, handedBackWhole, bytes))
            return;
        if (!handedBackWhole)
            insert(byBuffer_, static_cast<const void*>(bytes.data()), pixels);
        restores_.add({pixels, 0, {}, handedBackWhole ? SharedBytes() : bytes, handedBackWhole, false, {}});
    }

    // Frees under the lock what `freeing` lets go of, with the restored
    // versions it leaves unheld: run on the letting-go thread, so that no
    // lookup of the window's thread takes a share of a version as its last
    // holder lets go of it (to free it there, or to tile it first).
    void letGo(const std::function<void()>& freeing)
    {
        const std::lock_guard lock(mutex_);
        // Tiles still owed to a bitmap let go of hold it whole.
        completeWrittenTiles();
        freeing();
        forgetRestoredLetGo();
    }

private:
    // About a quarter of a megabyte of tiles a turn: under a millisecond,
    // beside the turn after a stroke that repaints the canvas.
    static constexpr qsizetype writtenTileBytesPerTurn = 1 << 18;
    // Four megabytes of each of two bitmaps compared a turn: about a
    // millisecond, a pair of 4096 x 4096 masks in sixteen turns.
    static constexpr qsizetype comparedBytesPerTurn = qsizetype(8) << 20;

    void makeWrittenTilesAfterThisTurn(QCoreApplication* application)
    {
        QMetaObject::invokeMethod(
            application,
            [this, application] {
                const std::lock_guard lock(mutex_);
                if (!pendingTiles_)
                    return;
                makeWrittenTiles(writtenTileBytesPerTurn);
                if (pendingTiles_)
                    makeWrittenTilesAfterThisTurn(application);
            },
            Qt::QueuedConnection);
    }

    void makeWrittenTiles(qsizetype budget)
    {
        pendingTiles_->make(budget, writtenTilesMade_);
        if (pendingTiles_->isDone()) {
            pendingTiles_->giveViewersBack(viewers_);
            pendingTiles_.reset();
        }
    }

    // New pixels are counted, and tiled against the version before them
    // once the edit has let go of what they replaced.
    void keep(const std::shared_ptr<const Pixels>& pixels, bool hasPrevious)
    {
        all_.push_back(pixels);
        if (hasPrevious) {
            pending_.push_back(pixels);
            settleAfterThisTurn();
        }
    }

    // What the history's pixels keep a bitmap's memory alive with: one
    // handle for every version pointing into that memory, so that the
    // history can tell when it alone holds it and let go of it for a write.
    std::shared_ptr<QImage> holdOf(const QImage& bitmap)
    {
        if (std::shared_ptr<QImage> hold = heldAs(bitmap))
            return hold;
        auto hold = std::make_shared<QImage>(bitmap);
        holds_.insert_or_assign(bitmap.constBits(), hold);
        return hold;
    }

    // The hold of `bitmap`'s memory, if the history points into it.
    std::shared_ptr<QImage> heldAs(const QImage& bitmap)
    {
        const auto it = holds_.find(bitmap.constBits());
        if (it == holds_.end())
            return nullptr;
        std::shared_ptr<QImage> hold = it->second.lock();
        if (!hold || hold->constBits() != bitmap.constBits())
            return nullptr;
        return hold;
    }

    // A write, or a move onto a successor, tells the versions pointing into
    // the bitmap or mask bytes it concerns.
    void track(const std::shared_ptr<const Pixels>& pixels) { viewers_.track(pixels); }

    // NOTE: the edit that retains a bitmap usually still holds the one it
    // replaced (its working copy of the layer) until it returns, so that
    // version cannot be tiled yet; left to the next retention, a whole copy
    // of the layer would stay with the history between edits. The event
    // loop's next turn comes after the edit has let go. It compares up to
    // `compareBytes` of bitmaps that wait for it.
    void settleAfterThisTurn(qsizetype compareBytes = 0)
    {
        QCoreApplication* application = QCoreApplication::instance();
        queuedCompareBytes_ = std::max(queuedCompareBytes_, compareBytes);
        if (settleQueued_ || !application)
            return;
        settleQueued_ = true;
        QMetaObject::invokeMethod(
            application,
            [this] {
                const std::lock_guard lock(mutex_);
                settleQueued_ = false;
                settle(std::exchange(queuedCompareBytes_, 0));
            },
            Qt::QueuedConnection);
    }

    void forgetRestoredLetGo()
    {
        restores_.forgetLetGo([this](const void* data, const std::shared_ptr<const Pixels>& pixels) {
            if (find(byBuffer_, data) == pixels)
                byBuffer_.erase(data);
        });
    }

    // Turns the whole pixels that only the history holds into tiles shared
    // with the version before them, oldest first, so that a version is never
    // made to point into a source that is about to be let go.
    void settle(qsizetype compareBytes = 0)
    {
        // Settling reads versions that may still point where a write in
        // place wrote: it waits for their tiles, a turn at a time.
        if (pendingTiles_) {
            settleAfterThisTurn(compareBytes);
            return;
        }
        // Without an event loop, no later turn compares what waits.
        if (successors_.moveReady(viewers_,
                                  QCoreApplication::instance() ? compareBytes : std::numeric_limits<qsizetype>::max()))
            settleAfterThisTurn(comparedBytesPerTurn);
        forgetRestoredLetGo();
        std::vector<const Pixels*> waiting;
        std::erase_if(pending_, [&](const std::weak_ptr<const Pixels>& entry) {
            const std::shared_ptr<const Pixels> pixels = entry.lock();
            if (!pixels)
                return true;
            const auto settled = [&] {
                pixels->previous.reset();
                pixels->changed.reset();
                return true;
            };
            // Tiled already, as its bitmap was written in place.
            if (!pixels->tiles->wholeSource())
                return settled();
            const std::shared_ptr<const Pixels> previous = pixels->previous.lock();
            const bool previousWaits = previous && std::ranges::find(waiting, previous.get()) != waiting.end();
            const auto waits = [&] {
                waiting.push_back(pixels.get());
                return false;
            };
            // The version before moves onto these pixels once compared with
            // them, which tiles them for nothing.
            if (successors_.isBeingCompared(pixels->tiles->wholeSource().get()) || tilings_.isTiling(*pixels))
                return waits();
            if (previousWaits || !isHeldByHistoryAlone(*pixels)) {
                if (!previousWaits && previous)
                    if (const void* gone = moveMaskOntoSuccessor(viewers_, *previous, *pixels))
                        byBuffer_.erase(gone);
                return waits();
            }
            // A version the one before points into is its bitmap still; one
            // moving onto the bitmap made from it is tiled by that move.
            if (previous && previous->tiles->pointsInto(pixels->tiles->wholeSource().get()))
                return settled();
            if (previous && successors_.movesLater(pixels->tiles->wholeSource().get()))
                return waits();
            if (previous) {
                const std::shared_ptr<const void> source = pixels->tiles->wholeSource();
                const auto* data = pixels->isImage ? static_cast<const QImage*>(source.get())->constBits()
                                                   : static_cast<const SharedBytes*>(source.get())->data();
                const std::ptrdiff_t stride = pixels->isImage ? static_cast<const QImage*>(source.get())->bytesPerLine()
                                                              : pixels->tiles->rowBytes();
                if (QCoreApplication::instance() && Tilings::isLarge(*pixels, *previous)) {
                    tilings_.start(pixels, previous,
                                   {data, stride, pixels->tiles->rowBytes(), pixels->tiles->rows(), source});
                    return waits();
                }
                if (std::shared_ptr<const PixelTiles> tiles = PixelTiles::make(
                        {data, stride, pixels->tiles->rowBytes(), pixels->tiles->rows(), source}, previous->tiles.get(),
                        pixels->changed ? std::span<const PixelTiles::Span>(*pixels->changed)
                                        : std::span<const PixelTiles::Span>())) {
                    // The buffer may go now, and its address with it.
                    if (!pixels->isImage && !tiles->wholeSource())
                        byBuffer_.erase(static_cast<const void*>(data));
                    pixels->tiles = std::move(tiles);
                    track(pixels);
                }
            }
            return settled();
        });
    }

    void landTilings(bool waitForAll) { tilings_.land(waitForAll, successors_, viewers_, pending_, byBuffer_); }

    // Every tiling landed, and what waited for them tiled: as a settle on
    // the window's thread would have left it.
    void finishTilings()
    {
        for (; !tilings_.isEmpty(); settle())
            landTilings(true);
    }

    template <typename Map>
    static std::shared_ptr<const Pixels> find(Map& map, const typename Map::key_type& key)
    {
        const auto it = map.find(key);
        if (it == map.end())
            return nullptr;
        std::shared_ptr<const Pixels> found = it->second.lock();
        if (!found)
            map.erase(it);
        return found;
    }

    template <typename Map>
    void insert(Map& map, const typename Map::key_type& key, const std::shared_ptr<const Pixels>& pixels)
    {
        map.insert_or_assign(key, pixels);
        // Entries of pixels the history let go are dropped now and then, so
        // the maps follow what is held rather than all that ever was.
        if (++insertions_ < 4096)
            return;
        insertions_ = 0;
        std::erase_if(byImage_, [](const auto& entry) { return entry.second.expired(); });
        std::erase_if(byBuffer_, [](const auto& entry) { return entry.second.expired(); });
        std::erase_if(bySlot_, [](const auto& entry) { return entry.second.expired(); });
        std::erase_if(all_, [](const auto& entry) { return entry.expired(); });
        std::erase_if(holds_, [](const auto& entry) { return entry.second.expired(); });
        viewers_.prune();
    }

    std::mutex mutex_;
    std::unordered_map<qint64, std::weak_ptr<const Pixels>> byImage_;
    std::unordered_map<const void*, std::weak_ptr<const Pixels>> byBuffer_;
    std::unordered_map<Slot, std::weak_ptr<const Pixels>, SlotHash> bySlot_;
    struct Hint {
        qint64 basisKey = 0;
        std::vector<QRect> rects;
    };
    std::unordered_map<qint64, Hint> hints_;
    struct MaskHint {
        SharedBytes changed;
        std::weak_ptr<const Pixels> basis;
        QRect rect;
    };
    std::vector<MaskHint> maskHints_;
    Restores restores_;
    std::unordered_map<const uchar*, std::weak_ptr<QImage>> holds_;
    Viewers viewers_;
    struct Writing {
        std::shared_ptr<QImage> hold;
        const uchar* bits = nullptr;
    };
    std::optional<Writing> writing_;
    std::optional<WrittenTiles> pendingTiles_;
    std::int64_t writtenTilesMade_ = 0;
    Successors successors_;
    Tilings tilings_{{[] { return std::shared_ptr<void>(std::make_shared<TilesBeingRead>()); },
                      [] { ImageEditorRetainedRegistry::landMadeTiles(); }}};
    std::vector<std::weak_ptr<const Pixels>> pending_; // whole pixels to be tiled, oldest first
    std::vector<std::weak_ptr<const Pixels>> all_;
    bool settleQueued_ = false;
    qsizetype queuedCompareBytes_ = 0;
    int insertions_ = 0;
    std::int64_t registrations_ = 0;
};

} // namespace

std::shared_ptr<const Pixels> retainImage(const Slot& slot, const QImage& bitmap)
{
    return Registry::shared().retainImage(slot, bitmap);
}

std::shared_ptr<const Pixels> retainMask(const Slot& slot, const ImageEditorSelectionMask& mask)
{
    return Registry::shared().retainMask(slot, mask);
}

std::shared_ptr<const PixelTiles> tilesOf(const Pixels& pixels) { return Registry::shared().tilesOf(pixels); }

std::vector<std::shared_ptr<const Pixels>> retainedAs(const std::vector<const QImage*>& bitmaps)
{
    return Registry::shared().retainedAs(bitmaps);
}

void settleBeforeStep() { Registry::shared().settleBeforeStep(); }

void settleAfterRestore() { Registry::shared().settleAfterRestore(); }

void remember(const QImage& bitmap, const std::shared_ptr<const Pixels>& pixels, const std::weak_ptr<const void>& alive)
{
    Registry::shared().remember(bitmap, pixels, alive);
}

void rememberWrittenOver(const QImage& bitmap, const std::shared_ptr<const Pixels>& pixels)
{
    Registry::shared().rememberWrittenOver(bitmap, pixels);
}

void rememberMask(const SharedBytes& bytes, const std::shared_ptr<const Pixels>& pixels)
{
    Registry::shared().rememberMask(bytes, pixels);
}

void makeWrittenTilesNow() { Registry::shared().makeWrittenTilesNow(false); }

void makeTilesNow() { Registry::shared().makeWrittenTilesNow(true); }

void landMadeTiles() { Registry::shared().landMadeTiles(); }

void letGoUnderLock(const std::function<void()>& freeing) { Registry::shared().letGo(freeing); }

std::int64_t heldBytes() { return Registry::shared().heldBytes(); }
std::int64_t writtenTilesMade() { return Registry::shared().writtenTilesMade(); }
std::int64_t registrations() { return Registry::shared().registrations(); }

} // namespace ImageEditorRetainedRegistry

void noteBitmapChangedOnlyIn(const QImage& changed, const QImage& basis, const QRect& rect)
{
    if (changed.isNull() || basis.isNull() || changed.size() != basis.size() || changed.format() != basis.format())
        return;
    ImageEditorRetainedRegistry::Registry::shared().note(changed.cacheKey(), basis.cacheKey(),
                                                         {rect.intersected(changed.rect())});
}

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
    if (!changed.isWellFormed() || !basis.isWellFormed() || changed.width != basis.width
        || changed.height != basis.height || changed.alpha.isSharedWith(basis.alpha))
        return;
    ImageEditorRetainedRegistry::Registry::shared().noteMask(
        changed, basis, rect.intersected(QRect(0, 0, int(changed.width), int(changed.height))));
}

InPlaceBitmapWrite::InPlaceBitmapWrite(QImage& bitmap) : bitmap_(bitmap)
{
    ImageEditorLentBitmaps::reclaim(bitmap);
    ImageEditorLentDocument::reclaim(bitmap);
    if (!bitmap.isNull())
        ImageEditorRetainedRegistry::Registry::shared().release(bitmap);
}

InPlaceBitmapWrite::~InPlaceBitmapWrite() { finish({}); }

void InPlaceBitmapWrite::finish(std::span<const WrittenBlock> blocks)
{
    if (finished_)
        return;
    finished_ = true;
    ImageEditorRetainedRegistry::Registry::shared().finishWrite(bitmap_, blocks);
}

} // namespace nilt
