#include "editor/layers/ImageEditorTransformContentFrameCache.h"

#include "editor/ImageEditorViewModel.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"

#include <atomic>

namespace nilt {
namespace {

QString cacheName() { return QStringLiteral("nilt.transformContentFrames"); }

// Up to this many entries are looked at on every write.
constexpr std::size_t fewContentFrames = 64;

std::atomic<std::int64_t> contentFrameEntriesReadCount{0};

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
    if (QObject* child = viewModel.findChild<QObject*>(cacheName(), Qt::FindDirectChildrenOnly))
        return *static_cast<ImageEditorTransformContentFrameCache*>(child);
    return *new ImageEditorTransformContentFrameCache(const_cast<ImageEditorViewModel&>(viewModel));
}

ImageEditorTransformContentFrameCache::Key ImageEditorTransformContentFrameCache::Key::of(const ImageEditorLayer& layer)
{
    // A QImage's cache key changes with every write to its pixels and is
    // never reused by another image.
    return {layer.id, layer.image.bitmap.cacheKey(), layer.image.size.width(), layer.image.size.height()};
}

std::size_t ImageEditorTransformContentFrameCache::KeyHash::operator()(const Key& key) const
{
    return qHash(key.id) ^ (std::size_t(key.bitmap) * 0x9E3779B97F4A7C15ULL);
}

std::optional<QRectF> ImageEditorTransformContentFrameCache::visibleImageRect(const ImageEditorLayer& layer)
{
    const Key key = Key::of(layer);
    if (const auto known = entries_.find(key); known != entries_.end())
        return known->second;
    std::optional<QRectF> visible = visiblePixelBounds(layer.image);
    entries_.emplace(key, visible);
    return visible;
}

void ImageEditorTransformContentFrameCache::remember(const ImageEditorLayer& layer, std::optional<QRectF> visible)
{
    entries_.insert_or_assign(Key::of(layer), visible);
}

void ImageEditorTransformContentFrameCache::retainOnly(const ImageEditorDocumentLayers& layers)
{
    if (entries_.empty())
        return;
    if (entries_.size() > fewContentFrames && entries_.size() < 2 * keptByLastRetain_)
        return;
    contentFrameEntriesReadCount += std::int64_t(entries_.size());
    // The entries are of the few layers a transform has measured: only those
    // layers are looked up, each by its id in the list's table. An entry of
    // a second layer of the same id (a crafted file's) may go: it is
    // measured again when asked for.
    std::erase_if(entries_, [&](const auto& entry) {
        const std::optional<std::size_t> index = layers.indexOf(entry.first.id);
        return !index || !(Key::of(layers[*index]) == entry.first);
    });
    keptByLastRetain_ = entries_.size();
}

std::int64_t ImageEditorTransformContentFrameCache::entriesReadByWrites()
{
    return contentFrameEntriesReadCount.load();
}

} // namespace nilt
