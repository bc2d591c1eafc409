#include "document/ImageEditorRetainedTilings.h"

#include "document/ImageEditorRetainedRestores.h"
#include "platform/LettingGo.h"
#include "platform/OutOfMemory.h"
#include "platform/PoolThreads.h"
#include "platform/SharedBytes.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <utility>

namespace nilt::ImageEditorRetainedRegistry {
namespace {

// One thread for them all, of its own: a write in place waits for every
// tiling started, which must never queue behind a file being read.
QThreadPool& tilingThread()
{
    // Never destroyed: a tiling may end while statics go away.
    static QThreadPool& pool = []() -> QThreadPool& {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        startEveryPoolThreadNow(*made);
        return *made;
    }();
    return pool;
}

struct Finishing {
    std::mutex lock;
    std::condition_variable finished;
};

Finishing& finishing()
{
    static auto& shared = *new Finishing;
    return shared;
}

} // namespace

struct Tilings::Job {
    // Not kept alive by the making: a version the history lets go of
    // meanwhile has nothing to land.
    std::weak_ptr<const Pixels> pixels;
    const Pixels* tiling = nullptr;
    std::shared_ptr<const PixelTiles> tiledFrom;
    std::shared_ptr<const PixelTiles> previousTiles;
    PixelTiles::Source source;
    std::optional<std::vector<PixelTiles::Span>> changed;
    std::shared_ptr<const PixelTiles> tiles;
    bool done = false; // under finishing()'s lock
    std::shared_ptr<void> reading;
};

Tilings::Tilings(Hooks hooks) : hooks_(std::move(hooks)) {}

Tilings::~Tilings() = default;

bool Tilings::isLarge(const Pixels& pixels, const Pixels& previous)
{
    const PixelTiles& tiles = *pixels.tiles;
    if (!previous.tiles || previous.tiles->rowBytes() != tiles.rowBytes() || previous.tiles->rows() != tiles.rows())
        return false;
    const qsizetype tileBytes = PixelTiles::tileRowBytes * PixelTiles::tileRows;
    const qsizetype compared =
        pixels.changed
            ? qsizetype(PixelTiles::tilesReached(tiles.rowBytes(), tiles.rows(), *pixels.changed)) * tileBytes
            : qsizetype(tiles.rowBytes()) * tiles.rows();
    return compared >= madeAsideBytes;
}

void Tilings::start(const std::shared_ptr<const Pixels>& pixels, const std::shared_ptr<const Pixels>& previous,
                    const PixelTiles::Source& source)
{
    auto job = std::make_shared<Job>();
    job->pixels = pixels;
    job->tiling = pixels.get();
    job->tiledFrom = pixels->tiles;
    job->previousTiles = previous->tiles;
    job->source = source;
    job->changed = pixels->changed;
    job->reading = hooks_.reading();
    jobs_.push_back(job);
    // A job whose task could not be queued goes again: left listed, it was
    // never done, and its reading held every write in place, and the wait
    // for every tiling, for good.
    auto unlisted = qScopeGuard([&] { jobs_.pop_back(); });
    (void)OutOfMemory::run(tilingThread(), [job, landLater = hooks_.landLater] {
        // Short of memory the bitmap stays untiled, as one not tiled yet: an
        // exception out of a pool's task would end the program.
        std::shared_ptr<const PixelTiles> tiles;
        try {
            tiles = PixelTiles::make(job->source, job->previousTiles.get(),
                                     job->changed ? std::span<const PixelTiles::Span>(*job->changed)
                                                  : std::span<const PixelTiles::Span>());
        } catch (const std::bad_alloc&) {}
        {
            const std::lock_guard held(finishing().lock);
            job->tiles = std::move(tiles);
            job->done = true;
            job->reading.reset();
        }
        finishing().finished.notify_all();
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, landLater, Qt::QueuedConnection);
    });
    unlisted.dismiss();
}

bool Tilings::isTiling(const Pixels& pixels) const
{
    return std::ranges::any_of(jobs_, [&](const std::shared_ptr<Job>& job) { return job->tiling == &pixels; });
}

void Tilings::land(bool waitForAll, const Successors& successors, Viewers& viewers,
                   std::vector<std::weak_ptr<const Pixels>>& pending,
                   std::unordered_map<const void*, std::weak_ptr<const Pixels>>& byBuffer)
{
    if (jobs_.empty())
        return;
    struct Made {
        std::shared_ptr<const PixelTiles> tiledFrom;
        std::shared_ptr<const PixelTiles> previousTiles;
        std::shared_ptr<const PixelTiles> tiles;
    };
    // Room made first for everything a landing keeps, so that memory is
    // refused before a job's results are moved out of it: refused within
    // the sweep of the jobs, those moved out already stayed listed emptied
    // (and the sweep's moves left some null), and the next landing read
    // them, or took the tiles of a version it had not landed as landed.
    std::vector<std::pair<std::weak_ptr<const Pixels>, Made>> finished;
    finished.reserve(jobs_.size());
    std::vector<Made> letGo;
    letGo.reserve(jobs_.size());
    {
        std::unique_lock held(finishing().lock);
        if (waitForAll)
            finishing().finished.wait(held, [&] {
                return std::ranges::all_of(jobs_, [](const std::shared_ptr<Job>& job) { return job->done; });
            });
        std::erase_if(jobs_, [&](const std::shared_ptr<Job>& job) {
            if (!job->done)
                return false;
            finished.emplace_back(
                job->pixels, Made{std::move(job->tiledFrom), std::move(job->previousTiles), std::move(job->tiles)});
            job->source = {};
            return true;
        });
    }
    for (auto& [weakPixels, made] : finished) {
        const std::shared_ptr<const Pixels> pixels = weakPixels.lock();
        const std::shared_ptr<const Pixels> previous = pixels ? pixels->previous.lock() : nullptr;
        const void* source = made.tiledFrom->wholeSource().get();
        const auto waiting = std::ranges::find_if(
            pending, [&](const std::weak_ptr<const Pixels>& entry) { return pixels && entry.lock() == pixels; });
        if (pixels && made.tiles && pixels->tiles == made.tiledFrom && previous && previous->tiles == made.previousTiles
            && isHeldByHistoryAlone(*pixels) && !successors.isBeingCompared(source) && !successors.movesLater(source)
            && waiting != pending.end()) {
            // Known to the sources the tiles point into before they are
            // the version's: tracked after, and refused memory there, a
            // write in place of one of those sources would not have given
            // the version its own bytes first. Refused here, it stays whole.
            viewers.track(pixels, *made.tiles);
            pending.erase(waiting);
            if (!pixels->isImage && !made.tiles->wholeSource())
                byBuffer.erase(static_cast<const SharedBytes*>(source)->data());
            pixels->tiles = std::exchange(made.tiles, nullptr);
            pixels->previous.reset();
            pixels->changed.reset();
        }
        letGo.push_back(std::move(made));
    }
    // The whole bitmaps replaced go there, a layer's worth of pages each.
    if (!letGo.empty())
        LettingGo::later(std::move(letGo));
}

} // namespace nilt::ImageEditorRetainedRegistry
