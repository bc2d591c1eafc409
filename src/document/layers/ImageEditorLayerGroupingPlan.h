#pragma once

#include "document/ImageEditorDocumentLayers.h"

#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

// The outcome of Group or Ungroup: the whole new list and the selection to
// show with it.
struct ImageEditorLayerGroupingPlan {
    ImageEditorDocumentLayers layers; // bottom first
    std::set<QUuid> selectedLayerIDs;
    std::optional<QUuid> primarySelectionID;

    friend bool operator==(const ImageEditorLayerGroupingPlan&, const ImageEditorLayerGroupingPlan&) = default;
};

} // namespace nilt
