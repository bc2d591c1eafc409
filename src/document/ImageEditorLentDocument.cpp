#include "document/ImageEditorLentDocument.h"

#include "platform/LettingGo.h"

#include <algorithm>
#include <vector>

namespace nilt {
namespace {

// Every lent copy still alive, for a writer to ask.
struct LentDocuments {
    std::mutex mutex;
    std::vector<std::weak_ptr<ImageEditorLentDocument>> lent;

    static LentDocuments& shared()
    {
        static LentDocuments all;
        return all;
    }
};

// The bitmaps a write in place reaches: a layer's image and its mask.
bool lentLayerHoldsBitmap(const ImageEditorLayer& layer, qint64 key)
{
    return layer.image.bitmap.cacheKey() == key || (layer.mask && layer.mask->bitmap.cacheKey() == key);
}

} // namespace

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
    return document_;
}

void ImageEditorLentDocument::reclaimHere(qint64 key)
{
    std::optional<ImageEditorDocument> taken;
    {
        const std::lock_guard lock(mutex_);
        if (!document_)
            return;
        const auto& layers = document_->layers;
        if (std::ranges::none_of(layers,
                                 [key](const ImageEditorLayer& layer) { return lentLayerHoldsBitmap(layer, key); }))
            return;
        reclaimed_.store(true, std::memory_order_release);
        taken = std::exchange(document_, std::nullopt);
    }
    // The share of the bitmap being written goes now, so that the write
    // finds it alone; the rest of the copy (layers the live document may no
    // longer hold) is freed off this thread.
    for (std::size_t i = 0; i < taken->layers.size(); ++i) {
        if (!lentLayerHoldsBitmap(taken->layers[i], key))
            continue;
        ImageEditorLayer& own = taken->layers.edit(i);
        if (own.image.bitmap.cacheKey() == key)
            own.image.bitmap = QImage();
        if (own.mask && own.mask->bitmap.cacheKey() == key)
            own.mask->bitmap = QImage();
    }
    LettingGo::later(std::move(*taken));
}

void ImageEditorLentDocument::reclaim(const QImage& bitmap)
{
    if (bitmap.isNull())
        return;
    std::vector<std::shared_ptr<ImageEditorLentDocument>> lent;
    {
        LentDocuments& all = LentDocuments::shared();
        const std::lock_guard lock(all.mutex);
        for (const std::weak_ptr<ImageEditorLentDocument>& each : all.lent) {
            if (std::shared_ptr<ImageEditorLentDocument> alive = each.lock())
                lent.push_back(std::move(alive));
        }
    }
    for (const std::shared_ptr<ImageEditorLentDocument>& each : lent)
        each->reclaimHere(bitmap.cacheKey());
}

} // namespace nilt
