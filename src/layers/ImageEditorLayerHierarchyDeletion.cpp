#include "layers/ImageEditorLayerHierarchyDeletion.h"

#include "document/layers/ImageEditorLayerLookup.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerHierarchyGrouping.h"

#include <algorithm>

namespace nilt {
namespace {

using Layers = ImageEditorLayerHierarchyDeletion::Layers;

bool hasAncestorAmong(const ImageEditorLayer& layer, const std::set<QUuid>& groups, const Layers& layers)
{
    std::optional<QUuid> g = layer.groupID;
    std::set<QUuid> visited;
    while (g && visited.insert(*g).second) {
        if (groups.contains(*g))
            return true;
        const ImageEditorLayer* parent = firstGroupWithID(layers, *g);
        if (!parent)
            return false;
        g = parent->groupID;
    }
    return false;
}

// The row below the deleted ones (rows are top first), else the nearest
// above, among the layers `isRemaining` holds for.
template <typename IsRemaining>
std::optional<QUuid> neighbourOfDeleted(const std::vector<QUuid>& rows, const IsRemaining& isRemaining,
                                        const std::set<QUuid>& deleted, const std::optional<QUuid>& primaryID)
{
    std::optional<qsizetype> anchor;
    if (primaryID) {
        if (const auto it = std::ranges::find(rows, *primaryID); it != rows.end())
            anchor = it - rows.begin();
    }
    if (!anchor) {
        for (qsizetype i = qsizetype(rows.size()) - 1; i >= 0; --i) {
            if (deleted.contains(rows[size_t(i)])) {
                anchor = i;
                break;
            }
        }
    }
    if (!anchor) {
        const auto it = std::ranges::find_if(rows, isRemaining);
        return it == rows.end() ? std::nullopt : std::optional<QUuid>(*it);
    }
    for (qsizetype i = *anchor + 1; i < qsizetype(rows.size()); ++i) {
        if (isRemaining(rows[size_t(i)]))
            return rows[size_t(i)];
    }
    for (qsizetype i = *anchor - 1; i >= 0; --i) {
        if (isRemaining(rows[size_t(i)]))
            return rows[size_t(i)];
    }
    return std::nullopt;
}

} // namespace

namespace ImageEditorLayerHierarchyDeletion {

namespace {

// The selected layers a deletion takes by themselves: the unlocked ones
// outside a deletable selected group, each with `take(layer)`.
template <typename Take>
void forEachDeletedRoot(const Layers& layers, const std::set<QUuid>& selected,
                        const ImageEditorLayerPredicate& isLocked, const Take& take)
{
    const std::vector<std::size_t> selectedIndices = layers.indicesOf(selected);
    std::set<QUuid> deletableGroups;
    for (const std::size_t i : selectedIndices) {
        if (layers[i].isGroup() && !isLocked(layers[i]))
            deletableGroups.insert(layers[i].id);
    }
    for (const std::size_t i : selectedIndices) {
        const ImageEditorLayer& layer = layers[i];
        if (!isLocked(layer) && !hasAncestorAmong(layer, deletableGroups, layers) && !take(layer))
            return;
    }
}

} // namespace

bool deletesAnyLayer(const Layers& layers, const std::set<QUuid>& selected, const ImageEditorLayerPredicate& isLocked)
{
    return deletesAnyLayer(layers, selected, layers.indicesOf(selected), isLocked);
}

bool deletesAnyLayer(const Layers& layers, const std::set<QUuid>& selected,
                     const std::vector<std::size_t>& selectedIndices, const ImageEditorLayerPredicate& isLocked)
{
    // A group's members go with it: the roots alone tell whether anything
    // goes, and the first one found does. A layer is no root when a group
    // it lies in is selected and unlocked, which its chain of groups tells
    // without a table of every selected group.
    const auto inDeletableGroup = [&](const ImageEditorLayer& layer) {
        std::optional<QUuid> g = layer.groupID;
        std::set<QUuid> visited;
        while (g && visited.insert(*g).second) {
            const ImageEditorLayer* parent = firstGroupWithID(layers, *g);
            if (selected.contains(*g) && parent && !isLocked(*parent))
                return true;
            if (!parent)
                return false;
            g = parent->groupID;
        }
        return false;
    };
    return std::ranges::any_of(selectedIndices, [&](std::size_t i) {
        const ImageEditorLayer& layer = layers[i];
        return !isLocked(layer) && !inDeletableGroup(layer);
    });
}

std::set<QUuid> deletedLayerIDs(const Layers& layers, const std::set<QUuid>& selected,
                                const ImageEditorLayerPredicate& isLocked)
{
    std::set<QUuid> result;
    forEachDeletedRoot(layers, selected, isLocked, [&](const ImageEditorLayer& layer) {
        result.insert(layer.id);
        if (layer.isGroup())
            result.merge(ImageEditorLayerHierarchyGrouping::descendantLayerIDs(layer.id, layers));
        return true;
    });
    return result;
}

std::map<QUuid, QUuid> clippingBaseIDs(const Layers& layers)
{
    return ImageEditorLayerCompositeHierarchy::clippingBaseIDs(layers);
}

std::vector<std::size_t> clippingMasksOnBase(const Layers& layers, std::size_t base)
{
    const ImageEditorLayer& layer = layers[base];
    std::vector<std::size_t> masks;
    if (layer.isGroup() || layer.isAdjustmentLayer() || layer.isFilterLayer() || layer.isClippingMask)
        return masks;
    // A mask's base is the nearest layer below it of its own group that is
    // no mask, group, adjustment or filter: the masks on `base` are those of
    // its group above it, up to the next layer of the group that could be a
    // base itself. A group's layers come from the id table; the top level's
    // are met along the stack.
    const auto meets = [&](std::size_t i) {
        ++ImageEditorLayerHierarchyGrouping::plannedLayerVisitsMade;
        const ImageEditorLayer& above = layers[i];
        if (above.isClippingMask) {
            masks.push_back(i);
            return true;
        }
        return above.isGroup() || above.isAdjustmentLayer() || above.isFilterLayer();
    };
    if (layer.groupID) {
        for (const std::size_t i : layers.indicesInGroup(*layer.groupID)) {
            if (i > base && !meets(i))
                break;
        }
        return masks;
    }
    for (std::size_t i = base + 1; i < layers.size(); ++i) {
        if (!layers[i].groupID) {
            if (!meets(i))
                break;
        } else {
            ++ImageEditorLayerHierarchyGrouping::plannedLayerVisitsMade;
        }
    }
    return masks;
}

std::optional<ImageEditorLayerDeletionPlan> makePlan(const Layers& layers, const std::set<QUuid>& selected,
                                                     const std::optional<QUuid>& primaryID,
                                                     const std::vector<QUuid>& rowOrderLayerIDs,
                                                     const ImageEditorLayerPredicate& isLocked)
{
    const std::set<QUuid> deleted = deletedLayerIDs(layers, selected, isLocked);
    if (deleted.empty())
        return std::nullopt;
    // The deleted layers are found through the id table, and the clipping
    // masks they were the base of along the masks above each: the layers
    // outside the span between them keep their places and records.
    const std::vector<std::size_t> removed = layers.indicesOf(deleted);
    std::set<std::size_t> released;
    for (const std::size_t base : removed) {
        for (const std::size_t mask : clippingMasksOnBase(layers, base)) {
            if (!deleted.contains(layers[mask].id))
                released.insert(mask);
        }
    }
    const std::size_t first = removed.front();
    const std::size_t last = released.empty() ? removed.back() : std::max(removed.back(), *released.rbegin());
    std::vector<ImageEditorDocumentLayers::Record> between;
    auto gone = removed.begin();
    for (std::size_t i = first; i <= last; ++i) {
        ++ImageEditorLayerHierarchyGrouping::plannedLayerVisitsMade;
        if (gone != removed.end() && *gone == i) {
            ++gone;
            continue;
        }
        if (!released.contains(i)) {
            between.push_back(layers.record(i));
            continue;
        }
        ImageEditorLayer unclipped = layers[i];
        unclipped.isClippingMask = false;
        between.push_back(std::make_shared<ImageEditorDocumentLayers::Node>(std::move(unclipped)));
    }
    ImageEditorLayerDeletionPlan plan;
    plan.layers = Layers::spliced(layers, first, std::move(between), layers.size() - 1 - last);
    ImageEditorLayerCompositeHierarchy::normalizeLinks(plan.layers);

    // A delete goes by id, so an id is kept when some layer has it and it is
    // not deleted: asked of the stack's id table for the selection and the
    // rows near the deleted ones alone. A set or a table of every kept id
    // cost a large document most of its deletion.
    const auto isKept = [&](const QUuid& id) { return !deleted.contains(id) && layers.indexOf(id).has_value(); };
    std::set<QUuid> selectedKept;
    for (const std::size_t i : layers.indicesOf(selected)) {
        if (!deleted.contains(layers[i].id))
            selectedKept.insert(layers[i].id);
    }
    // Among the rows only: a layer the panel does not show stays unselected.
    if (!selectedKept.empty()) {
        for (const QUuid& id : rowOrderLayerIDs) {
            if (selectedKept.contains(id))
                plan.selectedLayerIDs.insert(id);
        }
    }
    if (!plan.selectedLayerIDs.empty()) {
        if (primaryID && plan.selectedLayerIDs.contains(*primaryID)) {
            plan.primarySelectionID = primaryID;
        } else {
            plan.primarySelectionID = *std::ranges::find_if(
                rowOrderLayerIDs, [&](const QUuid& id) { return plan.selectedLayerIDs.contains(id); });
        }
        return plan;
    }
    plan.primarySelectionID = neighbourOfDeleted(rowOrderLayerIDs, isKept, deleted, primaryID);
    if (!plan.primarySelectionID && !plan.layers.empty())
        plan.primarySelectionID = plan.layers.back().id;
    if (plan.primarySelectionID)
        plan.selectedLayerIDs.insert(*plan.primarySelectionID);
    return plan;
}

} // namespace ImageEditorLayerHierarchyDeletion

} // namespace nilt
