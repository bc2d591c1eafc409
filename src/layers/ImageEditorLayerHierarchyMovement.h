#pragma once

#include "document/ImageEditorDocumentLayers.h"
#include "document/layers/ImageEditorLayerGroupMovementPlan.h"
#include "document/layers/ImageEditorLayerPredicate.h"

#include <QUuid>

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace nilt {

// Plans moving the selected layers into the nearest sibling group above
// them, or out of their groups to lie directly above them one level up.
// Nothing means the move is refused (or would change nothing).
namespace ImageEditorLayerHierarchyMovement {

using Layers = ImageEditorDocumentLayers;

[[nodiscard]] std::optional<ImageEditorLayerGroupMovementPlan>
moveIntoGroupPlan(const Layers& layers, const std::set<QUuid>& selected, const std::optional<QUuid>& activeID,
                  const ImageEditorLayerPredicate& isLocked);
[[nodiscard]] std::optional<ImageEditorLayerGroupMovementPlan>
moveOutOfGroupPlan(const Layers& layers, const std::set<QUuid>& selected, const std::optional<QUuid>& activeID,
                   const ImageEditorLayerPredicate& isLocked);

// The selected, unlocked layers not nested in a selected group.
[[nodiscard]] std::set<QUuid> movableRootLayerIDs(const Layers& layers, const std::set<QUuid>& selected,
                                                  const ImageEditorLayerPredicate& isLocked);
[[nodiscard]] std::set<QUuid> movingLayerIDs(const std::set<QUuid>& roots, const Layers& layers);
[[nodiscard]] std::optional<QUuid> findTargetGroupID(const std::set<QUuid>& roots, const Layers& layers,
                                                     const ImageEditorLayerPredicate& isLocked);
[[nodiscard]] std::vector<std::pair<QUuid, std::set<QUuid>>> subtreeLayerIDs(const std::set<QUuid>& roots,
                                                                             const Layers& layers);
// Whether group `a` lies lower in the list than group `b`; a missing id
// sorts as if at the end.
[[nodiscard]] bool isBelowInStack(const QUuid& a, const QUuid& b, const Layers& layers);
[[nodiscard]] ImageEditorLayerGroupMovementPlan makePlan(Layers layers, const std::set<QUuid>& selected,
                                                         const std::optional<QUuid>& activeID,
                                                         const std::optional<QUuid>& targetGroupID);

} // namespace ImageEditorLayerHierarchyMovement

} // namespace nilt
