#include "editor/project/ImageEditorProjectBaselineBitmaps.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "platform/PlatformImage.h"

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

const QByteArray& pendingPayloadPrefix()
{
    static const QByteArray prefix = QByteArrayLiteral("nilt: payload pending encoding, bitmap ");
    return prefix;
}

} // namespace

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
            if (saved && saved->payload && isPendingPayload(*saved->payload)
                && saved->bitmap.cacheKey() == bitmap.cacheKey() && saved->bitmap.size() == bitmap.size()
                && saved->bitmap.format() == bitmap.format())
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
    for (const ImageEditorLayer& layer : document.layers) {
        ImageEditorProjectBaselineBitmaps::LayerBitmaps& saved = result.layers.emplace_back();
        for (const ImageEditorProjectBitmapSlot slot : allSlots) {
            const PlatformImage* image = layerBitmap(layer, slot);
            if (!image)
                continue;
            ImageEditorProjectBaselineBitmap& entry = saved[std::size_t(slot)].emplace();
            entry.bitmap = image->bitmap;
            // Keyed by the pixels, so a layer that shares another's bitmap
            // gets its bytes too: they are what encoding it would give.
            if (const auto found = payloads_.find(image->bitmap.cacheKey());
                image->hasBitmap() && found != payloads_.end())
                entry.payload = found->second;
        }
    }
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

} // namespace nilt
