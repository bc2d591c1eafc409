#include "editor/project/ImageEditorProjectEncodedImageCache.h"

#include "document/ImageEditorLentBitmaps.h"
#include "document/import/ImagePNGData.h"
#include "platform/LettingGo.h"
#include "platform/PoolThreads.h"
#include "platform/WorkerPriority.h"

#include <QCoreApplication>

#include <atomic>
#include <new>

namespace nilt {
namespace {

std::uint64_t nextCacheID()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The loans of one warming until it runs, which takes them; dropped
// unstarted (the warming stopped as the application ends), they go to the
// letting-go thread: a warming whose document is gone is the last holder of
// its bitmap, and the window's thread freed ten 4096 x 4096 layers there.
class WarmingLoans {
public:
    explicit WarmingLoans(std::shared_ptr<ImageEditorLentBitmaps> loans) : loans_(std::move(loans)) {}
    WarmingLoans(const WarmingLoans&) = delete;
    WarmingLoans& operator=(const WarmingLoans&) = delete;
    ~WarmingLoans()
    {
        if (loans_)
            LettingGo::later(std::move(loans_));
    }
    [[nodiscard]] std::shared_ptr<ImageEditorLentBitmaps> take() { return std::move(loans_); }

private:
    std::shared_ptr<ImageEditorLentBitmaps> loans_;
};

} // namespace

ImageEditorProjectEncodedImageCache::ImageEditorProjectEncodedImageCache(Encoder encoder, qint64 byteBudget)
    : ImageEditorProjectEncodedImageCache(
        [encoder = std::move(encoder)](const QImage& bitmap, const std::function<bool()>&) { return encoder(bitmap); },
        false, byteBudget)
{}

ImageEditorProjectEncodedImageCache::ImageEditorProjectEncodedImageCache(StoppableEncoder encoder, qint64 byteBudget)
    : ImageEditorProjectEncodedImageCache(std::move(encoder), true, byteBudget)
{}

ImageEditorProjectEncodedImageCache::ImageEditorProjectEncodedImageCache(StoppableEncoder encoder, bool stops,
                                                                         qint64 byteBudget)
    : encoder_(std::move(encoder)),
      stops_(stops),
      byteBudget_(byteBudget),
      id_(nextCacheID())
{
    // One thread: the bytes are wanted by the next save, not now, and the
    // cores are better left to the window and to the writer. Made now, so
    // that a wait for the warming never waits on one that failed to start.
    warmers_.setMaxThreadCount(1);
    startEveryPoolThreadNow(warmers_);
}

void ImageEditorProjectEncodedImageCache::warm(const QImage& bitmap)
{
    if (bitmap.isNull())
        return;
    // Lent while it waits its turn, which may be seconds behind other large
    // encodes: a stroke written in place meanwhile takes it back instead of
    // copying the layer, and the pixels it wrote over are not worth encoding.
    std::shared_ptr<ImageEditorLentBitmaps> lending = ImageEditorLentBitmaps::make();
    const std::size_t number = lending->lend(bitmap);
    auto waiting = std::make_shared<WarmingLoans>(std::move(lending));
    warmers_.start(WorkerPriority::lowering([this, waiting, number] {
        using Giving = ImageEditorLentBitmaps::Giving;
        // Freed here, with the warming.
        const std::shared_ptr<ImageEditorLentBitmaps> loans = waiting->take();
        ImageEditorLentBitmaps& lent = *loans;
        // A bitmap its document let go of while it waited is not worth
        // encoding, and is given back now: reverts in a row queued a
        // replaced document's layers behind seconds of encodes, which kept
        // every one of them until their turn.
        if (lent.letGoIfLentAlone(number))
            return;
        const std::optional<ImageEditorLentBitmaps::Reading> reading =
            lent.read(number, stops_ ? Giving::whenAsked : Giving::whenDone);
        if (!reading)
            return;
        // Short of memory, the bytes are left for the save to make.
        try {
            (void)encoded(PlatformImage(reading->bitmap()), [this, &reading] {
                return reading->isWanted() || warmingStops_.load(std::memory_order_relaxed);
            });
        } catch (const std::bad_alloc&) {}
    }));
}

void ImageEditorProjectEncodedImageCache::waitForWarming() { warmers_.waitForDone(); }

void ImageEditorProjectEncodedImageCache::stopWarming()
{
    // The running encode is given up too: its bytes were for a later save,
    // and the end of the run waited for a large layer's whole PNG. A save's
    // own encodes are not asked.
    warmingStops_.store(true, std::memory_order_relaxed);
    warmers_.clear();
    warmers_.waitForDone();
    warmingStops_.store(false, std::memory_order_relaxed);
}

std::optional<QByteArray> ImageEditorProjectEncodedImageCache::cached(const PlatformImage& image)
{
    if (!image.hasBitmap())
        return std::nullopt;
    return lookUp(image.bitmap);
}

ImageEditorProjectImageEncoder ImageEditorProjectEncodedImageCache::encoder()
{
    return [this](const PlatformImage& image) { return encoded(image); };
}

std::optional<QByteArray> ImageEditorProjectEncodedImageCache::encoded(const PlatformImage& image)
{
    return encoded(image, {});
}

std::optional<QByteArray> ImageEditorProjectEncodedImageCache::encoded(const PlatformImage& image,
                                                                       const std::function<bool()>& stops)
{
    if (!image.hasBitmap())
        return std::nullopt;
    // Hold the bitmap for the whole call: while this reference lives, its
    // pixels cannot change under the key they are looked up by.
    const QImage bitmap = image.bitmap;
    if (std::optional<QByteArray> cached = lookUp(bitmap))
        return cached;
    // Encoding runs outside the lock so the writer's threads encode in
    // parallel; two threads meeting the same new bitmap both encode it once.
    std::optional<QByteArray> bytes = encoder_(bitmap, stops);
    if (bytes)
        store(bitmap, *bytes);
    return bytes;
}

std::optional<QByteArray> ImageEditorProjectEncodedImageCache::lookUp(const QImage& bitmap)
{
    const std::lock_guard lock(mutex_);
    const auto found = index_.find(bitmap.cacheKey());
    if (found == index_.end())
        return std::nullopt;
    const auto entry = found->second;
    // The key alone identifies the pixels; the shape is checked as well so a
    // foreign buffer wrapped without copying can never pass for another.
    if (entry->pixelSize != bitmap.size() || entry->format != bitmap.format())
        return std::nullopt;
    entries_.splice(entries_.begin(), entries_, entry);
    return entry->bytes;
}

void ImageEditorProjectEncodedImageCache::store(const QImage& bitmap, const QByteArray& bytes)
{
    const qint64 size = bytes.size();
    if (size > byteBudget_)
        return;
    const std::lock_guard lock(mutex_);
    const qint64 key = bitmap.cacheKey();
    if (const auto found = index_.find(key); found != index_.end()) {
        heldBytes_ -= found->second->bytes.size();
        entries_.erase(found->second);
        index_.erase(found);
    }
    entries_.push_front(Entry{key, bitmap.size(), bitmap.format(), bytes});
    index_[key] = entries_.begin();
    heldBytes_ += size;
    while (heldBytes_ > byteBudget_ && !entries_.empty()) {
        heldBytes_ -= entries_.back().bytes.size();
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
}

qint64 ImageEditorProjectEncodedImageCache::heldBytes() const
{
    const std::lock_guard lock(mutex_);
    return heldBytes_;
}

std::size_t ImageEditorProjectEncodedImageCache::entryCount() const
{
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

void ImageEditorProjectEncodedImageCache::clear()
{
    const std::lock_guard lock(mutex_);
    entries_.clear();
    index_.clear();
    heldBytes_ = 0;
}

ImageEditorProjectEncodedImageCache& ImageEditorProjectEncodedImageCache::sharedPNG()
{
    static ImageEditorProjectEncodedImageCache cache(ImageEditorProjectEncodedImageCache::StoppableEncoder(
        [](const QImage& bitmap, const std::function<bool()>& stops) {
            return pngData(PlatformImage(bitmap), stops);
        }));
    // The shared cache outlives the application object, but a running
    // encode converts images on Qt's global pool, which goes with it: stop
    // warming while that pool is still there.
    static const bool stopsWithTheApplication = [] {
        qAddPostRoutine([] { sharedPNG().stopWarming(); });
        return true;
    }();
    (void)stopsWithTheApplication;
    return cache;
}

ImageEditorProjectImageEncoder cachedPNGImageEncoder()
{
    return ImageEditorProjectEncodedImageCache::sharedPNG().encoder();
}

} // namespace nilt
