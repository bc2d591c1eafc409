#include "pointer/ImageEditorLayerHierarchyIndex.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerRecordShapes.h"
#include "editor/ImageEditorViewModel.h"

#include <QHash>
#include <QObject>

#include <atomic>
#include <map>

namespace nilt {
namespace {

using HierarchyEntry = ImageEditorLayerHierarchyIndex::Entry;

std::atomic<std::int64_t> hierarchyIndicesMade{0};

HierarchyEntry hierarchyEntryOf(const ImageEditorLayer& layer)
{
    return {.id = layer.id,
            .groupID = layer.groupID,
            .isGroup = layer.isGroup(),
            .isVisible = layer.isVisible,
            .locksPosition = layer.isLocked || layer.locksPosition,
            .locksPixels = layer.isLocked || layer.locksPixels,
            .isComponentInstance = layer.niltComponentInstance.has_value()};
}

std::vector<HierarchyEntry> hierarchyEntriesOf(const ImageEditorDocumentLayers& layers)
{
    std::vector<HierarchyEntry> entries;
    entries.reserve(layers.size());
    for (const ImageEditorLayer& layer : layers)
        entries.push_back(hierarchyEntryOf(layer));
    return entries;
}

} // namespace

ImageEditorLayerHierarchyIndex::ImageEditorLayerHierarchyIndex(const ImageEditorDocument& document)
    : ImageEditorLayerHierarchyIndex(hierarchyEntriesOf(document.layers))
{}

ImageEditorLayerHierarchyIndex::ImageEditorLayerHierarchyIndex(const std::vector<Entry>& entries)
{
    const std::size_t count = entries.size();
    // Only the groups are tabled: a table of every layer's id was most of
    // the cost of a large stack's index.
    QHash<QUuid, qsizetype> groupByID;
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].isGroup && !groupByID.contains(entries[i].id))
            groupByID.insert(entries[i].id, qsizetype(i));
    }
    parents_.assign(count, -1);
    if (!groupByID.isEmpty()) {
        for (std::size_t i = 0; i < count; ++i) {
            if (entries[i].groupID)
                parents_[i] = groupByID.value(*entries[i].groupID, -1);
        }
    }

    outermost_.assign(count, -1);
    flags_.assign(count, 0);
    std::vector<qsizetype> chain;
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = entries[i];
        bool visible = entry.isVisible;
        bool positionLock = entry.locksPosition;
        bool pixelLock = entry.locksPixels;
        chain.clear();
        for (qsizetype group = parents_[i]; group >= 0; group = parents_[std::size_t(group)]) {
            // A cycle of group ids ends the walk at the first group seen twice.
            if (std::ranges::find(chain, group) != chain.end())
                break;
            chain.push_back(group);
            const Entry& g = entries[std::size_t(group)];
            visible = visible && g.isVisible;
            positionLock = positionLock || g.locksPosition;
            pixelLock = pixelLock || g.locksPixels;
        }
        if (!chain.empty())
            outermost_[i] = chain.back();
        const qsizetype parent = parents_[i];
        const bool componentChild = parent >= 0 && entries[std::size_t(parent)].isComponentInstance;
        flags_[i] = std::uint8_t((visible ? visibleInHierarchy : 0) | (positionLock ? positionLocked : 0)
                                 | (pixelLock ? pixelsLocked : 0) | (componentChild ? this->componentChild : 0));
    }
}

std::shared_ptr<const ImageEditorLayerHierarchyIndex>
ImageEditorLayerHierarchyIndex::of(const ImageEditorViewModel& viewModel)
{
    // One entry per view model: the index, and what of each layer it was
    // made from, with the records that was taken of (frozen, so a record of
    // the same serial is the same layer). A list of another identity is
    // compared by the serials of its records, those its lineage from the
    // list last asked of kept at the ends not read at all, and by the
    // entries of the records written since; only a change of an entry
    // makes the index again.
    struct Kept {
        std::shared_ptr<const ImageEditorLayerHierarchyIndex> index;
        std::uint64_t listIdentity = 0;
        std::vector<std::uint64_t> serials;
        std::vector<Entry> entries;
    };
    // Never destroyed: a view model may outlive static destruction.
    static auto& entries = *new std::map<const ImageEditorViewModel*, Kept>;
    const ImageEditorViewModel* key = &viewModel;
    auto found = entries.find(key);
    if (found == entries.end()) {
        found = entries.emplace(key, Kept{}).first;
        QObject::connect(&viewModel, &QObject::destroyed, [key] { entries.erase(key); });
    }
    Kept& kept = found->second;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    const std::uint64_t identity = layers.identity();
    if (kept.index && kept.listIdentity == identity)
        return kept.index;
    const LayerRecordsKept ends = keptLayerRecords(kept.listIdentity, kept.serials.size(), layers);
    if (!kept.index) {
        takeLayerShapes(kept.serials, kept.entries, layers, hierarchyEntryOf);
    } else if (keepsLayerShapes(kept.serials, kept.entries, layers, hierarchyEntryOf, ends)) {
        kept.listIdentity = identity;
        return kept.index;
    } else {
        (void)retakeLayerShapes(kept.serials, kept.entries, layers, hierarchyEntryOf, ends);
    }
    kept.index = std::make_shared<const ImageEditorLayerHierarchyIndex>(kept.entries);
    kept.listIdentity = identity;
    ++hierarchyIndicesMade;
    return kept.index;
}

std::int64_t ImageEditorLayerHierarchyIndex::made() { return hierarchyIndicesMade.load(); }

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
