/*
 * Works out group ancestry, clipping bases and insertion points on a flat, bottom-to-top layer
 * list, where nesting exists only as group ids. From these it plans where a stamped layer goes,
 * and builds the list that results when several layers are replaced by one composite. That
 * replacement runs in a fixed order: copy the survivors, place the composite, then repair links
 * and clipping masks. The only state kept between calls is a pair of atomics that let link
 * normalization skip records it already knows to link nothing.
 */
#include "layers/ImageEditorLayerCompositeHierarchy.h"

#include "document/layers/ImageEditorLayerLookup.h"

#include <QHash>

#include <algorithm>
#include <atomic>

namespace nilt {
namespace {

using Layers = ImageEditorLayerCompositeHierarchy::Layers;

// The contains test is needed because inserting an existing key in a QHash would replace its
// value, and the topmost duplicate would win.
QHash<QUuid, qsizetype> indexByID(const Layers& layers)
{
    QHash<QUuid, qsizetype> result;
    result.reserve(qsizetype(layers.size()));
    for (qsizetype i = 0; i < qsizetype(layers.size()); ++i)
        if (!result.contains(layers[size_t(i)].id))
            result.insert(layers[size_t(i)].id, i); // the first match wins, as a scan from the bottom finds it
    return result;
}

// Identity of the list last found to link nothing. Relaxed order is enough, as it is only a hint:
// when another thread has replaced it, the worst outcome is a full read of the list.
std::atomic<std::uint64_t> listWithoutLinks{0};
std::atomic<std::int64_t> linkNormalizationReadCount{0};

// Without an index the answer is the top of the stack. With 5 layers, index 2 gives 3 and no index
// gives 5.
qsizetype insertionAbove(std::optional<qsizetype> index, const Layers& layers)
{
    const qsizetype count = qsizetype(layers.size());
    return index ? std::min(count, *index + 1) : count;
}

} // namespace

namespace ImageEditorLayerCompositeHierarchy {

// Tests the ancestors, not the layer itself. An id in the set counts as soon as the chain names
// it, before it is known whether such a group exists, so callers should pass ids that are present
// in the list.
bool hasAncestorIn(const ImageEditorLayer& layer, const std::set<QUuid>& ids, const Layers& layers)
{
    std::optional<QUuid> g = layer.groupID;
    std::set<QUuid> visited;
    while (g) {
        // Meeting a group twice means the parents form a loop, which would otherwise never end.
        if (!visited.insert(*g).second)
            return false;
        if (ids.contains(*g))
            return true;
        const ImageEditorLayer* parent = findGroup(layers, *g);
        if (!parent)
            return false;
        g = parent->groupID;
    }
    return false;
}

// Climbs from a layer to its top-level container: a layer in group B inside group A gives A, and
// one outside any group gives its own id. A parent that cannot be found, or a loop, ends the climb
// at the last layer reached. Only an unknown id gives nothing.
std::optional<QUuid> outermostAncestorID(const QUuid& id, const Layers& layers)
{
    const ImageEditorLayer* current = findLayer(layers, id);
    if (!current)
        return std::nullopt;
    std::set<QUuid> visited{id};
    while (current->groupID && !visited.contains(*current->groupID)) {
        const ImageEditorLayer* parent = findGroup(layers, *current->groupID);
        if (!parent)
            break;
        visited.insert(*current->groupID);
        current = parent;
    }
    return current->id;
}

// Drops whatever a chosen ancestor already covers: a group chosen together with its child leaves
// just the group.
std::set<QUuid> rootLayerIDs(const Layers& layers, const std::set<QUuid>& ids)
{
    std::set<QUuid> result;
    for (const std::size_t i : layers.indicesOf(ids)) {
        if (!hasAncestorIn(layers[i], ids, layers))
            result.insert(layers[i].id);
    }
    return result;
}

// The id itself is part of the result, even when no such layer exists. Each group taken from the
// stack costs one pass over the whole list.
std::set<QUuid> subtreeLayerIDs(const QUuid& id, const Layers& layers)
{
    std::set<QUuid> result{id};
    if (!findGroup(layers, id))
        return result;
    std::vector<QUuid> stack{id};
    while (!stack.empty()) {
        const QUuid parent = stack.back();
        stack.pop_back();
        for (const ImageEditorLayer& layer : layers) {
            // A group is pushed only on its first insertion, so groups that contain each other do
            // not keep the loop running.
            if (layer.groupID == parent && result.insert(layer.id).second && layer.isGroup())
                stack.push_back(layer.id);
        }
    }
    return result;
}

// Measures by top-level containers, not by the layers themselves: for a layer inside a group at
// index 4 and a loose layer at index 2 the answer is 4. Ids that lead to no layer are passed over.
std::optional<qsizetype> topmostRootIndex(const std::set<QUuid>& ids, const Layers& layers)
{
    const auto index = indexByID(layers);
    std::optional<qsizetype> result;
    for (const QUuid& id : ids) {
        const std::optional<QUuid> ancestor = outermostAncestorID(id, layers);
        if (!ancestor)
            continue;
        if (const auto it = index.constFind(*ancestor); it != index.cend())
            result = std::max(result.value_or(*it), *it);
    }
    return result;
}

std::set<QUuid> stampSourceLayerIDs(const Layers& layers, const ImageEditorLayerPredicate& predicate)
{
    std::set<QUuid> result;
    // A group is left out even if the predicate accepts it. Its members are tested on their own,
    // so the predicate has to take account of a hidden parent if that matters.
    for (const ImageEditorLayer& layer : layers) {
        if (!layer.isGroup() && predicate(layer))
            result.insert(layer.id);
    }
    return result;
}

// The stamp has no parent group, so it goes above the whole top-level container of the highest
// source, never between the members of a group.
std::optional<ImageEditorLayerStampPlan> makeVisibleStampPlan(const Layers& layers, const std::set<QUuid>& sources)
{
    if (sources.empty())
        return std::nullopt;
    return ImageEditorLayerStampPlan{sources, std::nullopt, insertionAbove(topmostRootIndex(sources, layers), layers)};
}

std::optional<ImageEditorLayerStampPlan> makeSelectedStampPlan(const Layers& layers, const std::set<QUuid>& selected)
{
    // Stale ids have to go first: the id of a group no longer in the list would still count as an
    // ancestor in rootLayerIDs and push its former members out of the roots.
    std::set<QUuid> present;
    for (const std::size_t index : layers.indicesOf(selected))
        present.insert(layers[index].id);
    const std::set<QUuid> roots = rootLayerIDs(layers, present);
    std::vector<qsizetype> rootIndices;
    // The last entry is used below as the topmost root, so this relies on indicesOf giving indices
    // from bottom to top.
    for (const std::size_t index : layers.indicesOf(roots))
        rootIndices.push_back(qsizetype(index));
    if (rootIndices.empty())
        return std::nullopt;
    ImageEditorLayerStampPlan plan;
    for (const QUuid& root : roots)
        plan.sourceLayerIDs.merge(subtreeLayerIDs(root, layers));
    const std::optional<QUuid> firstParent = layers[size_t(rootIndices.front())].groupID;
    const bool shareParent =
        std::ranges::all_of(rootIndices, [&](qsizetype i) { return layers[size_t(i)].groupID == firstParent; });
    // Roots with a common parent keep the stamp beside them: roots at 3 and 5 in one group give
    // index 6 in that group. With mixed parents it goes to the top level, above the highest
    // container.
    if (shareParent) {
        plan.parentGroupID = firstParent;
        plan.insertionIndex = insertionAbove(rootIndices.back(), layers);
    } else {
        plan.insertionIndex = insertionAbove(topmostRootIndex(plan.sourceLayerIDs, layers), layers);
    }
    return plan;
}

// Adds groups whose members are all going, so that no emptied group stays behind. It repeats
// because an outer group may be covered only after an inner one was added, and it stops after a
// pass that adds nothing.
std::set<QUuid> absorbingCoveredGroups(const Layers& layers, const std::set<QUuid>& ids,
                                       const ImageEditorLayerPredicate& predicate)
{
    std::set<QUuid> result = ids;
    bool added = true;
    while (added) {
        added = false;
        for (const ImageEditorLayer& group : layers) {
            if (!group.isGroup() || result.contains(group.id) || !predicate(group))
                continue;
            // A group without members passes this test as well, so it is absorbed whenever the
            // predicate accepts it.
            const bool covered = std::ranges::all_of(layers, [&](const ImageEditorLayer& member) {
                return member.groupID != group.id || result.contains(member.id);
            });
            if (covered) {
                result.insert(group.id);
                added = true;
            }
        }
    }
    return result;
}

std::optional<ImageEditorLayerCompositeResultPlan> makeCompositeResultPlan(const Layers& layers,
                                                                           const std::set<QUuid>& sources,
                                                                           const ImageEditorLayer& composite,
                                                                           const ImageEditorLayerPredicate& predicate)
{
    if (sources.size() < 2)
        return std::nullopt;
    const qsizetype anchor = topmostRootIndex(sources, layers).value_or(qsizetype(layers.size()));
    const std::set<QUuid> removed = absorbingCoveredGroups(layers, sources, predicate);
    // Taken from the old list, because the bases that are about to be removed can no longer be
    // found in the new one.
    const std::map<QUuid, QUuid> baseMap = clippingBaseIDs(layers);
    // The composite keeps its own id and content, but goes to the top level, unclipped, with the
    // outward links of all it replaces.
    ImageEditorLayer merged = composite;
    merged.groupID.reset();
    merged.isClippingMask = false;
    merged.linkedLayerIDs = inheritedLinkedLayerIDs(removed, layers);

    Layers result;
    result.reserve(layers.size() + 1);
    bool placed = false;
    for (qsizetype i = 0; i < qsizetype(layers.size()); ++i) {
        if (!removed.contains(layers[size_t(i)].id))
            result.push_back(layers.record(size_t(i)));
        // Checked whether or not the anchor itself survived, so the composite takes its place:
        // with top-level layers 0 to 4 and sources 1 and 3, the result is 0, 2, composite, 4.
        if (i == anchor) {
            result.push_back(merged);
            placed = true;
        }
    }
    if (!placed)
        result.push_back(merged);
    // Must run before normalizeLinks, which drops ids missing from the list: a one-way link from a
    // survivor to a removed layer would be lost instead of passing to the composite.
    relinkToComposite(result, removed, merged.id);
    releaseStaleClippingMasks(result, removed, baseMap, merged.id);
    normalizeLinks(result);
    return ImageEditorLayerCompositeResultPlan{std::move(result), merged.id};
}

// The base is the nearest ordinary layer below in the same group. Other clipping masks are
// skipped, so two masks stacked on layer 0 both have 0 as their base. Layers of other groups are
// stepped over and do not end the search.
std::optional<qsizetype> clippingBaseIndex(qsizetype index, const Layers& layers)
{
    if (index <= 0 || index >= qsizetype(layers.size()) || !layers[size_t(index)].isClippingMask)
        return std::nullopt;
    const std::optional<QUuid>& groupID = layers[size_t(index)].groupID;
    for (qsizetype i = index - 1; i >= 0; --i) {
        const ImageEditorLayer& candidate = layers[size_t(i)];
        if (candidate.isGroup() || candidate.isAdjustmentLayer() || candidate.isFilterLayer()
            || candidate.isClippingMask)
            continue;
        if (candidate.groupID == groupID)
            return i;
    }
    return std::nullopt;
}

std::map<QUuid, QUuid> clippingBaseIDs(const Layers& layers)
{
    std::map<QUuid, QUuid> result;
    for (qsizetype i = 1; i < qsizetype(layers.size()); ++i) {
        if (const std::optional<qsizetype> base = clippingBaseIndex(i, layers))
            result.emplace(layers[size_t(i)].id, layers[size_t(*base)].id);
    }
    return result;
}

std::set<QUuid> inheritedLinkedLayerIDs(const std::set<QUuid>& removed, const Layers& layers)
{
    std::set<QUuid> result;
    // The removed layers from the id table: a walk of a large stack tested
    // every layer's id against them.
    for (const std::size_t index : layers.indicesOf(removed)) {
        const ImageEditorLayer& layer = layers[index];
        for (const QUuid& id : layer.linkedLayerIDs) {
            if (!removed.contains(id))
                result.insert(id);
        }
    }
    return result;
}

void relinkToComposite(Layers& layers, const std::set<QUuid>& removed, const QUuid& compositeID)
{
    const auto isRemoved = [&](const QUuid& id) { return removed.contains(id); };
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const ImageEditorLayer& layer = layers[i];
        if (layer.id == compositeID || !std::ranges::any_of(layer.linkedLayerIDs, isRemoved))
            continue;
        // Only layers with an affected link are opened for editing. Several removed links collapse
        // into a single one to the composite.
        std::set<QUuid>& links = layers.edit(i).linkedLayerIDs;
        std::erase_if(links, isRemoved);
        links.insert(compositeID);
    }
}

// A mask survives only if it still clips to its old base, or to the composite when that base was
// merged. Otherwise it would silently clip to some other layer.
void releaseStaleClippingMasks(Layers& layers, const std::set<QUuid>& removed, const std::map<QUuid, QUuid>& baseMap,
                               const QUuid& compositeID)
{
    // Order matters: a mask released lower down can itself become the base found for a mask above
    // it, which then no longer matches and is released too.
    for (qsizetype i = 0; i < qsizetype(layers.size()); ++i) {
        const ImageEditorLayer& layer = layers[size_t(i)];
        if (!layer.isClippingMask)
            continue;
        std::optional<QUuid> expected;
        if (const auto it = baseMap.find(layer.id); it != baseMap.end())
            expected = removed.contains(it->second) ? compositeID : it->second;
        std::optional<QUuid> current;
        if (const std::optional<qsizetype> base = clippingBaseIndex(i, layers))
            current = layers[size_t(*base)].id;
        if (!expected || current != expected)
            layers.edit(size_t(i)).isClippingMask = false;
    }
}

// Afterwards no layer links to itself or to an id outside the list, and each link is present on
// both sides.
void normalizeLinks(Layers& layers)
{
    // Read in place and written only where a link changes: a large stack
    // mostly links nothing, and then needs no index of its ids. The last
    // list found linking nothing is known by its identity, so of a list
    // written from it only the records written since are looked at.
    const Layers& read = layers;
    std::size_t from = 0;
    std::size_t to = read.size();
    if (const std::optional<Layers::Lineage> lineage =
            read.lineageSince(listWithoutLinks.load(std::memory_order_relaxed))) {
        // Only the span between the kept ends is read: of 100 layers with 40 kept below and 59
        // kept above, just index 40.
        from = lineage->keptBelow;
        to = read.size() - lineage->keptAbove;
    }
    linkNormalizationReadCount.fetch_add(std::int64_t(to - from), std::memory_order_relaxed);
    if (std::all_of(read.begin() + std::ptrdiff_t(from), read.begin() + std::ptrdiff_t(to),
                    [](const ImageEditorLayer& layer) { return layer.linkedLayerIDs.empty(); })) {
        // Holds for the whole list, not just the span read, since the kept records come from a
        // list that linked nothing.
        listWithoutLinks.store(read.identity(), std::memory_order_relaxed);
        return;
    }
    const auto index = indexByID(layers);
    // Dropping comes first because the next loop looks up each remaining id without a check, and a
    // missing id would come back as index 0 and link the bottom layer.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const QUuid self = read[i].id;
        const auto dropped = [&](const QUuid& id) { return id == self || !index.contains(id); };
        if (std::ranges::any_of(read[i].linkedLayerIDs, dropped))
            std::erase_if(layers.edit(i).linkedLayerIDs, dropped);
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // A copy, so that the walk does not depend on a record while others are being edited.
        const std::set<QUuid> links = read[i].linkedLayerIDs;
        for (const QUuid& id : links) {
            const auto other = size_t(index.value(id));
            if (!read[other].linkedLayerIDs.contains(read[i].id))
                layers.edit(other).linkedLayerIDs.insert(read[i].id);
        }
    }
}

// A running total of the spans given to the check for links. A span counts in full even if the
// check stops early, and the passes that repair links are not included.
std::int64_t linkNormalizationLayersRead() { return linkNormalizationReadCount.load(); }

} // namespace ImageEditorLayerCompositeHierarchy

} // namespace nilt
