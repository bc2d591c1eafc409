#pragma once

// The registry the history's documents go through, whose calls
// (ImageEditorRetainedRegistry.h) run it: shared by the files that make it up
// (ImageEditorRetainedRegistry.cpp, ImageEditorRetainedRetaining.cpp,
// ImageEditorRetainedSettling.cpp, ImageEditorRetainedInPlaceWrites.cpp), and
// not for use elsewhere.

#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedMoves.h"
#include "document/ImageEditorRetainedSlot.h"
#include "document/ImageEditorRetainedRestores.h"
#include "document/ImageEditorRetainedSweeps.h"
#include "document/ImageEditorRetainedTileReaders.h"
#include "document/ImageEditorRetainedTilings.h"

#include <QRect>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

class QCoreApplication;

namespace nilt {
struct ImageEditorSelectionMask;
}

namespace nilt::ImageEditorRetainedRegistry {

// What the history last retained, for sharing: by bitmap (a cache key names
// one bitmap's contents for the life of the process), by mask buffer (only
// while the retained pixels hold that buffer, so the address cannot be
// reused), and by field. The entries are weak: the history alone decides
// what lives.
class Registry {
public:
    // Never destroyed: the letting-go thread may free retained documents
    // through it while statics go away at exit.
    static Registry& shared();

    std::shared_ptr<const Pixels> retainImage(const Slot& slot, const QImage& bitmap);
    std::shared_ptr<const Pixels> retainMask(const Slot& slot, const ImageEditorSelectionMask& mask);
    void note(qint64 changedKey, qint64 basisKey, std::vector<QRect> rects);
    // Notes `changed` as `basis` with `rect` written, when `basis` is what
    // some retained pixels hold whole, or bytes a restore made from them and
    // holds: their bytes are then the basis's.
    void noteMask(const ImageEditorSelectionMask& changed, const ImageEditorSelectionMask& basis, const QRect& rect);

    // When the history alone holds `bitmap` besides the caller, the caller
    // may write it in place: the history lets go of it until `finishWrite`,
    // which gives every version pointing into it bytes of its own for the
    // tiles written. The version that is the bitmap shares what it can with
    // the one before and points into the bitmap for the rest, so nothing is
    // copied here. Otherwise nothing changes: the caller's write detaches
    // the bitmap anyway.
    void release(QImage& bitmap);
    // The end of a write `release` allowed: `blocks` are all it wrote, each
    // with its pixels as they were. The versions pointing into the bitmap
    // where it wrote get those tiles as they were, one copy for them all,
    // and the history shares the bitmap again.
    void finishWrite(const QImage& bitmap, std::span<const WrittenBlock> blocks);
    // The tiles a write in place left to the turns after it, all made now.
    void completeWrittenTiles();
    void makeWrittenTilesNow(bool tilingsToo);
    // Landed in a turn of their own (see Tilings::land).
    void landMadeTiles();
    // The tiles made so far for versions pointing into bitmaps written in
    // place, none made by asking.
    std::int64_t writtenTilesMade();
    // The tiles as they are now.
    std::shared_ptr<const PixelTiles> tilesOf(const Pixels& pixels);
    // What the history alone keeps: the tiles it copied, and the bitmaps
    // and buffers its pixels point into that nothing else holds.
    std::int64_t heldBytes();
    std::int64_t registrations();
    std::int64_t sweeps();
    std::vector<std::shared_ptr<const Pixels>> retainedAs(const std::vector<const QImage*>& bitmaps);
    void settleBeforeStep();
    void settleBeforeRestore();
    // A restore lets go of the bitmaps it replaces: the versions only the
    // history holds then are tiled after this turn.
    void settleAfterRestore();
    // A bitmap made again from retained pixels names them from now on, and
    // keeps them while it lives unwritten (`alive` tells while the memory of
    // a bitmap made from tiles lives; one handed back whole is held by the
    // pixels themselves).
    void remember(const QImage& bitmap, const std::shared_ptr<const Pixels>& pixels,
                  const std::weak_ptr<const void>& alive);
    // A live bitmap written in place to be `pixels` names them from now on,
    // and keeps them while it lives unwritten (until the history alone holds
    // its memory). Naming reads no tiles, so the tiles the write left to the
    // turns after it stay there: an undo or redo in place costs its turn no
    // more of them than a stroke's release does.
    void rememberWrittenOver(const QImage& bitmap, const std::shared_ptr<const Pixels>& pixels);
    // The same for a mask's bytes. Bytes made from tiles are named by their
    // address while the entry holds them, so that nobody writes them either.
    void rememberMask(const SharedBytes& bytes, const std::shared_ptr<const Pixels>& pixels);
    // Frees under the lock what `freeing` lets go of, with the restored
    // versions it leaves unheld: run on the letting-go thread, so that no
    // lookup of the window's thread takes a share of a version as its last
    // holder lets go of it (to free it there, or to tile it first).
    void letGo(const std::function<void()>& freeing);

private:
    Registry() = default;

    // About a quarter of a megabyte of tiles a turn: under a millisecond,
    // beside the turn after a stroke that repaints the canvas.
    static constexpr qsizetype writtenTileBytesPerTurn = 1 << 18;
    // Four megabytes of each of two bitmaps compared a turn: about a
    // millisecond, a pair of 4096 x 4096 masks in sixteen turns.
    static constexpr qsizetype comparedBytesPerTurn = qsizetype(8) << 20;

    void makeWrittenTilesAfterThisTurn(QCoreApplication* application);
    void makeWrittenTiles(qsizetype budget);
    // New pixels are counted, and tiled against the version before them
    // once the edit has let go of what they replaced.
    void keep(const std::shared_ptr<const Pixels>& pixels, bool hasPrevious);
    // What the history's pixels keep a bitmap's memory alive with: one
    // handle for every version pointing into that memory, so that the
    // history can tell when it alone holds it and let go of it for a write.
    std::shared_ptr<QImage> holdOf(const QImage& bitmap);
    // The hold of `bitmap`'s memory, if the history points into it.
    std::shared_ptr<QImage> heldAs(const QImage& bitmap);
    // A write, or a move onto a successor, tells the versions pointing into
    // the bitmap or mask bytes it concerns.
    void track(const std::shared_ptr<const Pixels>& pixels) { viewers_.track(pixels); }
    // Compares up to `compareBytes` of bitmaps that wait for it, in the
    // event loop's next turn.
    void settleAfterThisTurn(qsizetype compareBytes = 0);
    // Moves the versions of the bitmaps only the history holds onto those
    // made from them, within `compareBytes`; true when some pair waits for
    // a later turn. A pair whose old bitmap is shared outside the history
    // still is moved again as a pool's task ends, or else on a few turns
    // spaced out.
    bool moveSuccessors(qsizetype compareBytes);
    // A pool's task ended (on its thread): what waited for it to let go
    // of a bitmap is settled in the window's next turn.
    static void poolTaskEnded() noexcept;
    void retryHeldLater(QCoreApplication* application);
    void forgetRestoredLetGo();
    // Turns the whole pixels that only the history holds into tiles shared
    // with the version before them, oldest first, so that a version is never
    // made to point into a source that is about to be let go.
    void settle(qsizetype compareBytes = 0);
    void landTilings(bool waitForAll) { tilings_.land(waitForAll, successors_, viewers_, pending_, byBuffer_); }
    // Every tiling landed, and what waited for them tiled: as a settle on
    // the window's thread would have left it.
    void finishTilings();
    // Drops the entries of pixels the history let go, a slice in each of the
    // turns after this one, or at once without an event loop.
    void pruneAfterThisTurn();
    // Posts the sweep's next slice; `unqueued` goes with the last slice.
    void sweepAfterThisTurn(QCoreApplication* application, std::shared_ptr<void> unqueued);
    // Goes on with the sweep under way for `budget` entries; true once done.
    bool sweepSlices(std::size_t budget);
    // Drops the entries of pixels the history let go, at once.
    void prune();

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
        // the maps follow what is held rather than all that ever was. A burst
        // of insertions with no turn between (a worker's, or one long edit's)
        // is swept where it stands once far past the mark.
        if (++insertions_ >= sweepAtOnceAfterInsertions)
            prune();
        else if (insertions_ >= sweepAfterInsertions)
            pruneAfterThisTurn();
    }

    static constexpr int sweepAfterInsertions = 4096;
    static constexpr int sweepAtOnceAfterInsertions = 8 * sweepAfterInsertions;
    // Buckets and entries looked at a turn: about half a millisecond.
    static constexpr std::size_t sweptPerTurn = 8192;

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
                      [] { Registry::shared().landMadeTiles(); }}};
    std::vector<std::weak_ptr<const Pixels>> pending_; // whole pixels to be tiled, oldest first
    std::vector<std::weak_ptr<const Pixels>> all_;
    bool settleQueued_ = false;
    qsizetype queuedCompareBytes_ = 0;
    // Some successor's old bitmap was shared outside the history when last
    // looked at: read by the pools' threads without the lock.
    std::atomic<bool> heldWaits_ = false;
    std::atomic<bool> taskEndQueued_ = false;
    // Retries on a timer, for holders that end elsewhere than on a pool's
    // task, since a settle last found nothing held or a successor came.
    bool heldRetryArmed_ = false;
    int heldRetries_ = 0;
    // 16 ms doubled to about 4 s: a reading late by a frame or two on a
    // loaded host is caught within a few frames, and one kept for good costs
    // nine turns of a few microseconds, not one a frame.
    static constexpr int heldRetryFirstMs = 16;
    static constexpr int heldRetriesAtMost = 9;
    int insertions_ = 0; // since the last sweep began
    std::atomic<bool> sweepQueued_ = false; // while a slice's posted event lives
    // A sweep under way: the part it is in (the maps by bitmap, by buffer
    // and by field, every version, the holds, the viewers) and where in it.
    struct Sweep {
        int part = 0;
        std::size_t at = 0;
    };
    std::optional<Sweep> sweep_;
    std::int64_t sweeps_ = 0;
    std::int64_t registrations_ = 0;
};

} // namespace nilt::ImageEditorRetainedRegistry
