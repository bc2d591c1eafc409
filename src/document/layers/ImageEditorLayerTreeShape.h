#pragma once

#include "document/ImageEditorDocumentLayers.h"
#include "document/ImageEditorLayerRecordShapes.h"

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
// out from the tree (the layers panel's rows) holds over them; the records
// it was taken from are frozen, so asking after an edit looks only at the
// records written since, and of a list written from the one last asked of,
// only at the serials between the ends its lineage kept.
class ImageEditorLayerTreeShape {
public:
    ImageEditorLayerTreeShape() = default;
    explicit ImageEditorLayerTreeShape(const ImageEditorDocumentLayers& layers)
    {
        takeLayerShapes(serials_, entries_, layers, &Entry::of);
        listIdentity_ = layers.identity();
    }

    // Notes the records found to keep their shape, for the next question.
    [[nodiscard]] bool holdsFor(const ImageEditorDocumentLayers& layers)
    {
        if (!keepsLayerShapes(serials_, entries_, layers, &Entry::of, kept(layers)))
            return false;
        listIdentity_ = layers.identity();
        return true;
    }
    struct Entry;
    using Retaken = LayerShapesRetaken<Entry>;
    // Becomes the shape of `layers`, reading only the layers it does not
    // share at either end with the list this was taken of; answers which.
    Retaken retake(const ImageEditorDocumentLayers& layers)
    {
        Retaken retaken = retakeLayerShapes(serials_, entries_, layers, &Entry::of, kept(layers));
        listIdentity_ = layers.identity();
        return retaken;
    }

    struct Entry {
        QUuid id;
        std::optional<QUuid> groupID;
        bool isGroup = false;
        bool isGroupExpanded = false;
        bool isLocked = false;
        std::set<QUuid> linkedLayerIDs;
        std::size_t smartFilterCount = 0;

        static Entry of(const ImageEditorLayer& layer)
        {
            return {.id = layer.id,
                    .groupID = layer.groupID,
                    .isGroup = layer.isGroup(),
                    .isGroupExpanded = layer.isGroupExpanded,
                    .isLocked = layer.isLocked,
                    .linkedLayerIDs = layer.linkedLayerIDs,
                    .smartFilterCount = layer.smartFilters.size()};
        }
        bool operator==(const Entry&) const = default;
    };
    // Of each layer, bottom first.
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

private:
    [[nodiscard]] LayerRecordsKept kept(const ImageEditorDocumentLayers& layers) const
    {
        return keptLayerRecords(listIdentity_, serials_.size(), layers);
    }

    std::vector<std::uint64_t> serials_;
    std::vector<Entry> entries_;
    // The list the serials are of, as last asked of.
    std::uint64_t listIdentity_ = 0;
};

} // namespace nilt
