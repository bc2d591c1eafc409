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

// The groupable layers' ids and every index that holds one of them, in
// stack order.
struct GroupableLayers {
    std::set<QUuid> ids;
    std::vector<std::size_t> indices;
};

std::optional<GroupableLayers> groupableLayers(const Layers& layers, const std::set<QUuid>& selected,
                                               const ImageEditorLayerPredicate& isLocked)
{
    std::vector<std::size_t> found = layers.indicesOf(selected);
    std::vector<QUuid> unlocked;
    unlocked.reserve(found.size());
    for (const std::size_t i : found) {
        if (!isLocked(layers[i]))
            unlocked.push_back(layers[i].id);
    }
    if (unlocked.empty())
        return std::nullopt;
    GroupableLayers result;
    // With none of them locked, the layers holding their ids are the very
    // ones found: looking them up again cost grouping half a long stack a
    // second search of every id.
    const bool noneLocked = unlocked.size() == found.size();
    result.ids = uuidSetOf(std::move(unlocked));
    result.indices = noneLocked ? std::move(found) : layers.indicesOf(result.ids);
    std::set<std::optional<QUuid>> parents;
    for (const std::size_t i : result.indices)
        parents.insert(effectiveParent(layers[i], result.ids, layers));
    if (parents.size() != 1)
        return std::nullopt;
    return result;
}

} // namespace

namespace ImageEditorLayerHierarchyGrouping {

std::optional<std::set<QUuid>> groupableLayerIDs(const Layers& layers, const std::set<QUuid>& selected,
                                                 const ImageEditorLayerPredicate& isLocked)
{
    std::optional<GroupableLayers> groupable = groupableLayers(layers, selected, isLocked);
    if (!groupable)
        return std::nullopt;
    return std::move(groupable->ids);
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
    std::optional<GroupableLayers> groupable = groupableLayers(layers, selected, isLocked);
    if (!groupable)
        return std::nullopt;
    const std::set<QUuid>& grouped = groupable->ids;
    // The grouped layers and their members are visited through the id
    // table, and the layers outside the span they lie in keep their places:
    // only the span is split into the block and the rest.
    const std::vector<std::size_t>& groupedIndices = groupable->indices;
    std::set<QUuid> members;
    for (const std::size_t i : groupedIndices) {
        if (layers[i].isGroup())
            members.merge(descendantLayerIDs(layers[i].id, layers));
    }
    const qsizetype top = qsizetype(groupedIndices.back());
    const ImageEditorLayer* lowest = &layers[groupedIndices.front()];

    ImageEditorLayer group = groupLayer;
    group.groupID = effectiveParent(*lowest, grouped, layers);
    group.isGroupExpanded = true;

    // Without a group among them the members are the grouped layers alone.
    std::vector<std::size_t> memberIndices;
    if (!members.empty()) {
        members.insert(grouped.begin(), grouped.end());
        memberIndices = layers.indicesOf(members);
    }
    const std::vector<std::size_t>& memberAt = members.empty() ? groupedIndices : memberIndices;
    const std::size_t first = memberAt.front();
    const std::size_t last = memberAt.back();
    std::vector<ImageEditorDocumentLayers::Record> block;
    std::vector<ImageEditorDocumentLayers::Record> between;
    std::size_t insertion = 0;
    auto member = memberAt.begin();
    // A member is grouped when it holds a grouped id, which the indices of
    // those ids tell in step with the walk rather than a search of the set
    // for each member.
    auto groupedAt = groupedIndices.begin();
    for (std::size_t i = first; i <= last; ++i) {
        const ImageEditorLayer& layer = layers[i];
        if (member == memberAt.end() || *member != i) {
            between.push_back(layers.record(i));
            if (qsizetype(i) < top)
                ++insertion;
            continue;
        }
        ++member;
        while (groupedAt != groupedIndices.end() && *groupedAt < i)
            ++groupedAt;
        if (groupedAt == groupedIndices.end() || *groupedAt != i) {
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
    std::ranges::set_difference(selected, grouped, std::back_inserter(left));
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
