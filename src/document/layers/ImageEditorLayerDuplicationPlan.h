#pragma once

#include "document/ImageEditorDocumentLayers.h"

#include <QUuid>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

// Every existing layer unchanged plus the copies, which are selected.
struct ImageEditorLayerDuplicationPlan {
    ImageEditorDocumentLayers layers; // bottom first
    std::set<QUuid> selectedLayerIDs;
    std::optional<QUuid> primarySelectionID;
    std::map<QUuid, QUuid> duplicatedIDBySourceID;

    friend bool operator==(const ImageEditorLayerDuplicationPlan&, const ImageEditorLayerDuplicationPlan&) = default;
};

} // namespace nilt
