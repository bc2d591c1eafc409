#include "editor/layers/ImageEditorTransformContentFrameCache.h"

#include "editor/ImageEditorKeptPerViewModel.h"
#include "editor/ImageEditorViewModel.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"

#include <atomic>

namespace nilt {
namespace {

QString cacheName() { return QStringLiteral("nilt.transformContentFrames"); }

// Up to this many entries are looked at on every write.
constexpr std::size_t fewContentFrames = 64;

std::atomic<std::int64_t> contentFrameEntriesReadCount{0};
std::atomic<std::int64_t> contentFrameLookupCount{0};

} // namespace

ImageEditorTransformContentFrameCache::ImageEditorTransformContentFrameCache(ImageEditorViewModel& viewModel)
    : QObject(&viewModel)
{
    setObjectName(cacheName());
    subscription_ =
        viewModel.document.subscribe([this](const ImageEditorDocument& document) { retainOnly(document.layers); });
}

ImageEditorTransformContentFrameCache& ImageEditorTransformContentFrameCache::of(const ImageEditorViewModel& viewModel)
{
    // Asked once per layer of a transform's bounds: a search of the view
    // model's children by name at each cost more than the box it answers.
    ImageEditorTransformContentFrameCache*& kept = keptPerViewModel<ImageEditorTransformContentFrameCache*>(viewModel);
    if (!kept)
        kept = new ImageEditorTransformContentFrameCache(const_cast<ImageEditorViewModel&>(viewModel));
    return *kept;
}

ImageEditorTransformContentFrameCache::Key ImageEditorTransformContentFrameCache::Key::of(const ImageEditorLayer& layer)
{
    // A QImage's cache key changes with every write to its pixels and is
    // never reused by another image.
    return {layer.id, layer.image.bitmap.cacheKey(), layer.image.size.width(), layer.image.size.height()};
}

ImageEditorTransformContentFrameCache::Measured
ImageEditorTransformContentFrameCache::measured(const ImageEditorLayer& layer)
{
    contentFrameLookupCount.fetch_add(1, std::memory_order_relaxed);
    const Key key = Key::of(layer);
    if (const auto known = entries_.constFind(key); known != entries_.cend())
        return *known;
    const std::optional<QRect> pixels = visiblePixelBounds(layer.image.bitmap);
    const Measured made{visiblePixelBounds(layer.image, pixels), pixels};
    entries_.insert(key, made);
    return made;
}

std::optional<QRectF> ImageEditorTransformContentFrameCache::visibleImageRect(const ImageEditorLayer& layer)
{
    return measured(layer).visible;
}

std::optional<QRect> ImageEditorTransformContentFrameCache::visiblePixelRect(const ImageEditorLayer& layer)
{
    contentFrameLookupCount.fetch_add(1, std::memory_order_relaxed);
    const Key key = Key::of(layer);
    const auto known = entries_.find(key);
    if (known != entries_.end() && known->pixels)
        return *known->pixels;
    const std::optional<QRect> pixels = visiblePixelBounds(layer.image.bitmap);
    if (known != entries_.end())
        known->pixels = pixels;
    else
        entries_.insert(key, Measured{visiblePixelBounds(layer.image, pixels), pixels});
    return pixels;
}

const std::optional<QRectF>*
ImageEditorTransformContentFrameCache::keptCanvasFrame(const ImageEditorDocumentLayers& layers, std::size_t index) const
{
    if (index >= byIndex_.size())
        return nullptr;
    const KeptCanvasFrame& kept = byIndex_[index];
    // Serials start at one: zero is a slot never kept.
    return kept.serial != 0 && kept.serial == layers.record(index)->serial ? &kept.frame : nullptr;
}

void ImageEditorTransformContentFrameCache::keepCanvasFrame(const ImageEditorDocumentLayers& layers, std::size_t index,
                                                            std::optional<QRectF> frame,
                                                            std::optional<std::optional<QRect>> pixels)
{
    if (byIndex_.size() < layers.size())
        byIndex_.resize(layers.size());
    const ImageEditorDocumentLayers::Record& record = layers.record(index);
    record->freeze();
    byIndex_[index] = {record->serial, frame, pixels};
}

std::optional<QRect> ImageEditorTransformContentFrameCache::visiblePixelRectAt(const ImageEditorDocumentLayers& layers,
                                                                               std::size_t index)
{
    KeptCanvasFrame* kept = keptCanvasFrame(layers, index) ? &byIndex_[index] : nullptr;
    if (kept && kept->pixels)
        return *kept->pixels;
    const std::optional<QRect> pixels = visiblePixelRect(layers[index]);
    if (kept)
        kept->pixels = pixels;
    return pixels;
}

void ImageEditorTransformContentFrameCache::remember(const ImageEditorLayer& layer, std::optional<QRectF> visible)
{
    // The pixels measured here of the same bitmap stay: they hold whoever
    // measured the box.
    entries_[Key::of(layer)].visible = visible;
}

void ImageEditorTransformContentFrameCache::rememberPixels(const ImageEditorLayer& layer,
                                                           const std::optional<QRect>& pixels)
{
    entries_.insert(Key::of(layer), Measured{visiblePixelBounds(layer.image, pixels), pixels});
}

bool ImageEditorTransformContentFrameCache::knows(const ImageEditorLayer& layer) const
{
    return entries_.contains(Key::of(layer));
}

void ImageEditorTransformContentFrameCache::retainOnly(const ImageEditorDocumentLayers& layers)
{
    if (entries_.empty())
        return;
    if (size() > fewContentFrames && size() < 2 * keptByLastRetain_)
        return;
    contentFrameEntriesReadCount += std::int64_t(entries_.size());
    // The entries are of the layers a transform has measured: only those
    // layers are looked at, each found through the stack's id table. An
    // entry of a layer whose id another layer lower in the stack also bears
    // goes, and is measured again if asked for.
    entries_.removeIf([&](const auto& entry) {
        const std::optional<std::size_t> index = layers.indexOf(entry.key().id);
        return !index || !(Key::of(layers[*index]) == entry.key());
    });
    keptByLastRetain_ = std::size_t(entries_.size());
}

std::int64_t ImageEditorTransformContentFrameCache::entriesReadByWrites()
{
    return contentFrameEntriesReadCount.load();
}

std::int64_t ImageEditorTransformContentFrameCache::tableLookups() { return contentFrameLookupCount.load(); }

} // namespace nilt
