#include "layers/ImageEditorLayerHierarchyGrouping.h"

#include "document/layers/ImageEditorLayerLookup.h"
#include "platform/UuidSets.h"

#include <algorithm>
#include <iterator>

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
    std::vector<QUuid> unlocked;
    for (const std::size_t i : layers.indicesOf(selected)) {
        if (!isLocked(layers[i]))
            unlocked.push_back(layers[i].id);
    }
    if (unlocked.empty())
        return std::nullopt;
    std::set<QUuid> candidates = uuidSetOf(std::move(unlocked));
    std::set<std::optional<QUuid>> parents;
    for (const std::size_t i : layers.indicesOf(candidates))
        parents.insert(effectiveParent(layers[i], candidates, layers));
    if (parents.size() != 1)
        return std::nullopt;
    return candidates;
}

std::set<QUuid> ungroupableGroupIDs(const Layers& layers, const std::set<QUuid>& selected,
                                    const ImageEditorLayerPredicate& isLocked)
{
    std::set<QUuid> result;
    for (const std::size_t i : layers.indicesOf(selected)) {
        if (layers[i].isGroup() && !isLocked(layers[i]))
            result.insert(layers[i].id);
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
    // The grouped layers and their members are visited through the id
    // table, and the layers outside the span they lie in keep their places:
    // only the span is split into the block and the rest.
    const std::vector<std::size_t> groupedIndices = layers.indicesOf(*grouped);
    std::set<QUuid> members = *grouped;
    for (const std::size_t i : groupedIndices) {
        if (layers[i].isGroup())
            members.merge(descendantLayerIDs(layers[i].id, layers));
    }
    const qsizetype top = qsizetype(groupedIndices.back());
    const ImageEditorLayer* lowest = &layers[groupedIndices.front()];

    ImageEditorLayer group = groupLayer;
    group.groupID = effectiveParent(*lowest, *grouped, layers);
    group.isGroupExpanded = true;

    const std::vector<std::size_t> memberIndices = layers.indicesOf(members);
    const std::size_t first = memberIndices.front();
    const std::size_t last = memberIndices.back();
    std::vector<ImageEditorDocumentLayers::Record> block;
    std::vector<ImageEditorDocumentLayers::Record> between;
    std::size_t insertion = 0;
    auto member = memberIndices.begin();
    for (std::size_t i = first; i <= last; ++i) {
        const ImageEditorLayer& layer = layers[i];
        if (member == memberIndices.end() || *member != i) {
            between.push_back(layers.record(i));
            if (qsizetype(i) < top)
                ++insertion;
            continue;
        }
        ++member;
        if (!grouped->contains(layer.id)) {
            block.push_back(layers.record(i));
            continue;
        }
        ImageEditorLayer moved = layer;
        moved.groupID = group.id;
        block.push_back(std::make_shared<ImageEditorDocumentLayers::Node>(std::move(moved)));
    }
    block.push_back(std::make_shared<ImageEditorDocumentLayers::Node>(group));
    between.insert(between.begin() + std::ptrdiff_t(insertion), block.begin(), block.end());
    Layers rest = Layers::spliced(layers, first, std::move(between), layers.size() - 1 - last);

    ImageEditorLayerGroupingPlan plan;
    // The selected layers left out of the group stay selected. Both sets
    // walked side by side: a search of the grouped for each selected id cost
    // a grouping of thousands of layers most of its planning.
    std::vector<QUuid> left;
    std::ranges::set_difference(selected, *grouped, std::back_inserter(left));
    for (const QUuid& id : left) {
        if (rest.indexOf(id))
            plan.selectedLayerIDs.emplace_hint(plan.selectedLayerIDs.end(), id);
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
    // The dissolved groups and their members are found through the id
    // table; the layers outside the span they lie in keep their places and
    // records.
    const std::vector<std::size_t> removed = layers.indicesOf(dissolved);
    std::map<std::size_t, std::optional<QUuid>> lifted;
    for (const QUuid& group : dissolved) {
        for (const std::size_t i : layers.indicesInGroup(group))
            lifted.emplace(i, parents.at(group));
    }
    std::size_t first = removed.front();
    std::size_t last = removed.back();
    if (!lifted.empty()) {
        first = std::min(first, lifted.begin()->first);
        last = std::max(last, lifted.rbegin()->first);
    }
    ImageEditorLayerGroupingPlan plan;
    std::vector<ImageEditorDocumentLayers::Record> between;
    auto gone = removed.begin();
    for (std::size_t i = first; i <= last; ++i) {
        ++plannedLayerVisitsMade;
        if (gone != removed.end() && *gone == i) {
            ++gone;
            continue;
        }
        // Shared, not copied: only the members that change parent are written.
        const auto member = lifted.find(i);
        if (member == lifted.end()) {
            between.push_back(layers.record(i));
            continue;
        }
        ImageEditorLayer moved = layers[i];
        moved.groupID = member->second;
        plan.selectedLayerIDs.insert(moved.id);
        between.push_back(std::make_shared<ImageEditorDocumentLayers::Node>(std::move(moved)));
    }
    for (const std::size_t i : layers.indicesOf(selected)) {
        if (!dissolved.contains(layers[i].id))
            plan.selectedLayerIDs.insert(layers[i].id);
    }
    plan.layers = Layers::spliced(layers, first, std::move(between), layers.size() - 1 - last);
    if (primaryID && plan.selectedLayerIDs.contains(*primaryID)) {
        plan.primarySelectionID = primaryID;
    } else if (const std::vector<std::size_t> chosen = plan.layers.indicesOf(plan.selectedLayerIDs); !chosen.empty()) {
        plan.primarySelectionID = plan.layers[chosen.back()].id;
    }
    return plan;
}

} // namespace ImageEditorLayerHierarchyGrouping

} // namespace nilt
