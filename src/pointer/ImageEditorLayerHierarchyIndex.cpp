#include "pointer/ImageEditorLayerHierarchyIndex.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"

#include <QObject>

#include <atomic>
#include <map>

namespace nilt {
namespace {

std::atomic<std::int64_t> hierarchyIndicesMade{0};

} // namespace

ImageEditorLayerHierarchyIndex::ImageEditorLayerHierarchyIndex(const ImageEditorDocument& document)
{
    const ImageEditorDocumentLayers& layers = document.layers;
    const std::size_t count = layers.size();
    indexByID_.reserve(qsizetype(count));
    QHash<QUuid, qsizetype> groupByID;
    for (std::size_t i = 0; i < count; ++i) {
        // The first layer with an id answers for it, as the document's own
        // lookups do.
        if (!indexByID_.contains(layers[i].id))
            indexByID_.insert(layers[i].id, qsizetype(i));
        if (layers[i].isGroup() && !groupByID.contains(layers[i].id))
            groupByID.insert(layers[i].id, qsizetype(i));
    }
    parents_.assign(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
        if (layers[i].groupID)
            parents_[i] = groupByID.value(*layers[i].groupID, -1);
    }

    outermost_.assign(count, -1);
    flags_.assign(count, 0);
    std::vector<qsizetype> chain;
    for (std::size_t i = 0; i < count; ++i) {
        const ImageEditorLayer& layer = layers[i];
        bool visible = layer.isVisible;
        bool positionLock = layer.isLocked || layer.locksPosition;
        bool pixelLock = layer.isLocked || layer.locksPixels;
        chain.clear();
        for (qsizetype group = parents_[i]; group >= 0; group = parents_[std::size_t(group)]) {
            // A cycle of group ids ends the walk at the first group seen twice.
            if (std::ranges::find(chain, group) != chain.end())
                break;
            chain.push_back(group);
            const ImageEditorLayer& g = layers[std::size_t(group)];
            visible = visible && g.isVisible;
            positionLock = positionLock || g.isLocked || g.locksPosition;
            pixelLock = pixelLock || g.isLocked || g.locksPixels;
        }
        if (!chain.empty())
            outermost_[i] = chain.back();
        const qsizetype parent = parents_[i];
        const bool componentChild = parent >= 0 && layers[std::size_t(parent)].niltComponentInstance.has_value();
        flags_[i] = std::uint8_t((visible ? visibleInHierarchy : 0) | (positionLock ? positionLocked : 0)
                                 | (pixelLock ? pixelsLocked : 0) | (componentChild ? this->componentChild : 0));
    }
}

std::shared_ptr<const ImageEditorLayerHierarchyIndex>
ImageEditorLayerHierarchyIndex::of(const ImageEditorViewModel& viewModel)
{
    // One entry per view model, of the layer list it was made from, by the
    // list's identity: a write of the document that leaves the layers as
    // they were (a selection, a pixel mask) keeps it, so the hover after a
    // click in a large document does not walk every layer again. The
    // identity changes with every write of the list, and two lists of one
    // identity hold the very same records.
    struct Entry {
        std::shared_ptr<const ImageEditorLayerHierarchyIndex> index;
        std::uint64_t listIdentity = 0;
    };
    // Never destroyed: a view model may outlive static destruction.
    static auto& entries = *new std::map<const ImageEditorViewModel*, Entry>;
    const ImageEditorViewModel* key = &viewModel;
    auto found = entries.find(key);
    if (found == entries.end()) {
        found = entries.emplace(key, Entry{}).first;
        QObject::connect(&viewModel, &QObject::destroyed, [key] { entries.erase(key); });
    }
    Entry& entry = found->second;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    if (!entry.index || entry.listIdentity != layers.identity()) {
        entry.index = std::make_shared<const ImageEditorLayerHierarchyIndex>(viewModel.document.get());
        entry.listIdentity = layers.identity();
        ++hierarchyIndicesMade;
    }
    return entry.index;
}

std::int64_t ImageEditorLayerHierarchyIndex::made() { return hierarchyIndicesMade.load(); }

std::optional<qsizetype> ImageEditorLayerHierarchyIndex::indexOf(const QUuid& id) const
{
    const auto found = indexByID_.constFind(id);
    if (found == indexByID_.cend())
        return std::nullopt;
    return *found;
}

std::optional<qsizetype> ImageEditorLayerHierarchyIndex::parentIndex(qsizetype index) const
{
    if (index < 0 || std::size_t(index) >= parents_.size() || parents_[std::size_t(index)] < 0)
        return std::nullopt;
    return parents_[std::size_t(index)];
}

std::optional<qsizetype> ImageEditorLayerHierarchyIndex::outermostGroupIndex(qsizetype index) const
{
    if (index < 0 || std::size_t(index) >= outermost_.size() || outermost_[std::size_t(index)] < 0)
        return std::nullopt;
    return outermost_[std::size_t(index)];
}

bool ImageEditorLayerHierarchyIndex::isInGroup(qsizetype index, qsizetype groupIndex) const
{
    if (index < 0 || std::size_t(index) >= parents_.size())
        return false;
    // At most one step per layer: a cycle cannot keep the walk going.
    std::size_t steps = 0;
    for (qsizetype group = parents_[std::size_t(index)]; group >= 0 && steps <= parents_.size();
         group = parents_[std::size_t(group)], ++steps) {
        if (group == groupIndex)
            return true;
    }
    return false;
}

} // namespace nilt
