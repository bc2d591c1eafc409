#include "editor/project/ImageEditorProjectBaselineBitmaps.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/PlatformImage.h"
#include "platform/WorkerPriority.h"

#include <QHashFunctions>
#include <QRandomGenerator>
#include <QThreadPool>

#include <cstring>
#include <deque>
#include <new>

namespace nilt {
namespace {

constexpr std::array<ImageEditorProjectBitmapSlot, imageEditorProjectBitmapSlotCount> allSlots{
    ImageEditorProjectBitmapSlot::image,
    ImageEditorProjectBitmapSlot::mask,
    ImageEditorProjectBitmapSlot::postFilterCutoutMask,
    ImageEditorProjectBitmapSlot::figmaImageFillSource,
};

// Each component at most the alpha: the pixels premultiplying can produce,
// on which the straight conversion of the PNG writer is one to one.
bool isValidPremultiplied(const uchar* pixel)
{
    return pixel[0] <= pixel[3] && pixel[1] <= pixel[3] && pixel[2] <= pixel[3];
}

// Below this a bitmap stays shared with the baseline: a write copies it for
// less than digesting it costs.
constexpr qsizetype baselineDigestedBitmapBytes = qsizetype(1) << 20;
constexpr int baselineDigestBandRows = 64;

int baselineBandCount(const QImage& bitmap)
{
    return (bitmap.height() + baselineDigestBandRows - 1) / baselineDigestBandRows;
}

// Two seeded 64-bit hashes of a band's rows. The digests never leave the
// process and its seeds are its own, so no file can be made to collide;
// Qt's hash runs at memory speed where a cryptographic one took a tenth of
// a second a 4096 × 4096 layer, and taking digests that long kept the
// baseline sharing the bitmaps they were taken of.
using BaselineBandHash = std::array<std::size_t, 2>;

const BaselineBandHash& baselineHashSeeds()
{
    static const BaselineBandHash seeds{std::size_t(QRandomGenerator::system()->generate64() | 1),
                                        std::size_t(QRandomGenerator::system()->generate64() | 1)};
    return seeds;
}

BaselineBandHash baselineBandHash(const QImage& bitmap, int band)
{
    BaselineBandHash hash = baselineHashSeeds();
    const qsizetype rowBytes = qsizetype(bitmap.width()) * 4;
    const int first = band * baselineDigestBandRows;
    const int end = std::min(bitmap.height(), first + baselineDigestBandRows);
    // Rows without padding between them are one run.
    const bool contiguous = bitmap.bytesPerLine() == rowBytes;
    const qsizetype runBytes = contiguous ? rowBytes * (end - first) : rowBytes;
    for (int y = first; y < end; y += contiguous ? end - first : 1) {
        for (std::size_t& part : hash)
            part = qHashBits(bitmap.constScanLine(y), std::size_t(runBytes), part);
    }
    return hash;
}

bool baselineBandIsValidPremultiplied(const QImage& bitmap, int band)
{
    const int end = std::min(bitmap.height(), (band + 1) * baselineDigestBandRows);
    const std::size_t rowBytes = std::size_t(bitmap.width()) * 4;
    for (int y = band * baselineDigestBandRows; y < end; ++y) {
        const uchar* row = bitmap.constScanLine(y);
        bool valid = true;
        for (std::size_t offset = 0; offset < rowBytes; offset += 4)
            valid &= isValidPremultiplied(row + offset);
        if (!valid)
            return false;
    }
    return true;
}

const QByteArray& pendingPayloadPrefix()
{
    static const QByteArray prefix = QByteArrayLiteral("nilt: payload pending encoding, bitmap ");
    return prefix;
}

bool isBaselineDigested(const QImage& bitmap)
{
    return bitmap.format() == workingFormat && bitmap.sizeInBytes() >= baselineDigestedBitmapBytes;
}

} // namespace

// One band of a large bitmap's digest, with whether every pixel of the band
// is valid premultiplied.
struct ImageEditorProjectBaselineDigestBand {
    std::array<std::size_t, 2> hash{};
    bool valid = true;
};

namespace {

std::vector<ImageEditorProjectBaselineDigestBand> baselineBandsOf(const QImage& bitmap)
{
    std::vector<ImageEditorProjectBaselineDigestBand> bands;
    const int count = baselineBandCount(bitmap);
    bands.reserve(std::size_t(count));
    for (int band = 0; band < count; ++band)
        bands.push_back({baselineBandHash(bitmap, band), baselineBandIsValidPremultiplied(bitmap, band)});
    return bands;
}

// Digests taken of an opened document's bitmaps before it showed, by the
// pixels' identity, until the baseline recorded for it takes them. The
// oldest go first, so an open given up leaves only a few behind.
class BaselineDigestsAhead {
public:
    static BaselineDigestsAhead& shared()
    {
        static BaselineDigestsAhead ahead;
        return ahead;
    }

    void put(const QImage& bitmap, std::vector<ImageEditorProjectBaselineDigestBand> bands)
    {
        const std::lock_guard lock(mutex_);
        if (!byKey_.insert_or_assign(bitmap.cacheKey(), Taken{bitmap.size(), bitmap.format(), std::move(bands)}).second)
            return;
        order_.push_back(bitmap.cacheKey());
        while (order_.size() > keptAtMost) {
            byKey_.erase(order_.front());
            order_.pop_front();
        }
    }

    std::optional<std::vector<ImageEditorProjectBaselineDigestBand>> take(qint64 key, QSize size, QImage::Format format)
    {
        const std::lock_guard lock(mutex_);
        const auto found = byKey_.find(key);
        if (found == byKey_.end() || found->second.size != size || found->second.format != format)
            return std::nullopt;
        std::vector<ImageEditorProjectBaselineDigestBand> bands = std::move(found->second.bands);
        byKey_.erase(found);
        std::erase(order_, key);
        return bands;
    }

private:
    static constexpr std::size_t keptAtMost = 4096;
    struct Taken {
        QSize size;
        QImage::Format format;
        std::vector<ImageEditorProjectBaselineDigestBand> bands;
    };
    std::mutex mutex_;
    std::unordered_map<qint64, Taken> byKey_;
    std::deque<qint64> order_;
};

} // namespace

void digestBaselineBitmapsAhead(const ImageEditorDocument& document)
{
    std::unordered_set<qint64> digested;
    for (const ImageEditorLayer& layer : document.layers) {
        for (const ImageEditorProjectBitmapSlot slot : allSlots) {
            const PlatformImage* image = layerBitmap(layer, slot);
            if (image && isBaselineDigested(image->bitmap) && digested.insert(image->bitmap.cacheKey()).second)
                BaselineDigestsAhead::shared().put(image->bitmap, baselineBandsOf(image->bitmap));
        }
    }
}

// The digests of a baseline's large bitmaps, band by band; a bitmap is shared
// until its digest is taken, ahead by the open's worker, by the recording
// worker, the pool or the first check to ask. A bitmap written in place
// before its baseline was recorded has no digest: nothing is known of it.
class ImageEditorProjectBaselineDigests {
public:
    using Band = ImageEditorProjectBaselineDigestBand;
    // A bitmap to digest, or its digest taken already, or neither.
    struct Source {
        QImage bitmap;
        std::optional<std::vector<Band>> bands;
    };

    explicit ImageEditorProjectBaselineDigests(std::vector<Source> sources)
        : count_(sources.size()),
          entries_(std::make_unique<Entry[]>(sources.size()))
    {
        for (std::size_t number = 0; number < count_; ++number) {
            Entry& entry = entries_[number];
            entry.bitmap = std::move(sources[number].bitmap);
            entry.ready = sources[number].bands.has_value() || entry.bitmap.isNull();
            entry.known = !entry.bitmap.isNull() || sources[number].bands.has_value();
            if (sources[number].bands)
                entry.bands = std::move(*sources[number].bands);
        }
    }

    [[nodiscard]] std::size_t count() const { return count_; }
    [[nodiscard]] bool isKnown(std::size_t number) const { return entries_[number].known; }

    [[nodiscard]] const std::vector<Band>& bands(std::size_t number) const
    {
        Entry& entry = entries_[number];
        if (entry.ready)
            return entry.bands;
        std::call_once(entry.once, [&entry] {
            entry.bands = baselineBandsOf(entry.bitmap);
            entry.bitmap = QImage();
        });
        return entry.bands;
    }

private:
    struct Entry {
        std::once_flag once;
        // Set once before the digests are shared, so read without a lock.
        bool ready = false;
        bool known = true;
        QImage bitmap;
        std::vector<Band> bands;
    };
    std::size_t count_;
    std::unique_ptr<Entry[]> entries_;
};

QByteArray pendingPayload(const QImage& bitmap)
{
    return pendingPayloadPrefix() + QByteArray::number(bitmap.cacheKey());
}

bool isPendingPayload(const QByteArray& payload) { return payload.startsWith(pendingPayloadPrefix()); }

const PlatformImage* layerBitmap(const ImageEditorLayer& layer, ImageEditorProjectBitmapSlot slot)
{
    const auto present = [](const std::optional<PlatformImage>& image) { return image ? &*image : nullptr; };
    switch (slot) {
    case ImageEditorProjectBitmapSlot::image:
        return &layer.image;
    case ImageEditorProjectBitmapSlot::mask:
        return present(layer.mask);
    case ImageEditorProjectBitmapSlot::postFilterCutoutMask:
        return present(layer.postFilterCutoutMask);
    case ImageEditorProjectBitmapSlot::figmaImageFillSource:
        return present(layer.niltFigma->niltFigmaImageFillSourceImage);
    }
    return nullptr;
}

const ImageEditorProjectBaselineBitmap* ImageEditorProjectBaselineBitmaps::find(std::size_t layerIndex,
                                                                                ImageEditorProjectBitmapSlot slot) const
{
    return layerIndex < layers.size() ? layers[layerIndex].find(slot) : nullptr;
}

bool ImageEditorProjectBaselineBitmaps::lacks(std::size_t layerIndex, ImageEditorProjectBitmapSlot slot) const
{
    return layerIndex < layers.size() && !layers[layerIndex].find(slot);
}

const ImageEditorProjectBaselineBitmap*
ImageEditorProjectBaselineBitmaps::LayerBitmaps::find(ImageEditorProjectBitmapSlot slot) const
{
    for (const Entry& entry : entries_) {
        if (entry.slot == slot)
            return &entry.bitmap;
    }
    return nullptr;
}

ImageEditorProjectBaselineBitmap&
ImageEditorProjectBaselineBitmaps::LayerBitmaps::add(ImageEditorProjectBitmapSlot slot)
{
    return entries_.emplace_back(Entry{slot, {}}).bitmap;
}

std::optional<QByteArray> ImageEditorProjectBaselineBitmaps::pendingPayloadOf(const QImage& bitmap) const
{
    if (bitmap.isNull())
        return std::nullopt;
    for (const LayerBitmaps& layer : layers) {
        for (const LayerBitmaps::Entry& entry : layer) {
            const ImageEditorProjectBaselineBitmap& saved = entry.bitmap;
            if (saved.payload && isPendingPayload(*saved.payload) && saved.key == bitmap.cacheKey()
                && saved.size == bitmap.size() && saved.format == bitmap.format())
                return saved.payload;
        }
    }
    return std::nullopt;
}

void ImageEditorProjectBaselineBitmaps::takeDigests() const
{
    for (const LayerBitmaps& layer : layers) {
        for (const LayerBitmaps::Entry& entry : layer) {
            const ImageEditorProjectBaselineBitmap& saved = entry.bitmap;
            if (saved.digests && saved.digests->isKnown(saved.digestNumber))
                (void)saved.digests->bands(saved.digestNumber);
        }
    }
}

ImageEditorProjectBaselineBitmapRecorder::ImageEditorProjectBaselineBitmapRecorder(
    ImageEditorProjectEncodedImageCache& cache)
    : cache_(cache)
{}

ImageEditorProjectBaselineBitmapRecorder::ImageEditorProjectBaselineBitmapRecorder(
    ImageEditorProjectEncodedImageCache& cache, const ImageEditorDocument& deferredDocument,
    const ImageEditorProjectLentBitmaps* lent)
    : cache_(cache),
      lent_(lent)
{
    for (const ImageEditorLayer& layer : deferredDocument.layers) {
        for (const ImageEditorProjectBitmapSlot slot : allSlots) {
            if (const PlatformImage* image = layerBitmap(layer, slot); image && image->hasBitmap())
                deferrable_.insert(keyOf(*image));
        }
    }
}

qint64 ImageEditorProjectBaselineBitmapRecorder::keyOf(const PlatformImage& image) const
{
    const ImageEditorProjectLentBitmaps::Lent* lent = lent_ ? lent_->find(image) : nullptr;
    return lent ? lent->key : image.bitmap.cacheKey();
}

QImage ImageEditorProjectBaselineBitmapRecorder::bitmapOf(const PlatformImage& image,
                                                          std::optional<ImageEditorLentBitmaps::Reading>& reading) const
{
    const ImageEditorProjectLentBitmaps::Lent* lent = lent_ ? lent_->find(image) : nullptr;
    if (!lent)
        return image.bitmap;
    std::optional<ImageEditorLentBitmaps::Reading> read = lent_->loans()->read(lent->number);
    if (!read)
        return QImage();
    reading.emplace(std::move(*read));
    return reading->bitmap();
}

ImageEditorProjectImageEncoder ImageEditorProjectBaselineBitmapRecorder::encoder()
{
    return [this](const PlatformImage& image) -> std::optional<QByteArray> {
        if (image.hasBitmap() && deferrable_.contains(keyOf(image))) {
            // Decided under the lock, so that a background encode finishing
            // meanwhile cannot give one bitmap two payloads in one record.
            const std::lock_guard lock(mutex_);
            const qint64 key = keyOf(image);
            if (const auto found = payloads_.find(key); found != payloads_.end())
                return found->second;
            // A lent bitmap taken back for a write since is known by its
            // identity alone, and no longer worth encoding.
            std::optional<ImageEditorLentBitmaps::Reading> reading;
            const QImage bitmap = bitmapOf(image, reading);
            QByteArray bytes;
            if (std::optional<QByteArray> cached = cache_.cached(PlatformImage(image.size, bitmap))) {
                bytes = std::move(*cached);
            } else {
                bytes = pendingPayloadPrefix() + QByteArray::number(key);
                cache_.warm(bitmap);
            }
            payloads_.emplace(key, bytes);
            return bytes;
        }
        std::optional<QByteArray> bytes = cache_.encoded(image);
        if (bytes) {
            const std::lock_guard lock(mutex_);
            payloads_.insert_or_assign(image.bitmap.cacheKey(), *bytes);
        }
        return bytes;
    };
}

ImageEditorProjectBaselineBitmaps ImageEditorProjectBaselineBitmapRecorder::bitmaps(const ImageEditorDocument& document,
                                                                                    DigestsTaken taken) const
{
    const std::lock_guard lock(mutex_);
    ImageEditorProjectBaselineBitmaps result;
    result.encoderID = cache_.id();
    result.layers.reserve(document.layers.size());
    std::vector<ImageEditorProjectBaselineDigests::Source> digested;
    std::unordered_map<qint64, std::size_t> digestNumbers; // by QImage::cacheKey
    std::vector<ImageEditorProjectBaselineBitmap*> digestedEntries;
    for (const ImageEditorLayer& layer : document.layers) {
        ImageEditorProjectBaselineBitmaps::LayerBitmaps& saved = result.layers.emplace_back();
        // Reserved first: the digested entries are kept by their address.
        saved.reserve(std::size_t(std::ranges::count_if(
            allSlots, [&layer](ImageEditorProjectBitmapSlot slot) { return layerBitmap(layer, slot) != nullptr; })));
        for (const ImageEditorProjectBitmapSlot slot : allSlots) {
            const PlatformImage* image = layerBitmap(layer, slot);
            if (!image)
                continue;
            ImageEditorProjectBaselineBitmap& entry = saved.add(slot);
            // A lent bitmap's stand-in has its size and format.
            std::optional<ImageEditorLentBitmaps::Reading> reading;
            const QImage bitmap = bitmapOf(*image, reading);
            entry.key = keyOf(*image);
            entry.size = image->bitmap.size();
            entry.format = image->bitmap.format();
            if (isBaselineDigested(image->bitmap)) {
                const auto [number, added] = digestNumbers.try_emplace(entry.key, digested.size());
                if (added) {
                    std::optional<std::vector<ImageEditorProjectBaselineDigestBand>> ahead =
                        BaselineDigestsAhead::shared().take(entry.key, entry.size, entry.format);
                    digested.push_back({ahead ? QImage() : bitmap, std::move(ahead)});
                }
                entry.digestNumber = number->second;
                digestedEntries.push_back(&entry);
            } else {
                entry.bitmap = bitmap;
            }
            // Keyed by the pixels, so a layer that shares another's bitmap
            // gets its bytes too: they are what encoding it would give.
            if (const auto found = payloads_.find(entry.key); image->hasBitmap() && found != payloads_.end())
                entry.payload = found->second;
        }
    }
    if (digested.empty())
        return result;
    auto digests = std::make_shared<const ImageEditorProjectBaselineDigests>(std::move(digested));
    for (ImageEditorProjectBaselineBitmap* entry : digestedEntries)
        entry->digests = digests;
    if (taken == DigestsTaken::here) {
        for (std::size_t number = 0; number < digests->count(); ++number)
            (void)digests->bands(number);
        return result;
    }
    // A baseline replaced before its turn came needs none of them.
    const std::weak_ptr<const ImageEditorProjectBaselineDigests> weak = digests;
    for (std::size_t number = 0; number < digests->count(); ++number) {
        ImageEditorWorkerPools::baselineDigests().start(WorkerPriority::lowering([weak, number] {
            // Taken ahead only: short of memory, a digest is taken when it
            // is asked for.
            try {
                if (const std::shared_ptr<const ImageEditorProjectBaselineDigests> alive = weak.lock())
                    (void)alive->bands(number);
            } catch (const std::bad_alloc&) {}
        }));
    }
    return result;
}

ImageEditorProjectLentBitmaps::ImageEditorProjectLentBitmaps(ImageEditorDocument& copy)
    : loans_(ImageEditorLentBitmaps::make())
{
    const auto lentSlot = [](const ImageEditorLayer& layer, std::size_t slot) {
        const PlatformImage* image = layerBitmap(layer, ImageEditorProjectBitmapSlot(slot));
        return image && image->bitmap.sizeInBytes() >= baselineDigestedBitmapBytes ? image : nullptr;
    };
    for (std::size_t index = 0; index < copy.layers.size(); ++index) {
        std::size_t slot = 0;
        while (slot < imageEditorProjectBitmapSlotCount && !lentSlot(copy.layers[index], slot))
            ++slot;
        if (slot == imageEditorProjectBitmapSlotCount)
            continue;
        // A record of the copy's own, so that the document's is not shared.
        ImageEditorLayer& own = copy.layers.edit(index);
        for (; slot < imageEditorProjectBitmapSlotCount; ++slot) {
            auto* image = const_cast<PlatformImage*>(lentSlot(own, slot));
            if (!image)
                continue;
            const QImage& bitmap = image->bitmap;
            QImage standIn(bitmap.constBits(), bitmap.width(), bitmap.height(), bitmap.bytesPerLine(), bitmap.format());
            const qint64 key = bitmap.cacheKey();
            byImage_.emplace(image, Lent{loans_->lend(std::exchange(image->bitmap, std::move(standIn))), key});
        }
    }
}

const ImageEditorProjectLentBitmaps::Lent* ImageEditorProjectLentBitmaps::find(const PlatformImage& standIn) const
{
    const auto found = byImage_.find(&standIn);
    return found == byImage_.end() ? nullptr : &found->second;
}

ImageEditorProjectPayloadComparison comparePayloadsOfBitmaps(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull())
        return ImageEditorProjectPayloadComparison::unknown;
    // The header holds the size, so any two sizes decode apart.
    if (a.size() != b.size())
        return ImageEditorProjectPayloadComparison::different;
    if (a.cacheKey() == b.cacheKey() && a.format() == b.format())
        return ImageEditorProjectPayloadComparison::same;
    if (a.format() != workingFormat || b.format() != workingFormat)
        return ImageEditorProjectPayloadComparison::unknown;

    // The writer stores straight alpha, and for valid premultiplied pixels
    // the conversion is one to one (it rounds so that premultiplying again
    // gives the same bytes). So one differing pixel that is valid in both
    // bitmaps proves the payloads differ; a difference only in pixels that
    // are not valid premultiplied (several of which can convert alike)
    // proves nothing.
    const std::size_t rowBytes = std::size_t(a.width()) * 4;
    bool differsOnlyInInvalidPixels = false;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* rowA = a.constScanLine(y);
        const uchar* rowB = b.constScanLine(y);
        if (std::memcmp(rowA, rowB, rowBytes) == 0)
            continue;
        for (std::size_t offset = 0; offset < rowBytes; offset += 4) {
            if (std::memcmp(rowA + offset, rowB + offset, 4) == 0)
                continue;
            if (isValidPremultiplied(rowA + offset) && isValidPremultiplied(rowB + offset))
                return ImageEditorProjectPayloadComparison::different;
            differsOnlyInInvalidPixels = true;
        }
    }
    return differsOnlyInInvalidPixels ? ImageEditorProjectPayloadComparison::unknown
                                      : ImageEditorProjectPayloadComparison::same;
}

ImageEditorProjectPayloadComparison comparePayloadWithBaseline(const QImage& bitmap,
                                                               const ImageEditorProjectBaselineBitmap& saved,
                                                               const std::function<bool()>& stops)
{
    if (!saved.digests)
        return comparePayloadsOfBitmaps(bitmap, saved.bitmap);
    if (bitmap.isNull())
        return ImageEditorProjectPayloadComparison::unknown;
    if (bitmap.size() != saved.size)
        return ImageEditorProjectPayloadComparison::different;
    if (bitmap.cacheKey() == saved.key && bitmap.format() == saved.format)
        return ImageEditorProjectPayloadComparison::same;
    if (bitmap.format() != workingFormat || !saved.digests->isKnown(saved.digestNumber))
        return ImageEditorProjectPayloadComparison::unknown;
    // As pixel by pixel, band by band: a band that differs proves the
    // payloads apart only when all its pixels are valid in both.
    const std::vector<ImageEditorProjectBaselineDigests::Band>& bands = saved.digests->bands(saved.digestNumber);
    bool differsOnlyInInvalidBands = false;
    for (int band = 0; band < int(bands.size()); ++band) {
        if (stops && stops())
            return ImageEditorProjectPayloadComparison::unknown;
        if (baselineBandHash(bitmap, band) == bands[std::size_t(band)].hash)
            continue;
        if (bands[std::size_t(band)].valid && baselineBandIsValidPremultiplied(bitmap, band))
            return ImageEditorProjectPayloadComparison::different;
        differsOnlyInInvalidBands = true;
    }
    return differsOnlyInInvalidBands ? ImageEditorProjectPayloadComparison::unknown
                                     : ImageEditorProjectPayloadComparison::same;
}

} // namespace nilt
