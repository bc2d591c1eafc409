#pragma once

#include "document/ImageEditorDocumentLayers.h"
#include "document/layers/ImageEditorLayerGroupingPlan.h"
#include "document/layers/ImageEditorLayerPredicate.h"

#include <QUuid>

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

// Which layers Group and Ungroup may touch, and the plans they apply. Locked
// selected layers neither take part nor block; ids naming no layer are
// ignored; walks over group ids end at the first repetition.
namespace ImageEditorLayerHierarchyGrouping {

using Layers = ImageEditorDocumentLayers;

// The unlocked selected layers when, lifted to their outermost selected
// enclosing group, they all sit under one parent; nothing otherwise.
[[nodiscard]] std::optional<std::set<QUuid>> groupableLayerIDs(const Layers& layers, const std::set<QUuid>& selected,
                                                               const ImageEditorLayerPredicate& isLocked);
// Everything nested in the group at any depth, without the group itself,
// in a list of layers or of stack entries alike.
// A document's list finds each group's members through its id table, at
// the cost of the members; another list is walked whole for each group.
inline std::atomic<std::int64_t> descendantWalksMade{0};
template <typename List>
[[nodiscard]] std::set<QUuid> descendantLayerIDs(const QUuid& groupID, const List& layers)
{
    std::set<QUuid> result;
    std::vector<QUuid> work{groupID};
    if constexpr (requires { layers.indicesInGroup(groupID); }) {
        while (!work.empty()) {
            const QUuid parent = work.back();
            work.pop_back();
            for (const std::size_t i : layers.indicesInGroup(parent)) {
                const auto& layer = layers[i];
                if (result.insert(layer.id).second && layer.isGroup())
                    work.push_back(layer.id);
            }
        }
        return result;
    }
    ++descendantWalksMade;
    while (!work.empty()) {
        const QUuid parent = work.back();
        work.pop_back();
        for (const auto& layer : layers) {
            if (layer.groupID == parent && result.insert(layer.id).second && layer.isGroup())
                work.push_back(layer.id);
        }
    }
    return result;
}
// The walks of a whole list the above made, in the process.
[[nodiscard]] inline std::int64_t descendantWalks() { return descendantWalksMade.load(); }
// Layers of the stack the ungroup and delete plans looked at one by one, in
// the process: those of the span they rewrite and the clipping masks above
// it, not the stack.
inline std::atomic<std::int64_t> plannedLayerVisitsMade{0};
[[nodiscard]] inline std::int64_t plannedLayerVisits() { return plannedLayerVisitsMade.load(); }
// The selected, unlocked group layers; empty when nothing can be ungrouped.
[[nodiscard]] std::set<QUuid> ungroupableGroupIDs(const Layers& layers, const std::set<QUuid>& selected,
                                                  const ImageEditorLayerPredicate& isLocked);
// Each dissolved group to the nearest enclosing group that survives
// (nothing: top level).
[[nodiscard]] std::map<QUuid, std::optional<QUuid>> replacementParentIDs(const std::set<QUuid>& dissolved,
                                                                         const Layers& layers);

[[nodiscard]] std::optional<ImageEditorLayerGroupingPlan> makeGroupPlan(const Layers& layers,
                                                                        const std::set<QUuid>& selected,
                                                                        const ImageEditorLayer& groupLayer,
                                                                        const ImageEditorLayerPredicate& isLocked);
[[nodiscard]] std::optional<ImageEditorLayerGroupingPlan> makeUngroupPlan(const Layers& layers,
                                                                          const std::set<QUuid>& selected,
                                                                          const std::optional<QUuid>& primaryID,
                                                                          const ImageEditorLayerPredicate& isLocked);

} // namespace ImageEditorLayerHierarchyGrouping

} // namespace nilt
