/*
 * Plans moving selected layers into a group above them or out of the group they are in. Both
 * planners reduce the selection to its movable roots, split the stack into moving and staying
 * records, give only the roots a new parent, and insert the moving block beside the group
 * concerned. Descendants keep their own group ids and travel along with their root. The input list
 * is left as it was; the plan carries a new one, and a move that changes nothing structurally
 * yields no plan.
 */
#include "layers/ImageEditorLayerHierarchyMovement.h"

#include "document/layers/ImageEditorLayerLookup.h"
#include "layers/ImageEditorLayerHierarchyGrouping.h"
#include "layers/ImageEditorVisibleLayerMove.h"

#include <algorithm>
#include <map>

namespace nilt {
namespace {

using Layers = ImageEditorLayerHierarchyMovement::Layers;

qsizetype indexOfLayer(const Layers& layers, const QUuid& id) { return layerIndex(layers, id).value_or(-1); }

} // namespace

namespace ImageEditorLayerHierarchyMovement {

// A layer nested in a selected group is not a root, since it moves with that group. Nesting is
// judged before locks: with a locked group and its child both selected, the child counts as nested
// and the group as locked, so neither moves.
std::set<QUuid> movableRootLayerIDs(const Layers& layers, const std::set<QUuid>& selected,
                                    const ImageEditorLayerPredicate& isLocked)
{
    const std::vector<std::size_t> picked = layers.indicesOf(selected);
    std::set<QUuid> nested;
    for (const std::size_t i : picked) {
        if (layers[i].isGroup())
            nested.merge(ImageEditorLayerHierarchyGrouping::descendantLayerIDs(layers[i].id, layers));
    }
    std::set<QUuid> result;
    for (const std::size_t i : picked) {
        if (!nested.contains(layers[i].id) && !isLocked(layers[i]))
            result.insert(layers[i].id);
    }
    return result;
}

// The roots plus everything inside those that are groups. The plans lift out this whole set, so a
// group is never separated from its members.
std::set<QUuid> movingLayerIDs(const std::set<QUuid>& roots, const Layers& layers)
{
    std::set<QUuid> result = roots;
    for (const QUuid& root : roots) {
        const qsizetype i = indexOfLayer(layers, root);
        if (i >= 0 && layers[size_t(i)].isGroup())
            result.merge(ImageEditorLayerHierarchyGrouping::descendantLayerIDs(root, layers));
    }
    return result;
}

// Finds the nearest unlocked group above the topmost root at the same level. Roots with different
// parents have no common level and give nothing.
std::optional<QUuid> findTargetGroupID(const std::set<QUuid>& roots, const Layers& layers,
                                       const ImageEditorLayerPredicate& isLocked)
{
    const std::vector<std::size_t> rootIndices = layers.indicesOf(roots);
    // front() and back() below need at least one index.
    if (rootIndices.empty())
        return std::nullopt;
    const std::optional<QUuid> parent = layers[rootIndices.front()].groupID;
    if (std::ranges::any_of(rootIndices, [&](std::size_t i) { return layers[i].groupID != parent; }))
        return std::nullopt;
    const std::set<QUuid> moving = movingLayerIDs(roots, layers);
    // Starts just past the highest root: with roots at 1 and 3 the search begins at 4. Groups
    // lower in the stack are not considered.
    for (qsizetype i = qsizetype(rootIndices.back()) + 1; i < qsizetype(layers.size()); ++i) {
        const ImageEditorLayer& layer = layers[size_t(i)];
        if (layer.isGroup() && layer.groupID == parent && !moving.contains(layer.id) && !isLocked(layer))
            return layer.id;
    }
    return std::nullopt;
}

// Pairs come out in stack order, bottom first, with the root itself included in its set.
std::vector<std::pair<QUuid, std::set<QUuid>>> subtreeLayerIDs(const std::set<QUuid>& roots, const Layers& layers)
{
    std::vector<std::pair<QUuid, std::set<QUuid>>> result;
    for (const ImageEditorLayer& layer : layers) {
        if (!roots.contains(layer.id))
            continue;
        std::set<QUuid> subtree{layer.id};
        if (layer.isGroup())
            subtree.merge(ImageEditorLayerHierarchyGrouping::descendantLayerIDs(layer.id, layers));
        result.emplace_back(layer.id, std::move(subtree));
    }
    return result;
}

bool isBelowInStack(const QUuid& a, const QUuid& b, const Layers& layers)
{
    const auto position = [&](const QUuid& id) {
        const qsizetype i = indexOfLayer(layers, id);
        // A missing id counts as lying above the whole stack. Two missing ids compare equal, which
        // keeps the ordering valid for sorting.
        return i < 0 ? qsizetype(layers.size()) : i;
    };
    return position(a) < position(b);
}

// Keeps the full selection that exists in the new list, including layers that did not move.
ImageEditorLayerGroupMovementPlan makePlan(Layers layers, const std::set<QUuid>& selected,
                                           const std::optional<QUuid>& activeID,
                                           const std::optional<QUuid>& targetGroupID)
{
    ImageEditorLayerGroupMovementPlan plan;
    for (const ImageEditorLayer& layer : layers) {
        if (selected.contains(layer.id))
            plan.selectedLayerIDs.insert(layer.id);
    }
    // The topmost selected layer stands in when the active one is absent or not selected. This
    // reads layers, so it has to come before the list is moved into the plan.
    plan.primarySelectionID = activeID && plan.selectedLayerIDs.contains(*activeID)
                                  ? activeID
                                  : topmostLayerIDIn(layers, plan.selectedLayerIDs);
    plan.layers = std::move(layers);
    plan.targetGroupID = targetGroupID;
    return plan;
}

std::optional<ImageEditorLayerGroupMovementPlan> moveIntoGroupPlan(const Layers& layers,
                                                                   const std::set<QUuid>& selected,
                                                                   const std::optional<QUuid>& activeID,
                                                                   const ImageEditorLayerPredicate& isLocked)
{
    const std::set<QUuid> roots = movableRootLayerIDs(layers, selected, isLocked);
    const std::optional<QUuid> target = findTargetGroupID(roots, layers, isLocked);
    if (!target)
        return std::nullopt;
    const std::set<QUuid> moving = movingLayerIDs(roots, layers);
    Layers block;
    Layers rest;
    // The records themselves: a copy of every layer made the history retain
    // the whole stack anew.
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        const ImageEditorLayer& layer = *it;
        // Both halves keep their stack order, so the moved layers stay in the same order relative
        // to each other.
        if (!moving.contains(layer.id)) {
            rest.push_back(it.record());
            continue;
        }
        block.push_back(it.record());
        // Only roots get the target as parent; rewriting a descendant too would flatten the groups
        // inside the block.
        if (roots.contains(layer.id))
            block.editBack().groupID = target;
    }
    // Searched in rest, because taking out the moving layers shifts the indices of the original
    // list.
    const qsizetype at = indexOfLayer(rest, *target);
    if (at < 0)
        return std::nullopt;
    rest.edit(size_t(at)).isGroupExpanded = true;
    // Inserting at the group's own index puts the block directly beneath it. Moving A in the stack
    // A, B, c, G, with c inside G, leaves B, c, G with G at 2 and gives B, c, A, G.
    rest.insert(rest.begin() + at, block.begin(), block.end());
    if (!ImageEditorVisibleLayerMove::hasStructuralChange(layers, rest))
        return std::nullopt;
    return makePlan(std::move(rest), selected, activeID, target);
}

std::optional<ImageEditorLayerGroupMovementPlan> moveOutOfGroupPlan(const Layers& layers,
                                                                    const std::set<QUuid>& selected,
                                                                    const std::optional<QUuid>& activeID,
                                                                    const ImageEditorLayerPredicate& isLocked)
{
    const std::set<QUuid> roots = movableRootLayerIDs(layers, selected, isLocked);
    if (roots.empty())
        return std::nullopt;
    std::map<QUuid, QUuid> parentOfRoot;
    std::map<QUuid, std::optional<QUuid>> newParentOfRoot;
    for (const ImageEditorLayer& layer : layers) {
        if (!roots.contains(layer.id))
            continue;
        const ImageEditorLayer* parent = layer.groupID ? findGroup(layers, *layer.groupID) : nullptr;
        // A single root already at the top level, or whose group id finds no group, refuses the
        // move for all roots.
        if (!parent)
            return std::nullopt;
        parentOfRoot.emplace(layer.id, parent->id);
        // The new parent is the old parent's own parent, so a root climbs one level; an empty
        // value means the top level.
        newParentOfRoot.emplace(layer.id, parent->groupID);
    }
    const auto subtrees = subtreeLayerIDs(roots, layers);
    std::set<QUuid> moving;
    for (const auto& [root, subtree] : subtrees)
        moving.insert(subtree.begin(), subtree.end());

    Layers movingLayers;
    Layers result;
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        const ImageEditorLayer& layer = *it;
        if (!moving.contains(layer.id)) {
            result.push_back(it.record());
            continue;
        }
        movingLayers.push_back(it.record());
        // Descendants are not in this map and so keep their group id.
        if (const auto it = newParentOfRoot.find(layer.id); it != newParentOfRoot.end())
            movingLayers.editBack().groupID = it->second;
    }
    // The map is ordered by root id, so roots sharing a parent need not be neighbours; the search
    // keeps each parent once.
    std::vector<QUuid> parents;
    for (const auto& [root, parent] : parentOfRoot) {
        if (std::ranges::find(parents, parent) == parents.end())
            parents.push_back(parent);
    }
    // Parents are handled bottom to top by their place in the original list, not in the order of
    // their ids.
    std::ranges::stable_sort(parents, [&](const QUuid& a, const QUuid& b) { return isBelowInStack(a, b, layers); });
    for (const QUuid& parent : parents) {
        std::set<QUuid> gathered;
        for (const auto& [root, subtree] : subtrees) {
            if (parentOfRoot.at(root) == parent)
                gathered.insert(subtree.begin(), subtree.end());
        }
        // Looked up anew on each pass, since blocks inserted earlier shift the positions above
        // them.
        const qsizetype at = indexOfLayer(result, parent);
        if (at < 0)
            return std::nullopt;
        Layers block;
        // Filtering the moving layers in their order keeps the stack order across several roots of
        // one parent.
        for (auto it = movingLayers.begin(); it != movingLayers.end(); ++it) {
            if (gathered.contains(it->id))
                block.push_back(it.record());
        }
        // The block goes directly above its former group. With a and b inside G in the stack a, b,
        // G, X, taking both out leaves G, X; G is at 0, so they go in at 1 and give G, a, b, X.
        result.insert(result.begin() + at + 1, block.begin(), block.end());
    }
    if (!ImageEditorVisibleLayerMove::hasStructuralChange(layers, result))
        return std::nullopt;
    return makePlan(std::move(result), selected, activeID, std::nullopt);
}

} // namespace ImageEditorLayerHierarchyMovement

} // namespace nilt
