#include "editor/project/ImageEditorProjectBaselineBitmaps.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/PlatformImage.h"

#include <QCryptographicHash>
#include <QThreadPool>

#include <cstring>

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

QByteArray baselineBandHash(const QImage& bitmap, int band)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    const qsizetype rowBytes = qsizetype(bitmap.width()) * 4;
    const int end = std::min(bitmap.height(), (band + 1) * baselineDigestBandRows);
    for (int y = band * baselineDigestBandRows; y < end; ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(bitmap.constScanLine(y)), rowBytes));
    return hash.result();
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

} // namespace

// The digests of a baseline's large bitmaps, band by band, each with whether
// every pixel of the band is valid premultiplied; a bitmap is shared until
// its digest is taken, by a worker or the first check to ask.
class ImageEditorProjectBaselineDigests {
public:
    struct Band {
        QByteArray hash;
        bool valid = true;
    };

    explicit ImageEditorProjectBaselineDigests(std::vector<QImage> bitmaps)
        : count_(bitmaps.size()),
          entries_(std::make_unique<Entry[]>(bitmaps.size()))
    {
        for (std::size_t number = 0; number < count_; ++number)
            entries_[number].bitmap = std::move(bitmaps[number]);
    }

    [[nodiscard]] std::size_t count() const { return count_; }

    [[nodiscard]] const std::vector<Band>& bands(std::size_t number) const
    {
        Entry& entry = entries_[number];
        std::call_once(entry.once, [&entry] {
            const int count = baselineBandCount(entry.bitmap);
            entry.bands.reserve(std::size_t(count));
            for (int band = 0; band < count; ++band)
                entry.bands.push_back(
                    {baselineBandHash(entry.bitmap, band), baselineBandIsValidPremultiplied(entry.bitmap, band)});
            entry.bitmap = QImage();
        });
        return entry.bands;
    }

private:
    struct Entry {
        std::once_flag once;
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
        return present(layer.niltFigmaImageFillSourceImage);
    }
    return nullptr;
}

const ImageEditorProjectBaselineBitmap* ImageEditorProjectBaselineBitmaps::find(std::size_t layerIndex,
                                                                                ImageEditorProjectBitmapSlot slot) const
{
    if (layerIndex >= layers.size())
        return nullptr;
    const auto& entry = layers[layerIndex][std::size_t(slot)];
    return entry ? &*entry : nullptr;
}

bool ImageEditorProjectBaselineBitmaps::lacks(std::size_t layerIndex, ImageEditorProjectBitmapSlot slot) const
{
    return layerIndex < layers.size() && !layers[layerIndex][std::size_t(slot)];
}

std::optional<QByteArray> ImageEditorProjectBaselineBitmaps::pendingPayloadOf(const QImage& bitmap) const
{
    if (bitmap.isNull())
        return std::nullopt;
    for (const LayerBitmaps& layer : layers) {
        for (const std::optional<ImageEditorProjectBaselineBitmap>& saved : layer) {
            if (saved && saved->payload && isPendingPayload(*saved->payload) && saved->key == bitmap.cacheKey()
                && saved->size == bitmap.size() && saved->format == bitmap.format())
                return saved->payload;
        }
    }
    return std::nullopt;
}

ImageEditorProjectBaselineBitmapRecorder::ImageEditorProjectBaselineBitmapRecorder(
    ImageEditorProjectEncodedImageCache& cache)
    : cache_(cache)
{}

ImageEditorProjectBaselineBitmapRecorder::ImageEditorProjectBaselineBitmapRecorder(
    ImageEditorProjectEncodedImageCache& cache, const ImageEditorDocument& deferredDocument)
    : cache_(cache)
{
    for (const ImageEditorLayer& layer : deferredDocument.layers) {
        for (const ImageEditorProjectBitmapSlot slot : allSlots) {
            if (const PlatformImage* image = layerBitmap(layer, slot); image && image->hasBitmap())
                deferrable_.insert(image->bitmap.cacheKey());
        }
    }
}

ImageEditorProjectImageEncoder ImageEditorProjectBaselineBitmapRecorder::encoder()
{
    return [this](const PlatformImage& image) -> std::optional<QByteArray> {
        if (image.hasBitmap() && deferrable_.contains(image.bitmap.cacheKey())) {
            // Decided under the lock, so that a background encode finishing
            // meanwhile cannot give one bitmap two payloads in one record.
            const std::lock_guard lock(mutex_);
            const qint64 key = image.bitmap.cacheKey();
            if (const auto found = payloads_.find(key); found != payloads_.end())
                return found->second;
            QByteArray bytes;
            if (std::optional<QByteArray> cached = cache_.cached(image)) {
                bytes = std::move(*cached);
            } else {
                bytes = pendingPayload(image.bitmap);
                cache_.warm(image.bitmap);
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

ImageEditorProjectBaselineBitmaps
ImageEditorProjectBaselineBitmapRecorder::bitmaps(const ImageEditorDocument& document) const
{
    const std::lock_guard lock(mutex_);
    ImageEditorProjectBaselineBitmaps result;
    result.encoderID = cache_.id();
    result.layers.reserve(document.layers.size());
    std::vector<QImage> digested;
    std::unordered_map<qint64, std::size_t> digestNumbers; // by QImage::cacheKey
    std::vector<ImageEditorProjectBaselineBitmap*> digestedEntries;
    for (const ImageEditorLayer& layer : document.layers) {
        ImageEditorProjectBaselineBitmaps::LayerBitmaps& saved = result.layers.emplace_back();
        for (const ImageEditorProjectBitmapSlot slot : allSlots) {
            const PlatformImage* image = layerBitmap(layer, slot);
            if (!image)
                continue;
            ImageEditorProjectBaselineBitmap& entry = saved[std::size_t(slot)].emplace();
            const QImage& bitmap = image->bitmap;
            entry.key = bitmap.cacheKey();
            entry.size = bitmap.size();
            entry.format = bitmap.format();
            if (bitmap.format() == workingFormat && bitmap.sizeInBytes() >= baselineDigestedBitmapBytes) {
                const auto [number, added] = digestNumbers.try_emplace(bitmap.cacheKey(), digested.size());
                if (added)
                    digested.push_back(bitmap);
                entry.digestNumber = number->second;
                digestedEntries.push_back(&entry);
            } else {
                entry.bitmap = bitmap;
            }
            // Keyed by the pixels, so a layer that shares another's bitmap
            // gets its bytes too: they are what encoding it would give.
            if (const auto found = payloads_.find(bitmap.cacheKey()); image->hasBitmap() && found != payloads_.end())
                entry.payload = found->second;
        }
    }
    if (digested.empty())
        return result;
    auto digests = std::make_shared<const ImageEditorProjectBaselineDigests>(std::move(digested));
    for (ImageEditorProjectBaselineBitmap* entry : digestedEntries)
        entry->digests = digests;
    for (std::size_t number = 0; number < digests->count(); ++number)
        ImageEditorWorkerPools::baselineDigests().start([digests, number] { (void)digests->bands(number); });
    return result;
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
                                                               const ImageEditorProjectBaselineBitmap& saved)
{
    if (!saved.digests)
        return comparePayloadsOfBitmaps(bitmap, saved.bitmap);
    if (bitmap.isNull())
        return ImageEditorProjectPayloadComparison::unknown;
    if (bitmap.size() != saved.size)
        return ImageEditorProjectPayloadComparison::different;
    if (bitmap.cacheKey() == saved.key && bitmap.format() == saved.format)
        return ImageEditorProjectPayloadComparison::same;
    if (bitmap.format() != workingFormat)
        return ImageEditorProjectPayloadComparison::unknown;
    // As pixel by pixel, band by band: a band that differs proves the
    // payloads apart only when all its pixels are valid in both.
    const std::vector<ImageEditorProjectBaselineDigests::Band>& bands = saved.digests->bands(saved.digestNumber);
    bool differsOnlyInInvalidBands = false;
    for (int band = 0; band < int(bands.size()); ++band) {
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
