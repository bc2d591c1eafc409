// The registry's settling: the whole pixels only the history holds tiled
// against the version before them, the tilings made aside landed, what the
// history alone keeps measured, and the entries of what it let go dropped.

#include "document/ImageEditorRetainedRegistryState.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <set>
#include <utility>

namespace nilt::ImageEditorRetainedRegistry {

void Registry::landMadeTiles()
{
    const std::lock_guard lock(mutex_);
    landTilings(false);
    settle();
}

std::int64_t Registry::heldBytes()
{
    const std::lock_guard lock(mutex_);
    completeWrittenTiles();
    finishTilings();
    // As the turns after will leave it.
    (void)moveSuccessors(std::numeric_limits<qsizetype>::max());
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

void Registry::settleBeforeStep()
{
    const std::lock_guard lock(mutex_);
    settle();
}

void Registry::settleBeforeRestore()
{
    const std::lock_guard lock(mutex_);
    settle(comparedBytesPerTurn);
}

void Registry::settleAfterRestore()
{
    const std::lock_guard lock(mutex_);
    completeWrittenTiles();
    if (!pending_.empty())
        settleAfterThisTurn();
}

void Registry::letGo(const std::function<void()>& freeing)
{
    const std::lock_guard lock(mutex_);
    // Tiles still owed to a bitmap let go of hold it whole.
    completeWrittenTiles();
    freeing();
    forgetRestoredLetGo();
}

void Registry::keep(const std::shared_ptr<const Pixels>& pixels, bool hasPrevious)
{
    all_.push_back(pixels);
    if (hasPrevious) {
        pending_.push_back(pixels);
        settleAfterThisTurn();
    }
}

// NOTE: the edit that retains a bitmap usually still holds the one it
// replaced (its working copy of the layer) until it returns, so that
// version cannot be tiled yet; left to the next retention, a whole copy
// of the layer would stay with the history between edits. The event
// loop's next turn comes after the edit has let go.
void Registry::settleAfterThisTurn(qsizetype compareBytes)
{
    QCoreApplication* application = QCoreApplication::instance();
    queuedCompareBytes_ = std::max(queuedCompareBytes_, compareBytes);
    if (settleQueued_ || !application)
        return;
    // Marked once posted: marked and refused memory, no turn settled again
    // after an edit, and every large version stayed whole with the history
    // until the next step settled before it.
    QMetaObject::invokeMethod(
        application,
        [this] {
            const std::lock_guard lock(mutex_);
            settleQueued_ = false;
            settle(std::exchange(queuedCompareBytes_, 0));
        },
        Qt::QueuedConnection);
    settleQueued_ = true;
}

// NOTE: an edit's old bitmap that other work still shares in the turns
// after the edit (the canvas's picture of the change on the file-read pool,
// the unsaved changes check, on a loaded host) was skipped by every turn
// that settled, and none came once that work let go: the layer stayed whole
// beside it with the history, 23 MB at 2400 x 2400, until the next edit or
// undo. Pools' tasks let go of their copies on their own threads, after
// telling the window they finished, so their landing may still find the
// bitmap shared; their thread's end of the task asks for a turn instead.
// Other holders (a saved baseline's digest, the letting-go thread) have no
// such end: a few turns spaced out look again.
bool Registry::moveSuccessors(qsizetype compareBytes)
{
    if (successors_.isEmpty()) {
        heldWaits_ = false;
        return false;
    }
    // Said before asking whether a bitmap is shared: a task that lets go of
    // it after the question finds it waited for.
    heldWaits_ = true;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const Successors::Waiting waiting = successors_.moveReady(viewers_, compareBytes);
    if (!waiting.held) {
        heldWaits_ = false;
        heldRetries_ = 0;
    } else if (QCoreApplication* application = QCoreApplication::instance()) {
        retryHeldLater(application);
    }
    return waiting.unfinished;
}

void Registry::poolTaskEnded() noexcept
{
    Registry& registry = shared();
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!registry.heldWaits_ || registry.taskEndQueued_.exchange(true))
        return;
    QCoreApplication* application = QCoreApplication::instance();
    try {
        if (application) {
            QMetaObject::invokeMethod(
                application,
                [&registry] {
                    registry.taskEndQueued_ = false;
                    const std::lock_guard lock(registry.mutex_);
                    registry.settle(comparedBytesPerTurn);
                },
                Qt::QueuedConnection);
            return;
        }
    } catch (...) {
        // Short of memory: the timer's turns look again.
    }
    registry.taskEndQueued_ = false;
}

// Armed from the window's thread, whichever thread settles (a retention on
// a worker settles first).
void Registry::retryHeldLater(QCoreApplication* application)
{
    if (heldRetryArmed_ || heldRetries_ >= heldRetriesAtMost)
        return;
    const int delay = heldRetryFirstMs << heldRetries_;
    // Armed once posted, and disarmed where the timer is refused memory:
    // left armed, no retry came again, and a successor's old bitmap a
    // reading held stayed whole beside the history until the next edit.
    QMetaObject::invokeMethod(
        application,
        [this, application, delay] {
            try {
                QTimer::singleShot(delay, application, [this] {
                    const std::lock_guard lock(mutex_);
                    heldRetryArmed_ = false;
                    settle(comparedBytesPerTurn);
                });
            } catch (...) {
                // The next settle arms it again.
                const std::lock_guard lock(mutex_);
                heldRetryArmed_ = false;
            }
        },
        Qt::QueuedConnection);
    heldRetryArmed_ = true;
    ++heldRetries_;
}

void Registry::forgetRestoredLetGo()
{
    restores_.forgetLetGo([this](const void* data, const std::shared_ptr<const Pixels>& pixels) {
        if (find(byBuffer_, data) == pixels)
            byBuffer_.erase(data);
    });
}

void Registry::settle(qsizetype compareBytes)
{
    // Settling reads versions that may still point where a write in
    // place wrote: it waits for their tiles, a turn at a time.
    if (pendingTiles_) {
        settleAfterThisTurn(compareBytes);
        return;
    }
    // Without an event loop, no later turn compares what waits.
    if (moveSuccessors(QCoreApplication::instance() ? compareBytes : std::numeric_limits<qsizetype>::max()))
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
            const std::ptrdiff_t stride =
                pixels->isImage ? static_cast<const QImage*>(source.get())->bytesPerLine() : pixels->tiles->rowBytes();
            if (QCoreApplication::instance() && Tilings::isLarge(*pixels, *previous)) {
                tilings_.start(pixels, previous,
                               {data, stride, pixels->tiles->rowBytes(), pixels->tiles->rows(), source});
                return waits();
            }
            if (std::shared_ptr<const PixelTiles> tiles = PixelTiles::make(
                    {data, stride, pixels->tiles->rowBytes(), pixels->tiles->rows(), source}, previous->tiles.get(),
                    pixels->changed ? std::span<const PixelTiles::Span>(*pixels->changed)
                                    : std::span<const PixelTiles::Span>())) {
                // Known to their sources before they are the version's, as
                // a landing's are.
                viewers_.track(pixels, *tiles);
                // The buffer may go now, and its address with it.
                if (!pixels->isImage && !tiles->wholeSource())
                    byBuffer_.erase(static_cast<const void*>(data));
                pixels->tiles = std::move(tiles);
            }
        }
        return settled();
    });
}

void Registry::finishTilings()
{
    for (; !tilings_.isEmpty(); settle())
        landTilings(true);
}

// NOTE: a sweep of every map at 10,000 layers (3 to 4 ms, nearly all of it
// reading whether each entry's pixels live), and a map's rehash as it grows,
// cost a step of a thousand new layers a fifth of its turn, and the turn
// after it once put there: the sweep is made a slice a turn over the turns
// after the step, the maps given room at its end for as many entries again
// as they hold. The registry is never destroyed, so a posted slice may hold
// it. A slice still posted as the application goes goes with its posted
// events, and the slices' shared `unqueued` then tells the registry that
// none is queued, so that the next application's turns sweep again.
void Registry::pruneAfterThisTurn()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        prune();
        return;
    }
    if (sweepQueued_.exchange(true))
        return;
    // Told without the lock: an event Qt could not post goes at once, here.
    sweepAfterThisTurn(application, std::shared_ptr<void>(nullptr, [this](void*) { sweepQueued_ = false; }));
}

void Registry::sweepAfterThisTurn(QCoreApplication* application, std::shared_ptr<void> unqueued)
{
    QMetaObject::invokeMethod(
        application,
        [this, application, unqueued = std::move(unqueued)] {
            const std::lock_guard lock(mutex_);
            if (!sweep_) {
                // Swept at once meanwhile, after a burst.
                if (insertions_ < sweepAfterInsertions)
                    return;
                sweep_ = Sweep{};
                insertions_ = 0;
            }
            if (!sweepSlices(sweptPerTurn)) {
                sweepAfterThisTurn(application, unqueued);
                return;
            }
            sweep_.reset();
            ++sweeps_;
            const auto makeRoom = [](auto& map) {
                if (2 * map.size() > map.bucket_count())
                    map.reserve(2 * map.size());
            };
            makeRoom(byImage_);
            makeRoom(bySlot_);
        },
        Qt::QueuedConnection);
}

bool Registry::sweepSlices(std::size_t budget)
{
    const auto gone = [](const auto& entry) { return entry.expired(); };
    Sweep& sweep = *sweep_;
    while (budget > 0) {
        bool done = true;
        switch (sweep.part) {
        case 0:
            done = sweepSlice(byImage_, &sweep.at, &budget, gone);
            break;
        case 1:
            done = sweepSlice(byBuffer_, &sweep.at, &budget, gone);
            break;
        case 2:
            done = sweepSlice(bySlot_, &sweep.at, &budget, gone);
            break;
        case 3:
            done = sweepSlice(all_, &sweep.at, &budget);
            break;
        case 4:
            done = sweepSlice(holds_, &sweep.at, &budget, gone);
            break;
        case 5:
            done = viewers_.pruneSlice(&sweep.at, &budget);
            break;
        default:
            return true;
        }
        if (done) {
            ++sweep.part;
            sweep.at = 0;
        }
    }
    return sweep.part > 5;
}

std::int64_t Registry::sweeps()
{
    const std::lock_guard lock(mutex_);
    return sweeps_;
}

void Registry::prune()
{
    insertions_ = 0;
    ++sweeps_;
    // A sweep under way has nothing left to do.
    sweep_.reset();
    std::erase_if(byImage_, [](const auto& entry) { return entry.second.expired(); });
    std::erase_if(byBuffer_, [](const auto& entry) { return entry.second.expired(); });
    std::erase_if(bySlot_, [](const auto& entry) { return entry.second.expired(); });
    std::erase_if(all_, [](const auto& entry) { return entry.expired(); });
    std::erase_if(holds_, [](const auto& entry) { return entry.second.expired(); });
    viewers_.prune();
}

} // namespace nilt::ImageEditorRetainedRegistry
