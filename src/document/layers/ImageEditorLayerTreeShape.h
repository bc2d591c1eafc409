#pragma once

#include "document/ImageEditorDocumentLayers.h"

#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

// What of each layer decides how the layer tree stands, taken of one list:
// the ids in their order, each layer's group, whether it is a group and
// open, its lock, its links and how many smart filters it has. Renames,
// selections, pixel and style edits leave it as it was, so what was worked
// out from the tree (the layers panel's rows, the stacking plans) holds over
// them. A record that was frozen when taken and is the very one in the list
// still (by its serial) is known unchanged without a look at its fields:
// after any edit the history has frozen every record, so asking costs a
// comparison of serials a layer.
class ImageEditorLayerTreeShape {
public:
    ImageEditorLayerTreeShape() = default;
    explicit ImageEditorLayerTreeShape(const ImageEditorDocumentLayers& layers)
    {
        entries_.reserve(layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const ImageEditorDocumentLayers::Record& record = layers.record(i);
            const ImageEditorLayer& layer = record->layer;
            entries_.push_back({.serial = record->serial,
                                .wasFrozen = record->isFrozen.load(std::memory_order_relaxed),
                                .id = layer.id,
                                .groupID = layer.groupID,
                                .isGroup = layer.isGroup(),
                                .isGroupExpanded = layer.isGroupExpanded,
                                .isLocked = layer.isLocked,
                                .linkedLayerIDs = layer.linkedLayerIDs,
                                .smartFilterCount = layer.smartFilters.size()});
        }
    }

    [[nodiscard]] bool holdsFor(const ImageEditorDocumentLayers& layers) const
    {
        if (entries_.size() != layers.size())
            return false;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Entry& entry = entries_[i];
            const ImageEditorDocumentLayers::Record& record = layers.record(i);
            if (entry.wasFrozen && record->serial == entry.serial)
                continue;
            if (!entry.isShapeOf(record->layer))
                return false;
        }
        return true;
    }

private:
    struct Entry {
        std::uint64_t serial = 0;
        bool wasFrozen = false;
        QUuid id;
        std::optional<QUuid> groupID;
        bool isGroup = false;
        bool isGroupExpanded = false;
        bool isLocked = false;
        std::set<QUuid> linkedLayerIDs;
        std::size_t smartFilterCount = 0;

        [[nodiscard]] bool isShapeOf(const ImageEditorLayer& layer) const
        {
            return id == layer.id && groupID == layer.groupID && isGroup == layer.isGroup()
                   && isGroupExpanded == layer.isGroupExpanded && isLocked == layer.isLocked
                   && linkedLayerIDs == layer.linkedLayerIDs && smartFilterCount == layer.smartFilters.size();
        }
    };
    std::vector<Entry> entries_;
};

} // namespace nilt
