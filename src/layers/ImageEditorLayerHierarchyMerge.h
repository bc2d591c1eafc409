#pragma once

#include "document/ImageEditorDocumentLayers.h"
#include "document/layers/ImageEditorLayerMergePlan.h"
#include "document/layers/ImageEditorLayerPredicate.h"

#include <QUuid>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

// The merge planners: which layers a merge consumes, then (once the caller
// has rendered the merged layer) the new list with links and clipping masks
// repaired. They never render and never touch the editor.
namespace ImageEditorLayerHierarchyMerge {

using Layers = ImageEditorDocumentLayers;

// Merge down (the active layer into the pixel layer below it at its level),
// or merge group when the active layer is a group.
[[nodiscard]] std::optional<ImageEditorLayerMergeSourcePlan>
mergeDownSourcePlan(const Layers& layers, const std::set<QUuid>& selected, const std::optional<QUuid>& activeID,
                    const ImageEditorLayerPredicate& isLocked, const ImageEditorLayerPredicate& isPixelLocked,
                    const ImageEditorLayerPredicate& isVisible);
// The visible, unlocked selected roots of one parent; hidden or locked roots
// are left out and stay selected.
[[nodiscard]] std::optional<ImageEditorLayerMergeSourcePlan>
mergeSelectedSourcePlan(const Layers& layers, const std::set<QUuid>& selected, const std::optional<QUuid>& activeID,
                        const ImageEditorLayerPredicate& isLocked, const ImageEditorLayerPredicate& isVisible);
[[nodiscard]] ImageEditorLayerMergeResultPlan resultPlan(const ImageEditorLayerMergeSourcePlan& plan,
                                                         const ImageEditorLayer& merged, const Layers& layers);

[[nodiscard]] std::set<QUuid> mergeSubtreeIDs(const QUuid& id, const Layers& layers);
[[nodiscard]] bool canMergeSubtree(const std::set<QUuid>& subtree, const Layers& layers,
                                   const ImageEditorLayerPredicate& isLocked,
                                   const ImageEditorLayerPredicate& isVisible);
[[nodiscard]] qsizetype lowestSourceIndex(const std::set<QUuid>& ids, const Layers& layers);
[[nodiscard]] std::optional<qsizetype> lowerSiblingIndex(qsizetype index, const Layers& layers);
[[nodiscard]] std::set<QUuid> topLevelSelectedIDs(const Layers& layers, const std::set<QUuid>& ids);
[[nodiscard]] std::optional<QUuid> selectedClippingBaseID(const std::set<QUuid>& roots, const std::set<QUuid>& sources,
                                                          const Layers& layers, const std::map<QUuid, QUuid>& baseMap);
void repairClippingMasks(Layers& layers, const ImageEditorLayerMergeSourcePlan& plan,
                         const std::map<QUuid, QUuid>& oldBaseMap, const ImageEditorLayer& merged);

} // namespace ImageEditorLayerHierarchyMerge

} // namespace nilt
