#include "document/ImageEditorLentBitmaps.h"

#include <algorithm>

namespace nilt {
namespace {

// Every reader's loans still alive, for a writer to ask.
struct LentBitmapReaders {
    std::mutex mutex;
    std::vector<std::weak_ptr<ImageEditorLentBitmaps>> readers;

    static LentBitmapReaders& shared()
    {
        static LentBitmapReaders all;
        return all;
    }
};

} // namespace

std::shared_ptr<ImageEditorLentBitmaps> ImageEditorLentBitmaps::make()
{
    std::shared_ptr<ImageEditorLentBitmaps> made(new ImageEditorLentBitmaps());
    LentBitmapReaders& all = LentBitmapReaders::shared();
    const std::lock_guard lock(all.mutex);
    std::erase_if(all.readers, [](const std::weak_ptr<ImageEditorLentBitmaps>& reader) { return reader.expired(); });
    all.readers.push_back(made);
    return made;
}

ImageEditorLentBitmaps::~ImageEditorLentBitmaps() = default;

std::size_t ImageEditorLentBitmaps::lend(QImage bitmap)
{
    const std::lock_guard lock(mutex_);
    const qint64 key = bitmap.cacheKey();
    loans_.push_back({std::move(bitmap), key, 0, 0});
    return loans_.size() - 1;
}

ImageEditorLentBitmaps::Reading::Reading(ImageEditorLentBitmaps* loans, std::size_t number, QImage bitmap,
                                         Giving giving)
    : loans_(loans),
      number_(number),
      bitmap_(std::move(bitmap)),
      giving_(giving)
{}

ImageEditorLentBitmaps::Reading::Reading(Reading&& other) noexcept
    : loans_(std::exchange(other.loans_, nullptr)),
      number_(other.number_),
      bitmap_(std::move(other.bitmap_)),
      giving_(other.giving_)
{}

ImageEditorLentBitmaps::Reading::~Reading()
{
    if (!loans_)
        return;
    // The reader's own share goes before the loan is free to be taken back.
    bitmap_ = QImage();
    {
        const std::lock_guard lock(loans_->mutex_);
        Loan& loan = loans_->loans_[number_];
        --loan.readers;
        if (giving_ == Giving::whenAsked)
            --loan.readersGivingWhenAsked;
    }
    loans_->readingEnded_.notify_all();
}

std::optional<ImageEditorLentBitmaps::Reading> ImageEditorLentBitmaps::read(std::size_t number, Giving giving)
{
    const std::lock_guard lock(mutex_);
    Loan& loan = loans_.at(number);
    if (loan.bitmap.isNull() || wanted_.load(std::memory_order_relaxed))
        return std::nullopt;
    ++loan.readers;
    if (giving == Giving::whenAsked)
        ++loan.readersGivingWhenAsked;
    return Reading(this, number, loan.bitmap, giving);
}

bool ImageEditorLentBitmaps::letGoIfLentAlone(std::size_t number)
{
    const std::lock_guard lock(mutex_);
    Loan& loan = loans_.at(number);
    if (loan.bitmap.isDetached())
        loan.bitmap = QImage();
    return loan.bitmap.isNull();
}

void ImageEditorLentBitmaps::reclaimHere(qint64 key)
{
    std::unique_lock lock(mutex_);
    for (std::size_t number = 0; number < loans_.size(); ++number) {
        Loan& loan = loans_[number];
        if (loan.key != key || loan.bitmap.isNull())
            continue;
        // A bitmap being read by one that gives it only when done stays
        // lent: the write copies it, as any write of a shared bitmap does.
        if (loan.readers > loan.readersGivingWhenAsked)
            continue;
        // Stale before it is asked to stop: a reader that stops on being
        // asked must not take what it made of the state for an answer.
        reclaimed_.store(true, std::memory_order_release);
        if (loan.readers > 0) {
            wanted_.store(true, std::memory_order_release);
            readingEnded_.wait(lock, [&] { return loans_[number].readers == 0; });
        }
        loans_[number].bitmap = QImage();
    }
}

void ImageEditorLentBitmaps::reclaim(const QImage& bitmap)
{
    if (bitmap.isNull())
        return;
    std::vector<std::shared_ptr<ImageEditorLentBitmaps>> readers;
    {
        LentBitmapReaders& all = LentBitmapReaders::shared();
        const std::lock_guard lock(all.mutex);
        for (const std::weak_ptr<ImageEditorLentBitmaps>& reader : all.readers) {
            if (std::shared_ptr<ImageEditorLentBitmaps> alive = reader.lock())
                readers.push_back(std::move(alive));
        }
    }
    for (const std::shared_ptr<ImageEditorLentBitmaps>& reader : readers)
        reader->reclaimHere(bitmap.cacheKey());
}

} // namespace nilt
