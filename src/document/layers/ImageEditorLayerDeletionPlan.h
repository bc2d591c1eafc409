#pragma once

#include "document/ImageEditorDocumentLayers.h"

#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

// The layers left after a delete, repaired, with the selection that follows.
// The list may be empty; the command then puts a fresh layer in its place.
struct ImageEditorLayerDeletionPlan {
    ImageEditorDocumentLayers layers; // bottom first
    std::set<QUuid> selectedLayerIDs;
    std::optional<QUuid> primarySelectionID;

    friend bool operator==(const ImageEditorLayerDeletionPlan&, const ImageEditorLayerDeletionPlan&) = default;
};

} // namespace nilt
