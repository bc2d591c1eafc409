#pragma once

#include "document/ImageEditorDocumentLayers.h"
#include "document/layers/ImageEditorLayerDeletionPlan.h"
#include "document/layers/ImageEditorLayerPredicate.h"

#include <QUuid>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

// Plans a delete of the selected layers: which go, how the rest is repaired
// (clipping masks without their base, links to removed layers) and which
// row is selected afterwards.
namespace ImageEditorLayerHierarchyDeletion {

using Layers = ImageEditorDocumentLayers;

// The unlocked selected layers outside a deletable selected group, with
// everything nested in the deletable groups, locked or not.
[[nodiscard]] std::set<QUuid> deletedLayerIDs(const Layers& layers, const std::set<QUuid>& selected,
                                              const ImageEditorLayerPredicate& isLocked);
// Whether deletedLayerIDs would name any, without gathering the groups'
// members.
[[nodiscard]] bool deletesAnyLayer(const Layers& layers, const std::set<QUuid>& selected,
                                   const ImageEditorLayerPredicate& isLocked);
// The same, with the selected layers' places (`selectedIndices`) known.
[[nodiscard]] bool deletesAnyLayer(const Layers& layers, const std::set<QUuid>& selected,
                                   const std::vector<std::size_t>& selectedIndices,
                                   const ImageEditorLayerPredicate& isLocked);
// `rowOrderLayerIDs` are the layers panel's rows, top row first; they only
// decide the selection afterwards.
[[nodiscard]] std::optional<ImageEditorLayerDeletionPlan>
makePlan(const Layers& layers, const std::set<QUuid>& selected, const std::optional<QUuid>& primaryID,
         const std::vector<QUuid>& rowOrderLayerIDs, const ImageEditorLayerPredicate& isLocked);
[[nodiscard]] std::map<QUuid, QUuid> clippingBaseIDs(const Layers& layers);
// The indices of the clipping masks whose base is the layer at `base`,
// bottom first: none when it can be no base.
[[nodiscard]] std::vector<std::size_t> clippingMasksOnBase(const Layers& layers, std::size_t base);

} // namespace ImageEditorLayerHierarchyDeletion

} // namespace nilt
