#include "editor/layers/ImageEditorTransformContentFrameCache.h"

#include "editor/ImageEditorViewModel.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"

#include <atomic>
#include <set>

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
    // layers are looked at.
    std::set<QUuid> measured;
    for (const auto& entry : entries_)
        measured.insert(entry.first.id);
    std::set<Key> current;
    for (const std::size_t i : layers.indicesOf(measured))
        current.insert(Key::of(layers[i]));
    std::erase_if(entries_, [&](const auto& entry) { return !current.contains(entry.first); });
    keptByLastRetain_ = entries_.size();
}

std::int64_t ImageEditorTransformContentFrameCache::entriesReadByWrites()
{
    return contentFrameEntriesReadCount.load();
}

} // namespace nilt
