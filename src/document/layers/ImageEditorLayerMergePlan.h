#pragma once

#include "document/ImageEditorDocumentLayers.h"

#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

enum class ImageEditorLayerHierarchyMergeKind { down, group, selected };

// What a merge consumes and where the merged layer goes, planned before any
// pixel is rendered.
struct ImageEditorLayerMergeSourcePlan {
    ImageEditorLayerHierarchyMergeKind kind = ImageEditorLayerHierarchyMergeKind::selected;
    std::set<QUuid> sourceLayerIDs; // a consumed group brings all its descendants
    qsizetype insertionIndex = 0; // the lowest index holding a source, in the old list
    std::optional<QUuid> parentGroupID;
    std::set<QUuid> retainedSelectionIDs; // selected, not consumed: they stay selected
    QUuid primarySourceLayerID;
    std::optional<QUuid> lowerSourceLayerID; // merge down only
    std::optional<QUuid> clippingBaseID; // the merged layer clips to it when present

    friend bool operator==(const ImageEditorLayerMergeSourcePlan&, const ImageEditorLayerMergeSourcePlan&) = default;
};

// The list and selection after a merge; the merged layer is always active.
struct ImageEditorLayerMergeResultPlan {
    ImageEditorDocumentLayers layers; // bottom first
    std::set<QUuid> selectedLayerIDs;
    QUuid primarySelectionID;
};

} // namespace nilt
