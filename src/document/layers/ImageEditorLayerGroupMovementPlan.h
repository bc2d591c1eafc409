#pragma once

#include "document/ImageEditorDocumentLayers.h"

#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

// The outcome of moving layers into or out of a group. A move never changes
// which layers are selected.
struct ImageEditorLayerGroupMovementPlan {
    ImageEditorDocumentLayers layers; // bottom first
    std::set<QUuid> selectedLayerIDs;
    std::optional<QUuid> primarySelectionID;
    std::optional<QUuid> targetGroupID; // the receiving group of a move into a group

    friend bool operator==(const ImageEditorLayerGroupMovementPlan&,
                           const ImageEditorLayerGroupMovementPlan&) = default;
};

} // namespace nilt
