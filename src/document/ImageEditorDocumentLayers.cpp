#include "document/ImageEditorDocumentLayers.h"

#include <atomic>

namespace nilt {

ImageEditorDocumentLayers::ImageEditorDocumentLayers(std::initializer_list<ImageEditorLayer> layers)
    : ImageEditorDocumentLayers(layers.begin(), layers.end())
{}

ImageEditorDocumentLayers::ImageEditorDocumentLayers(std::vector<ImageEditorLayer> layers)
    : ImageEditorDocumentLayers(std::make_move_iterator(layers.begin()), std::make_move_iterator(layers.end()))
{}

ImageEditorLayer& ImageEditorDocumentLayers::writable(Record& record)
{
    if (record.use_count() != 1 || record->isFrozen.load(std::memory_order_relaxed)) {
        record = std::make_shared<Node>(record->layer);
    } else {
        // The count fell to one when another owner let go: what that owner
        // read of the record happens before this write.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    // Every record is made as a mutable node; only sharing makes it read-only.
    return const_cast<Node&>(*record).layer;
}

void ImageEditorDocumentLayers::resize(std::size_t count)
{
    if (count < records_.size())
        records_.erase(records_.begin() + std::ptrdiff_t(count), records_.end());
    while (records_.size() < count)
        push_back(ImageEditorLayer());
}

ImageEditorDocumentLayers::EditRange ImageEditorDocumentLayers::editAll()
{
    for (Record& record : records_)
        writable(record);
    return EditRange(records_.data(), records_.data() + records_.size());
}

ImageEditorDocumentLayers::const_iterator ImageEditorDocumentLayers::insert(const_iterator at, Record record)
{
    const std::ptrdiff_t offset = at - begin();
    records_.insert(records_.begin() + offset, std::move(record));
    return begin() + offset;
}

ImageEditorDocumentLayers::const_iterator ImageEditorDocumentLayers::erase(const_iterator at)
{
    return erase(at, at + 1);
}

ImageEditorDocumentLayers::const_iterator ImageEditorDocumentLayers::erase(const_iterator first, const_iterator last)
{
    const std::ptrdiff_t offset = first - begin();
    records_.erase(records_.begin() + offset, records_.begin() + (last - begin()));
    return begin() + offset;
}

void ImageEditorDocumentLayers::reorder(const std::vector<std::size_t>& order)
{
    std::vector<Record> arranged;
    arranged.reserve(order.size());
    for (const std::size_t from : order)
        arranged.push_back(records_[from]);
    records_ = std::move(arranged);
}

bool operator==(const ImageEditorDocumentLayers& a, const ImageEditorDocumentLayers& b)
{
    if (a.records_.size() != b.records_.size())
        return false;
    for (std::size_t i = 0; i < a.records_.size(); ++i) {
        if (a.records_[i] != b.records_[i] && a.records_[i]->layer != b.records_[i]->layer)
            return false;
    }
    return true;
}

} // namespace nilt
