#include "render/ImageEditorCompositeSource.h"

#include "document/ImageEditorDocument.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <algorithm>

namespace nilt {
namespace {

// The layer's bitmaps the compositor reads, by cache key (0 for none).
std::array<qint64, 4> compositedBitmapKeys(const ImageEditorLayer& layer)
{
    const auto key = [](const std::optional<PlatformImage>& image) { return image ? image->bitmap.cacheKey() : 0; };
    return {layer.image.bitmap.cacheKey(), key(layer.mask), key(layer.postFilterCutoutMask),
            key(layer.niltFigmaImageFillSourceImage)};
}

// Whether `after` composites as `before` did, bitmaps aside: equal in every
// other field the compositor reads. The name, the locks, the label, the
// links and a group's disclosure are the panel's alone.
bool compositesAlikeButBitmaps(const ImageEditorLayer& before, const ImageEditorLayer& after)
{
    ImageEditorLayer asBefore = after;
    asBefore.name = before.name;
    asBefore.isLocked = before.isLocked;
    asBefore.locksPixels = before.locksPixels;
    asBefore.locksPosition = before.locksPosition;
    asBefore.locksTransparentPixels = before.locksTransparentPixels;
    asBefore.labelColor = before.labelColor;
    asBefore.linkedLayerIDs = before.linkedLayerIDs;
    asBefore.isGroupExpanded = before.isGroupExpanded;
    const auto bitmapOf = [](std::optional<PlatformImage>& image, const std::optional<PlatformImage>& from) {
        if (image && from)
            image->bitmap = from->bitmap;
    };
    asBefore.image.bitmap = before.image.bitmap;
    bitmapOf(asBefore.mask, before.mask);
    bitmapOf(asBefore.postFilterCutoutMask, before.postFilterCutoutMask);
    bitmapOf(asBefore.niltFigmaImageFillSourceImage, before.niltFigmaImageFillSourceImage);
    return asBefore == before;
}

} // namespace

ImageEditorCompositeSource::ImageEditorCompositeSource(const ImageEditorDocument& document, qint64 compositeKey)
    : compositeKey_(compositeKey),
      canvasSize_(document.canvasSize),
      globalLightAngle_(document.globalLightAngle)
{
    layers_.reserve(document.layers.size());
    for (const ImageEditorLayer& layer : document.layers)
        layers_.push_back({layer.id, compositedBitmapKeys(layer)});
}

std::optional<std::vector<QRect>> ImageEditorCompositeSource::changedRegions(const ImageEditorDocument& replaced,
                                                                             const ImageEditorDocument& document) const
{
    // Exact comparison: QSizeF's own operator== is fuzzy.
    if (canvasSize_.width() != document.canvasSize.width() || canvasSize_.height() != document.canvasSize.height()
        || globalLightAngle_ != document.globalLightAngle)
        return std::nullopt;
    const ImageEditorDocumentLayers& was = replaced.layers;
    const ImageEditorDocumentLayers& is = document.layers;
    const std::size_t before = layers_.size();
    const std::size_t after = is.size();
    if (was.size() != before)
        return std::nullopt;
    for (std::size_t i = 0; i < before; ++i) {
        if (was[i].id != layers_[i].id)
            return std::nullopt;
    }
    // The layers past the same ids at both ends are the ones inserted,
    // removed or moved: the others keep their order among themselves.
    std::size_t first = 0;
    while (first < std::min(before, after) && layers_[first].id == is[first].id)
        ++first;
    std::size_t last = 0;
    while (last < std::min(before, after) - first && layers_[before - 1 - last].id == is[after - 1 - last].id)
        ++last;
    std::vector<const ImageEditorLayer*> changed;
    // Whether the replaced layers that changed composite pixel by pixel:
    // every other one composites as its counterpart in `document` does.
    bool replacedPixelByPixel = true;
    const auto changedFrom = [&](const ImageEditorLayer& layer) {
        changed.push_back(&layer);
        replacedPixelByPixel = replacedPixelByPixel && (!layer.isVisible || isPlainPixelLayer(layer));
    };
    const auto compare = [&](std::size_t i, std::size_t j) {
        const bool samePixels = compositedBitmapKeys(is[j]) == layers_[i].bitmapKeys;
        if (samePixels && (was.record(i) == is.record(j) || compositesAlikeButBitmaps(was[i], is[j])))
            return;
        changedFrom(was[i]);
        changed.push_back(&is[j]);
    };
    for (std::size_t i = 0; i < first; ++i)
        compare(i, i);
    for (std::size_t k = 0; k < last; ++k)
        compare(before - 1 - k, after - 1 - k);
    for (std::size_t i = first; i < before - last; ++i)
        changedFrom(was[i]);
    for (std::size_t j = first; j < after - last; ++j)
        changed.push_back(&is[j]);
    std::vector<QRect> regions;
    if (changed.empty())
        return regions;
    // Then a layer changes the canvas where it lies and nowhere else (a
    // bitmap the live document lent to a write counts as not).
    if (!replacedPixelByPixel || !compositesPixelByPixel(document, std::nullopt))
        return std::nullopt;
    const QRect canvas(QPoint(0, 0), canvasSize_.toSize());
    for (const ImageEditorLayer* layer : changed) {
        if (!layer->isVisible)
            continue;
        if (const QRect region = layer->frame.toAlignedRect().intersected(canvas); !region.isEmpty())
            regions.push_back(region);
    }
    // Many small regions cost more made one by one than their bounds at once.
    constexpr std::size_t regionLimit = 32;
    if (regions.size() > regionLimit) {
        QRect bounds;
        for (const QRect& region : regions)
            bounds |= region;
        regions = {bounds};
    }
    return regions;
}

} // namespace nilt
