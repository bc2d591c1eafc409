/*
 * Lends copies of a document to reader threads and takes them back when the thread that owns the
 * document is about to write one of their bitmaps. Lending enters the copy in a process-wide list;
 * a write walks that list and matches bitmaps by cache key. A matching copy is first marked
 * reclaimed, which turns new readers away for good, and is then freed by the writer, or by the
 * last reading if the writer did not wait it out. The document and its count of readings change
 * only under the copy's own mutex, while holds are counted without a lock, on the owning thread.
 */
#include "document/ImageEditorLentDocument.h"

#include "platform/LettingGo.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <vector>

namespace nilt {
namespace {

// Every lent copy still alive, for a writer to ask.
struct LentDocuments {
    std::mutex mutex;
    // Weak, so that the list keeps no copy alive; expired entries stay until the next lend sweeps
    // them out.
    std::vector<std::weak_ptr<ImageEditorLentDocument>> lent;
    std::atomic<std::int64_t> writerWaits = 0;

    static LentDocuments& shared()
    {
        static LentDocuments all;
        return all;
    }
};

// The holds living, what waits for them to end and the writes that wait
// for no reading; the window's thread's.
struct Holds {
    int count = 0;
    int unwaitedWrites = 0;
    std::vector<std::function<void()>> waiting;

    static Holds& shared()
    {
        static Holds holds;
        return holds;
    }
};

// The bitmaps a write in place reaches: a layer's image and its mask.
bool isOneOf(const ImageEditorLentDocument::BitmapKeys& keys, qint64 key)
{
    // The binary search needs sorted keys: largeBitmapsOf sorts its own, and keysOf gives one at
    // most.
    return std::ranges::binary_search(keys, key);
}

bool lentLayerHoldsBitmap(const ImageEditorLayer& layer, const ImageEditorLentDocument::BitmapKeys& keys)
{
    return isOneOf(keys, layer.image.bitmap.cacheKey()) || (layer.mask && isOneOf(keys, layer.mask->bitmap.cacheKey()));
}

bool lentLayersHoldAny(const ImageEditorDocument& document, const ImageEditorLentDocument::BitmapKeys& keys)
{
    return !keys.empty() && std::ranges::any_of(document.layers, [&keys](const ImageEditorLayer& layer) {
        return lentLayerHoldsBitmap(layer, keys);
    });
}

// The share of the bitmap to be written goes now, so that the write finds
// it alone; the rest of the copy (layers the live document may no longer
// hold) is freed off this thread.
void letGoOf(ImageEditorDocument taken, const ImageEditorLentDocument::BitmapKeys& keys)
{
    for (std::size_t i = 0; i < taken.layers.size(); ++i) {
        if (!lentLayerHoldsBitmap(taken.layers[i], keys))
            continue;
        ImageEditorLayer& own = taken.layers.edit(i);
        if (isOneOf(keys, own.image.bitmap.cacheKey()))
            own.image.bitmap = QImage();
        if (own.mask && isOneOf(keys, own.mask->bitmap.cacheKey()))
            own.mask->bitmap = QImage();
    }
    LettingGo::later(std::move(taken));
}

} // namespace

// One wait for the readings of every copy that holds a bitmap; the last to
// end sends `then` to its context's thread.
struct ImageEditorLentDocument::ReadingsWaitedFor {
    // Starts at 1 for the call that sets up the wait. With two copies being read it rises to 3,
    // falls to 2 when that call is done, and the second reading to end brings it to 0.
    std::atomic<int> left = 1;
    QPointer<QObject> context;
    std::function<void()> then;

    void oneEnded()
    {
        // fetch_sub answers the value before the subtraction, so exactly one caller sees 1, and
        // that one alone may move `then` away.
        if (left.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        if (context)
            QMetaObject::invokeMethod(context.data(), std::move(then), Qt::QueuedConnection);
    }
};

ImageEditorLentDocument::ImageEditorLentDocument(ImageEditorDocument document) : document_(std::move(document)) {}

ImageEditorLentDocument::~ImageEditorLentDocument() = default;

std::shared_ptr<ImageEditorLentDocument> ImageEditorLentDocument::lend(ImageEditorDocument document)
{
    std::shared_ptr<ImageEditorLentDocument> made(new ImageEditorLentDocument(std::move(document)));
    LentDocuments& all = LentDocuments::shared();
    const std::lock_guard lock(all.mutex);
    std::erase_if(all.lent, [](const std::weak_ptr<ImageEditorLentDocument>& lent) { return lent.expired(); });
    all.lent.push_back(made);
    return made;
}

std::optional<ImageEditorDocument> ImageEditorLentDocument::copy() const
{
    const std::lock_guard lock(mutex_);
    if (wasReclaimed())
        return std::nullopt;
    return document_;
}

// Made by read() with the mutex held and the reading already counted. The pointer to the copy is a
// plain one, so whoever reads must keep the shared pointer to it for as long as the reading lives.
ImageEditorLentDocument::Reading::Reading(const ImageEditorLentDocument* lent)
    : lent_(lent),
      stop_(std::make_unique<ParallelRowsStop>(lent->wanted_))
{}

// The moved-from reading loses its pointer, so that endReading runs once for each read() that
// succeeded.
ImageEditorLentDocument::Reading::Reading(Reading&& other) noexcept
    : lent_(std::exchange(other.lent_, nullptr)),
      stop_(std::move(other.stop_))
{}

ImageEditorLentDocument::Reading::~Reading()
{
    stop_.reset();
    if (lent_)
        lent_->endReading();
}

std::optional<ImageEditorLentDocument::Reading> ImageEditorLentDocument::read() const
{
    // The test and the count share one lock with the writers: either the writer finds this reading
    // counted, or the reading finds the copy reclaimed. As reclaimed copies admit nobody, the
    // count can only fall once a writer has asked.
    const std::lock_guard lock(mutex_);
    if (!document_ || reclaimed_.load(std::memory_order_acquire))
        return std::nullopt;
    ++readers_;
    return Reading(this);
}

void ImageEditorLentDocument::endReading() const
{
    // Taken back by a writer that could not wait for the readings, the
    // document goes with the last of them, on the reader's thread; a writer
    // waiting takes it itself.
    std::optional<ImageEditorDocument> stale;
    std::vector<std::shared_ptr<ReadingsWaitedFor>> waiters;
    {
        const std::lock_guard lock(mutex_);
        // A writer still waiting has waitingWriters_ above 0 and finds the document in place when
        // it wakes. After its wait ran out the count is back at 0, and the last reading takes the
        // document here.
        if (--readers_ == 0 && waitingWriters_ == 0 && reclaimed_.load(std::memory_order_acquire))
            stale = std::exchange(document_, std::nullopt);
        if (readers_ == 0)
            waiters = std::exchange(waitingForReadings_, {});
    }
    readingEnded_.notify_all();
    // The bitmaps go before the writer waiting for them hears of it.
    stale.reset();
    for (const std::shared_ptr<ReadingsWaitedFor>& waiter : waiters)
        waiter->oneEnded();
}

namespace {

// A band of a composite's rows takes a few milliseconds; waiting much
// longer would cost the writer more than the copy it saves.
std::atomic<int> longestWaitForReadingsMs = 25;

} // namespace

void ImageEditorLentDocument::setLongestWaitForReadings(int milliseconds)
{
    // Read once at the start of each reclaimHere, so a wait already under way keeps its old limit.
    longestWaitForReadingsMs.store(milliseconds, std::memory_order_relaxed);
}

void ImageEditorLentDocument::reclaimHere(const BitmapKeys& keys)
{
    const auto longestWait = std::chrono::milliseconds(longestWaitForReadingsMs.load(std::memory_order_relaxed));
    std::optional<ImageEditorDocument> taken;
    {
        std::unique_lock lock(mutex_);
        if (!document_)
            return;
        if (!lentLayersHoldAny(*document_, keys))
            return;
        // The earlier value tells whether a hold or a previous write asked already; only then may
        // an UnwaitedWrites skip the wait below.
        const bool askedBefore = reclaimed_.exchange(true, std::memory_order_acq_rel);
        if (readers_ > 0) {
            wanted_.store(true, std::memory_order_release);
            if (askedBefore && Holds::shared().unwaitedWrites > 0)
                return;
            LentDocuments::shared().writerWaits.fetch_add(1, std::memory_order_relaxed);
            ++waitingWriters_;
            // The wait releases the mutex, without which endReading could not count the reading
            // out. Copies are reclaimed one after another, so with a limit of 25 ms two copies
            // being read can hold the writer for about 50 ms.
            const bool ended = readingEnded_.wait_for(lock, longestWait, [this] { return readers_ == 0; });
            --waitingWriters_;
            if (!ended || !document_)
                return;
        }
        taken = std::exchange(document_, std::nullopt);
    }
    letGoOf(std::move(*taken), keys);
}

void ImageEditorLentDocument::giveUpHere(const BitmapKeys& keys)
{
    std::optional<ImageEditorDocument> taken;
    {
        const std::lock_guard lock(mutex_);
        if (!document_ || !lentLayersHoldAny(*document_, keys))
            return;
        // Marked stale before the stop is asked for, so that a reading cut short can tell that its
        // result is not to be used.
        reclaimed_.store(true, std::memory_order_release);
        wanted_.store(true, std::memory_order_release);
        // The last reading lets the copy go on its own thread.
        if (readers_ > 0)
            return;
        taken = std::exchange(document_, std::nullopt);
    }
    letGoOf(std::move(*taken), keys);
}

std::vector<std::shared_ptr<ImageEditorLentDocument>> ImageEditorLentDocument::alive()
{
    // Strong pointers are gathered and the list's lock released before any copy is asked, so that
    // a writer waiting for one reading does not block a lend meanwhile.
    std::vector<std::shared_ptr<ImageEditorLentDocument>> lent;
    LentDocuments& all = LentDocuments::shared();
    const std::lock_guard lock(all.mutex);
    for (const std::weak_ptr<ImageEditorLentDocument>& each : all.lent) {
        if (std::shared_ptr<ImageEditorLentDocument> alive = each.lock())
            lent.push_back(std::move(alive));
    }
    return lent;
}

ImageEditorLentDocument::BitmapKeys ImageEditorLentDocument::keysOf(const QImage& bitmap)
{
    return bitmap.isNull() ? BitmapKeys{} : BitmapKeys{bitmap.cacheKey()};
}

ImageEditorLentDocument::BitmapKeys ImageEditorLentDocument::largeBitmapsOf(const ImageEditorDocument& document,
                                                                            qsizetype fromBytes)
{
    BitmapKeys keys;
    const auto add = [&](const QImage& bitmap) {
        if (!bitmap.isNull() && bitmap.sizeInBytes() >= fromBytes)
            keys.push_back(bitmap.cacheKey());
    };
    for (const ImageEditorLayer& layer : document.layers) {
        add(layer.image.bitmap);
        if (layer.mask)
            add(layer.mask->bitmap);
    }
    std::ranges::sort(keys);
    // Layers sharing a bitmap give the same key twice: 7, 3, 7 sorts to 3, 7, 7 and ends as 3, 7.
    // Sorting must come first, as unique drops only neighbours.
    const auto [first, last] = std::ranges::unique(keys);
    keys.erase(first, last);
    return keys;
}

void ImageEditorLentDocument::reclaim(const QImage& bitmap)
{
    if (bitmap.isNull())
        return;
    // The key is taken before the write, since a QImage's cache key changes once it is altered and
    // would then match no lent copy.
    const BitmapKeys keys = keysOf(bitmap);
    for (const std::shared_ptr<ImageEditorLentDocument>& each : alive())
        each->reclaimHere(keys);
}

ImageEditorLentDocument::Hold::Hold(const QImage& bitmap) : Hold(keysOf(bitmap)) {}

ImageEditorLentDocument::Hold::Hold(const BitmapKeys& bitmaps)
{
    // Counted even when there is no bitmap to give up, so that afterHolds waits for this hold too.
    ++Holds::shared().count;
    if (bitmaps.empty())
        return;
    for (const std::shared_ptr<ImageEditorLentDocument>& each : alive())
        each->giveUpHere(bitmaps);
}

ImageEditorLentDocument::Hold::~Hold()
{
    Holds& holds = Holds::shared();
    if (--holds.count > 0)
        return;
    // The list is emptied before its callbacks run: one that begins a new hold and calls
    // afterHolds adds to a fresh list, not to the one being walked.
    for (const std::function<void()>& then : std::exchange(holds.waiting, {}))
        then();
}

bool ImageEditorLentDocument::waitForReadingsHere(const BitmapKeys& keys,
                                                  const std::shared_ptr<ReadingsWaitedFor>& waiter)
{
    const std::lock_guard lock(mutex_);
    // A reading of a copy nobody has reclaimed does not count, nor does one of a copy without
    // these bitmaps. The waiter is added under the lock that endReading takes, so the last reading
    // cannot slip past it.
    if (readers_ == 0 || !reclaimed_.load(std::memory_order_acquire) || !document_
        || !lentLayersHoldAny(*document_, keys))
        return false;
    if (waiter) {
        waiter->left.fetch_add(1, std::memory_order_relaxed);
        waitingForReadings_.push_back(waiter);
    }
    return true;
}

bool ImageEditorLentDocument::isReadAfterGivingUp(const BitmapKeys& bitmaps)
{
    if (bitmaps.empty())
        return false;
    // With no waiter given, the copies are only asked and nothing is registered.
    return std::ranges::any_of(alive(), [&bitmaps](const std::shared_ptr<ImageEditorLentDocument>& each) {
        return each->waitForReadingsHere(bitmaps, nullptr);
    });
}

void ImageEditorLentDocument::afterGivenUpReadingsOf(const BitmapKeys& bitmaps, QObject* context,
                                                     std::function<void()> then)
{
    auto waiter = std::make_shared<ReadingsWaitedFor>();
    waiter->context = context;
    waiter->then = std::move(then);
    if (!bitmaps.empty()) {
        for (const std::shared_ptr<ImageEditorLentDocument>& each : alive())
            (void)each->waitForReadingsHere(bitmaps, waiter);
    }
    // The one counted for this call, so that none sends it before every
    // copy holding a bitmap was asked.
    waiter->oneEnded();
}

std::int64_t ImageEditorLentDocument::writerWaits()
{
    return LentDocuments::shared().writerWaits.load(std::memory_order_relaxed);
}

// Counted rather than flagged, so that nested ones work: the waits return when the outermost ends.
ImageEditorLentDocument::UnwaitedWrites::UnwaitedWrites() { ++Holds::shared().unwaitedWrites; }

ImageEditorLentDocument::UnwaitedWrites::~UnwaitedWrites() { --Holds::shared().unwaitedWrites; }

bool ImageEditorLentDocument::isHeld() { return Holds::shared().count > 0; }

void ImageEditorLentDocument::afterHolds(std::function<void()> then)
{
    if (isHeld())
        Holds::shared().waiting.push_back(std::move(then));
    else
        then();
}

} // namespace nilt
