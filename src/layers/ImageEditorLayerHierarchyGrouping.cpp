#include "layers/ImageEditorLayerHierarchyGrouping.h"

#include "document/layers/ImageEditorLayerLookup.h"

#include <algorithm>

namespace nilt {
namespace {

using Layers = ImageEditorLayerHierarchyGrouping::Layers;

// The parent a layer keeps once every enclosing group among `lifted` is
// looked through: the first ancestor outside them, or top level. A broken
// link or a cycle ends the walk where it stands.
std::optional<QUuid> effectiveParent(const ImageEditorLayer& layer, const std::set<QUuid>& lifted, const Layers& layers)
{
    std::optional<QUuid> p = layer.groupID;
    std::set<QUuid> visited;
    while (p && lifted.contains(*p) && visited.insert(*p).second) {
        const ImageEditorLayer* group = findGroup(layers, *p);
        if (!group)
            break;
        p = group->groupID;
    }
    return p;
}

} // namespace

namespace ImageEditorLayerHierarchyGrouping {

std::optional<std::set<QUuid>> groupableLayerIDs(const Layers& layers, const std::set<QUuid>& selected,
                                                 const ImageEditorLayerPredicate& isLocked)
{
    std::set<QUuid> candidates;
    for (const ImageEditorLayer& layer : layers) {
        if (selected.contains(layer.id) && !isLocked(layer))
            candidates.insert(layer.id);
    }
    if (candidates.empty())
        return std::nullopt;
    std::set<std::optional<QUuid>> parents;
    for (const ImageEditorLayer& layer : layers) {
        if (candidates.contains(layer.id))
            parents.insert(effectiveParent(layer, candidates, layers));
    }
    if (parents.size() != 1)
        return std::nullopt;
    return candidates;
}

std::set<QUuid> ungroupableGroupIDs(const Layers& layers, const std::set<QUuid>& selected,
                                    const ImageEditorLayerPredicate& isLocked)
{
    std::set<QUuid> result;
    for (const ImageEditorLayer& layer : layers) {
        if (selected.contains(layer.id) && layer.isGroup() && !isLocked(layer))
            result.insert(layer.id);
    }
    return result;
}

std::map<QUuid, std::optional<QUuid>> replacementParentIDs(const std::set<QUuid>& dissolved, const Layers& layers)
{
    std::map<QUuid, std::optional<QUuid>> result;
    for (const QUuid& group : dissolved) {
        const ImageEditorLayer* layer = findLayer(layers, group);
        std::optional<QUuid> p = layer ? layer->groupID : std::nullopt;
        std::set<QUuid> visited{group};
        while (p && dissolved.contains(*p) && visited.insert(*p).second) {
            const ImageEditorLayer* next = findLayer(layers, *p);
            p = next ? next->groupID : std::nullopt;
        }
        result.emplace(group, p);
    }
    return result;
}

std::optional<ImageEditorLayerGroupingPlan> makeGroupPlan(const Layers& layers, const std::set<QUuid>& selected,
                                                          const ImageEditorLayer& groupLayer,
                                                          const ImageEditorLayerPredicate& isLocked)
{
    const std::optional<std::set<QUuid>> grouped = groupableLayerIDs(layers, selected, isLocked);
    if (!grouped)
        return std::nullopt;
    std::set<QUuid> members = *grouped;
    for (const ImageEditorLayer& layer : layers) {
        if (grouped->contains(layer.id) && layer.isGroup())
            members.merge(descendantLayerIDs(layer.id, layers));
    }
    qsizetype top = -1;
    const ImageEditorLayer* lowest = nullptr;
    for (qsizetype i = 0; i < qsizetype(layers.size()); ++i) {
        if (grouped->contains(layers[size_t(i)].id)) {
            top = i;
            if (!lowest)
                lowest = &layers[size_t(i)];
        }
    }

    ImageEditorLayer group = groupLayer;
    group.groupID = effectiveParent(*lowest, *grouped, layers);
    group.isGroupExpanded = true;

    Layers block;
    Layers rest;
    qsizetype insertion = 0;
    for (qsizetype i = 0; i < qsizetype(layers.size()); ++i) {
        const ImageEditorLayer& layer = layers[size_t(i)];
        if (!members.contains(layer.id)) {
            rest.push_back(layers.record(size_t(i)));
            if (i < top)
                ++insertion;
            continue;
        }
        block.push_back(layers.record(size_t(i)));
        if (grouped->contains(layer.id))
            block.editBack().groupID = group.id;
    }
    block.push_back(group);
    rest.insert(rest.begin() + insertion, block.begin(), block.end());

    ImageEditorLayerGroupingPlan plan;
    for (const ImageEditorLayer& layer : rest) {
        if (selected.contains(layer.id) && !grouped->contains(layer.id))
            plan.selectedLayerIDs.insert(layer.id);
    }
    plan.selectedLayerIDs.insert(group.id);
    plan.primarySelectionID = group.id;
    plan.layers = std::move(rest);
    return plan;
}

std::optional<ImageEditorLayerGroupingPlan> makeUngroupPlan(const Layers& layers, const std::set<QUuid>& selected,
                                                            const std::optional<QUuid>& primaryID,
                                                            const ImageEditorLayerPredicate& isLocked)
{
    const std::set<QUuid> dissolved = ungroupableGroupIDs(layers, selected, isLocked);
    if (dissolved.empty())
        return std::nullopt;
    const std::map<QUuid, std::optional<QUuid>> parents = replacementParentIDs(dissolved, layers);
    ImageEditorLayerGroupingPlan plan;
    for (const ImageEditorLayer& layer : layers) {
        if (dissolved.contains(layer.id))
            continue;
        plan.layers.push_back(layer);
        if (layer.groupID && dissolved.contains(*layer.groupID)) {
            plan.layers.editBack().groupID = parents.at(*layer.groupID);
            plan.selectedLayerIDs.insert(layer.id);
        } else if (selected.contains(layer.id)) {
            plan.selectedLayerIDs.insert(layer.id);
        }
    }
    if (primaryID && plan.selectedLayerIDs.contains(*primaryID)) {
        plan.primarySelectionID = primaryID;
    } else {
        for (auto it = plan.layers.rbegin(); it != plan.layers.rend(); ++it) {
            if (plan.selectedLayerIDs.contains(it->id)) {
                plan.primarySelectionID = it->id;
                break;
            }
        }
    }
    return plan;
}

} // namespace ImageEditorLayerHierarchyGrouping

} // namespace nilt
