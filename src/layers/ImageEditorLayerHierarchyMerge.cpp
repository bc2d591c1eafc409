/*
 * Merging runs in two steps over one layer list: a source planner picks the ids to consume plus
 * the slot, parent and clipping base of the merged layer, and resultPlan later builds the new list
 * from that plan and the finished layer. Index 0 is the bottom of the stack, and indices from the
 * id table come back in that order, which both steps rely on. The plan stores a bare index, so
 * resultPlan has to be given the same list the plan was made from. A merge that cannot be done
 * comes back as an empty optional.
 */
#include "layers/ImageEditorLayerHierarchyMerge.h"

#include "document/layers/ImageEditorLayerLookup.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"

#include <algorithm>

namespace nilt {
namespace {

using Layers = ImageEditorLayerHierarchyMerge::Layers;
using Kind = ImageEditorLayerHierarchyMergeKind;

// Drops selected ids that name no layer, so the planners can compare and count the result without
// meeting stale ids.
std::set<QUuid> liveSelection(const Layers& layers, const std::set<QUuid>& selected)
{
    std::set<QUuid> result;
    for (const std::size_t index : layers.indicesOf(selected))
        result.insert(layers[index].id);
    return result;
}

qsizetype indexOf(const Layers& layers, const QUuid& id) { return layerIndex(layers, id).value_or(-1); }

} // namespace

namespace ImageEditorLayerHierarchyMerge {

std::set<QUuid> mergeSubtreeIDs(const QUuid& id, const Layers& layers)
{
    return ImageEditorLayerCompositeHierarchy::subtreeLayerIDs(id, layers);
}

// One locked layer anywhere in the subtree refuses all of it, even if that layer is hidden. A
// visible group does not count as content, so a group holding only empty groups is refused, as is
// an empty set.
bool canMergeSubtree(const std::set<QUuid>& subtree, const Layers& layers, const ImageEditorLayerPredicate& isLocked,
                     const ImageEditorLayerPredicate& isVisible)
{
    bool any = false;
    bool hasVisibleContent = false;
    for (const std::size_t index : layers.indicesOf(subtree)) {
        const ImageEditorLayer& layer = layers[index];
        any = true;
        if (isLocked(layer))
            return false;
        hasVisibleContent = hasVisibleContent || (!layer.isGroup() && isVisible(layer));
    }
    return any && hasVisibleContent;
}

// With no id found this is the list size, one past the top, which resultPlan treats as "append".
qsizetype lowestSourceIndex(const std::set<QUuid>& ids, const Layers& layers)
{
    const std::vector<std::size_t> indices = layers.indicesOf(ids);
    return qsizetype(indices.empty() ? layers.size() : indices.front());
}

// Layers of other parents are stepped over. In the stack A, c (inside G), G, starting from G at 2
// skips c at 1 and gives 0 for A.
std::optional<qsizetype> lowerSiblingIndex(qsizetype index, const Layers& layers)
{
    if (index <= 0 || index >= qsizetype(layers.size()))
        return std::nullopt;
    for (qsizetype j = index - 1; j >= 0; --j) {
        if (layers[size_t(j)].groupID == layers[size_t(index)].groupID)
            return j;
    }
    return std::nullopt;
}

std::set<QUuid> topLevelSelectedIDs(const Layers& layers, const std::set<QUuid>& ids)
{
    return ImageEditorLayerCompositeHierarchy::rootLayerIDs(layers, ids);
}

// The roots' bases are looked up one by one: a map of every clipping mask's
// base walks the whole stack, and the Layer menu asks on every opening.
std::optional<QUuid> selectedClippingBaseID(const std::set<QUuid>& roots, const std::set<QUuid>& sources,
                                            const Layers& layers)
{
    std::set<QUuid> bases;
    for (const std::size_t index : layers.indicesOf(roots)) {
        const ImageEditorLayer& layer = layers[index];
        if (!layer.isClippingMask)
            return std::nullopt;
        // A mask without a base adds nothing here, and the remaining roots decide the answer.
        if (const auto base = ImageEditorLayerCompositeHierarchy::clippingBaseIndex(qsizetype(index), layers))
            bases.insert(layers[std::size_t(*base)].id);
    }
    // Roots clipped to two different bases have no common one, and a base among the sources
    // disappears in the merge, so neither case can give the merged layer a base. The size test
    // comes first because an empty set has no first element to read.
    if (bases.size() != 1 || sources.contains(*bases.begin()))
        return std::nullopt;
    return *bases.begin();
}

std::optional<ImageEditorLayerMergeSourcePlan>
mergeDownSourcePlan(const Layers& layers, const std::set<QUuid>& selected, const std::optional<QUuid>& activeID,
                    const ImageEditorLayerPredicate& isLocked, const ImageEditorLayerPredicate& isPixelLocked,
                    const ImageEditorLayerPredicate& isVisible)
{
    const std::set<QUuid> live = liveSelection(layers, selected);
    if (!activeID || !live.contains(*activeID))
        return std::nullopt;
    // Cannot be -1: live holds only ids found in layers, and the active id was just checked to be
    // among them.
    const qsizetype a = indexOf(layers, *activeID);
    const ImageEditorLayer& active = layers[size_t(a)];
    if (active.isGroup()) {
        const std::set<QUuid> subtree = mergeSubtreeIDs(active.id, layers);
        // The whole selection has to lie inside the active group; one selected layer outside it
        // refuses the merge. std::ranges::includes needs sorted ranges, which std::set provides.
        if (!std::ranges::includes(subtree, live) || !canMergeSubtree(subtree, layers, isLocked, isVisible))
            return std::nullopt;
        return ImageEditorLayerMergeSourcePlan{Kind::group,    subtree,     lowestSourceIndex(subtree, layers),
                                               active.groupID, {},          active.id,
                                               std::nullopt,   std::nullopt};
    }
    // Merging down takes exactly one selected layer; a wider selection is the business of
    // mergeSelectedSourcePlan.
    if (live.size() != 1 || !isVisible(active) || isLocked(active) || isPixelLocked(active))
        return std::nullopt;
    const std::optional<qsizetype> b = lowerSiblingIndex(a, layers);
    if (!b)
        return std::nullopt;
    const ImageEditorLayer& lower = layers[size_t(*b)];
    // The lower layer is not asked about the full lock: the locked
    // background can receive a merge.
    if (!lower.kind.isPixel() || !isVisible(lower) || isPixelLocked(lower))
        return std::nullopt;
    // The merged layer takes the lower layer's place, so it also inherits that layer's clipping
    // base. A base that is itself one of the two sources is not taken over, since it will no
    // longer exist.
    std::optional<QUuid> clippingBase;
    if (lower.isClippingMask) {
        const std::map<QUuid, QUuid> baseMap = ImageEditorLayerCompositeHierarchy::clippingBaseIDs(layers);
        if (const auto it = baseMap.find(lower.id);
            it != baseMap.end() && it->second != active.id && it->second != lower.id)
            clippingBase = it->second;
    }
    // Both layers are consumed and the result goes to the lower one's slot. With the lower at 3
    // and the active at 5, the layer at 4 ends up directly above the merged one.
    return ImageEditorLayerMergeSourcePlan{Kind::down, {lower.id, active.id}, *b, lower.groupID, {}, active.id,
                                           lower.id,   clippingBase};
}

std::optional<ImageEditorLayerMergeSourcePlan>
mergeSelectedSourcePlan(const Layers& layers, const std::set<QUuid>& selected, const std::optional<QUuid>& activeID,
                        const ImageEditorLayerPredicate& isLocked, const ImageEditorLayerPredicate& isVisible)
{
    const std::set<QUuid> live = liveSelection(layers, selected);
    const std::set<QUuid> roots = topLevelSelectedIDs(layers, live);
    std::set<QUuid> mergeable;
    std::set<QUuid> sources;
    // Roots are judged one at a time: a hidden one, or one whose subtree cannot merge, is skipped
    // without refusing the others.
    for (const std::size_t index : layers.indicesOf(roots)) {
        const ImageEditorLayer& layer = layers[index];
        if (!isVisible(layer))
            continue;
        std::set<QUuid> subtree = mergeSubtreeIDs(layer.id, layers);
        if (!canMergeSubtree(subtree, layers, isLocked, isVisible))
            continue;
        mergeable.insert(layer.id);
        sources.merge(subtree);
    }
    const ImageEditorLayer* first = nullptr;
    const ImageEditorLayer* topmost = nullptr;
    // Indices rise, so first ends as the bottom root and topmost as the highest. Only roots that
    // passed the filter must share a parent; a skipped root elsewhere does not matter.
    for (const std::size_t index : layers.indicesOf(mergeable)) {
        const ImageEditorLayer& layer = layers[index];
        if (!first)
            first = &layer;
        else if (layer.groupID != first->groupID)
            return std::nullopt;
        topmost = &layer;
    }
    // A lone plain layer has nothing to merge with, while a lone group can still be flattened.
    if (!first || (mergeable.size() == 1 && !first->isGroup()))
        return std::nullopt;
    const bool singleGroup = mergeable.size() == 1;
    std::set<QUuid> retained;
    // Whatever was selected but not consumed, such as a hidden root, stays selected afterwards.
    std::ranges::set_difference(live, sources, std::inserter(retained, retained.end()));
    // The primary id, clipping base and insertion index all read sources, so they are worked out
    // before the plan below moves it away.
    const QUuid primary = activeID && sources.contains(*activeID) ? *activeID : topmost->id;
    const std::optional<QUuid> clippingBase = selectedClippingBaseID(mergeable, sources, layers);
    const qsizetype insertion = lowestSourceIndex(sources, layers);
    return ImageEditorLayerMergeSourcePlan{singleGroup ? Kind::group : Kind::selected,
                                           std::move(sources),
                                           insertion,
                                           first->groupID,
                                           std::move(retained),
                                           primary,
                                           std::nullopt,
                                           clippingBase};
}

// Expects the new list with the merged layer already in place, and oldBaseMap taken from the list
// before the merge. A mask stays on only if its position still gives it the base it had, with a
// consumed base counting as the merged layer. Masks are only ever switched off here, never
// switched on.
void repairClippingMasks(Layers& layers, const ImageEditorLayerMergeSourcePlan& plan,
                         const std::map<QUuid, QUuid>& oldBaseMap, const ImageEditorLayer& merged)
{
    // Read in place and written only where a mask is released: a write of
    // every layer copied each record the plan shares with the document.
    for (qsizetype i = 0; i < qsizetype(layers.size()); ++i) {
        const ImageEditorLayer& layer = layers[size_t(i)];
        if (!layer.isClippingMask)
            continue;
        std::optional<QUuid> expected;
        if (layer.id == merged.id) {
            expected = plan.clippingBaseID;
        } else if (const auto it = oldBaseMap.find(layer.id); it != oldBaseMap.end()) {
            // If a mask was clipped to B and B was consumed, it must now find the merged layer
            // beneath it; otherwise it must still find B.
            expected = plan.sourceLayerIDs.contains(it->second) ? merged.id : it->second;
        }
        std::optional<QUuid> actual;
        if (const auto base = ImageEditorLayerCompositeHierarchy::clippingBaseIndex(i, layers))
            actual = layers[size_t(*base)].id;
        // A mask with no expected base is released as well, even if its new position happens to
        // offer one.
        if (!expected || actual != expected)
            layers.edit(size_t(i)).isClippingMask = false;
    }
}

ImageEditorLayerMergeResultPlan resultPlan(const ImageEditorLayerMergeSourcePlan& plan, const ImageEditorLayer& merged,
                                           const Layers& layers)
{
    // Taken before the sources leave the list, because repairClippingMasks needs to know which
    // masks were clipped to them.
    const std::map<QUuid, QUuid> baseMap = ImageEditorLayerCompositeHierarchy::clippingBaseIDs(layers);
    ImageEditorLayer m = merged;
    m.groupID = plan.parentGroupID;
    m.isClippingMask = plan.clippingBaseID.has_value();
    m.linkedLayerIDs = ImageEditorLayerCompositeHierarchy::inheritedLinkedLayerIDs(plan.sourceLayerIDs, layers);

    ImageEditorLayerMergeResultPlan result;
    result.layers.reserve(layers.size() + 1);
    // The sources' places from the id table, bottom first: testing every
    // layer's id against them cost a large stack a set search a layer.
    const std::vector<std::size_t> sources = layers.indicesOf(plan.sourceLayerIDs);
    auto nextSource = sources.begin();
    for (qsizetype i = 0; i < qsizetype(layers.size()); ++i) {
        // Tested before the source is skipped, so the merged layer lands in the lowest source's
        // slot. With five layers, sources at 1 and 3 and insertion at 1, the result is layer 0,
        // merged, layer 2, layer 4.
        if (i == plan.insertionIndex)
            result.layers.push_back(m);
        // One cursor is enough because the source indices rise together with i.
        if (nextSource != sources.end() && *nextSource == std::size_t(i))
            ++nextSource;
        else
            result.layers.push_back(layers.record(size_t(i)));
    }
    // The loop never reaches an index equal to the list size, so that insertion is made here, on
    // top.
    if (plan.insertionIndex >= qsizetype(layers.size()))
        result.layers.push_back(m);
    ImageEditorLayerCompositeHierarchy::relinkToComposite(result.layers, plan.sourceLayerIDs, m.id);
    repairClippingMasks(result.layers, plan, baseMap, m);
    ImageEditorLayerCompositeHierarchy::normalizeLinks(result.layers);
    // Looked up in the new list, so a retained id that no longer names a layer is dropped.
    for (const std::size_t index : result.layers.indicesOf(plan.retainedSelectionIDs))
        result.selectedLayerIDs.insert(result.layers[index].id);
    result.selectedLayerIDs.insert(m.id);
    result.primarySelectionID = m.id;
    return result;
}

} // namespace ImageEditorLayerHierarchyMerge

} // namespace nilt
