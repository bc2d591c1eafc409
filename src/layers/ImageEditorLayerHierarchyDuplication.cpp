/*
 * Plans a duplicate of selected layers without touching the stack it is given: the result is a new
 * stack plus the selection to show afterwards. The selection is first reduced to its roots, and
 * roots that share a parent form one cluster together with everything nested in them. Fresh ids
 * are handed out for the whole plan before any copy is made, so that parents and links among the
 * copies can be translated through one source-to-copy map. A cheaper yes-or-no question walks up
 * from single selected layers instead, and both routes add to a process-wide count of ids read.
 */
#include "layers/ImageEditorLayerHierarchyDuplication.h"

#include "document/layers/ImageEditorLayerLookup.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerHierarchyGrouping.h"

#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <vector>

namespace nilt {
namespace {

using Layers = ImageEditorLayerHierarchyDuplication::Layers;

// Shared by the whole process and only ever added to, so a reader measures one operation by the
// difference between two readings.
std::atomic<std::int64_t> selectedIDsReadCount{0};

// Roots with the same parent, whose copies land as one block. An empty `parentID` stands for the
// top level.
struct DuplicationCluster {
    std::optional<QUuid> parentID;
    qsizetype boundary = 0; // the copies go directly above this index
};

// `count` random (version 4) ids from the process's seeded generator: the
// system's, asked once an id, cost a large duplicate a sixth of its time.
std::vector<QUuid> freshLayerIDs(std::size_t count)
{
    // Two 64-bit words make up the 128 bits of one id.
    std::vector<quint64> words(2 * count);
    QRandomGenerator::global()->fillRange(words.data(), qsizetype(words.size()));
    std::vector<QUuid> ids;
    ids.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const quint64 high = words[2 * i];
        const quint64 low = words[2 * i + 1];
        const auto byte = [low](int shift) { return uchar(low >> shift); };
        // The masks fix the version and variant bits and leave the rest random: a low half of
        // 0xABCD in the third field becomes 0x4BCD, and a leading byte of 0xFF becomes 0xBF.
        ids.emplace_back(uint(high >> 32), ushort(high >> 16), ushort((high & 0x0FFF) | 0x4000),
                         uchar((byte(56) & 0x3F) | 0x80), byte(48), byte(40), byte(32), byte(24), byte(16), byte(8),
                         byte(0));
    }
    return ids;
}

} // namespace

namespace ImageEditorLayerHierarchyDuplication {

std::set<QUuid> selectedRootLayerIDs(const Layers& layers, const std::set<QUuid>& selected)
{
    selectedIDsReadCount += std::int64_t(selected.size());
    // Ids the stack does not hold drop out here, so they cannot count as enclosing groups.
    std::set<QUuid> candidates;
    for (const std::size_t i : layers.indicesOf(selected))
        candidates.insert(layers[i].id);
    return ImageEditorLayerCompositeHierarchy::rootLayerIDs(layers, candidates);
}

bool hasSelectedRootLayer(const Layers& layers, const std::set<QUuid>& selected)
{
    // Asked on every refresh of the panel's buttons: the roots of half a
    // large stack selected cost two walks of the stack and a set of each.
    // A layer is enclosed only by a selected layer the stack holds, as
    // hasAncestorIn finds among the present ones.
    for (const QUuid& id : selected) {
        ++selectedIDsReadCount;
        const ImageEditorLayer* layer = findLayer(layers, id);
        if (!layer)
            continue;
        bool enclosed = false;
        // Remembering the groups passed ends the walk if the parent links form a cycle.
        std::set<QUuid> visited;
        for (std::optional<QUuid> group = layer->groupID; group && visited.insert(*group).second;) {
            if (selected.contains(*group) && findLayer(layers, *group)) {
                enclosed = true;
                break;
            }
            const ImageEditorLayer* parent = findGroup(layers, *group);
            if (!parent)
                break;
            group = parent->groupID;
        }
        if (!enclosed)
            return true;
    }
    return false;
}

std::int64_t selectedIDsRead() { return selectedIDsReadCount.load(); }

std::optional<ImageEditorLayerDuplicationPlan> makePlan(const Layers& layers, const std::set<QUuid>& selected,
                                                        const std::optional<QUuid>& primaryID, const CopyName& copyName)
{
    const std::set<QUuid> rootIDs = selectedRootLayerIDs(layers, selected);
    if (rootIDs.empty())
        return std::nullopt;
    std::vector<std::size_t> rootIndices = layers.indicesOf(rootIDs);
    // Ascending order matters below: the last root seen of a cluster has to be its highest.
    std::ranges::sort(rootIndices);

    // Each layer's cluster by its place in the stack: a tenth of 10,000
    // layers duplicated asked hashed sets of ids about every layer of the
    // stack several times over.
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> clusterOf(layers.size(), none);
    std::vector<bool> isRoot(layers.size(), false);
    std::vector<DuplicationCluster> clusters;
    for (const std::size_t i : rootIndices) {
        const ImageEditorLayer& layer = layers[i];
        auto cluster = std::ranges::find_if(clusters, [&](const auto& c) { return c.parentID == layer.groupID; });
        if (cluster == clusters.end()) {
            clusters.push_back(DuplicationCluster{layer.groupID, qsizetype(i)});
            // Adding to the vector may move its elements, so the iterator is taken anew.
            cluster = clusters.end() - 1;
        }
        const std::size_t c = std::size_t(cluster - clusters.begin());
        // Overwritten by each later root. With top-level roots at 1 and 3 it ends at 3; a layer at
        // 4 clipping to 3 raises it to 4 further down, and the two copies land at 5 and 6.
        cluster->boundary = qsizetype(i);
        isRoot[i] = true;
        clusterOf[i] = c;
        if (layer.isGroup()) {
            // Nested layers follow their root's cluster whatever their own parent, and are copied
            // whether selected or not.
            for (const std::size_t member :
                 layers.indicesOf(ImageEditorLayerHierarchyGrouping::descendantLayerIDs(layer.id, layers)))
                clusterOf[member] = c;
        }
    }

    ImageEditorLayerDuplicationPlan plan;
    std::vector<QUuid> copyIDs = freshLayerIDs(std::size_t(
        std::ranges::count_if(clusterOf, [](std::size_t c) { return c != std::numeric_limits<std::size_t>::max(); })));
    std::vector<QUuid> copyIDAt(layers.size());
    // Ids are used up in stack order, one for each place that has a cluster, which is exactly the
    // number generated.
    for (std::size_t i = 0, next = 0; i < layers.size(); ++i) {
        if (clusterOf[i] != none) {
            copyIDAt[i] = copyIDs[next++];
            plan.duplicatedIDBySourceID.emplace(layers[i].id, copyIDAt[i]);
        }
    }
    const std::map<QUuid, QUuid> baseMap = ImageEditorLayerCompositeHierarchy::clippingBaseIDs(layers);
    // Layers clipping to a source stay on their base: the block goes above them.
    for (const auto& [clippedID, baseID] : baseMap) {
        const std::optional<std::size_t> clipped = layers.indexOf(clippedID);
        const std::optional<std::size_t> base = layers.indexOf(baseID);
        if (clipped && base && clusterOf[*base] != none) {
            DuplicationCluster& cluster = clusters[clusterOf[*base]];
            cluster.boundary = std::max(cluster.boundary, qsizetype(*clipped));
        }
    }

    std::map<qsizetype, Layers> blocks;
    for (std::size_t c = 0; c < clusters.size(); ++c) {
        // Keyed by place in the source stack, so inserting one block does not shift the boundary
        // of another.
        Layers& block = blocks[clusters[c].boundary];
        for (std::size_t i = 0; i < layers.size(); ++i) {
            if (clusterOf[i] != c)
                continue;
            const ImageEditorLayer& source = layers[i];
            ImageEditorLayer copy = source;
            copy.id = copyIDAt[i];
            if (isRoot[i])
                copy.name = copyName(source.name);
            // A root's parent is not among the copied layers, so its copy stays in the same group
            // as the source. A nested layer finds its parent's copy here.
            if (source.groupID) {
                if (const auto parent = plan.duplicatedIDBySourceID.find(*source.groupID);
                    parent != plan.duplicatedIDBySourceID.end())
                    copy.groupID = parent->second;
            }
            // A mask that has no base in the source stack gets a plain copy.
            if (source.isClippingMask && !baseMap.contains(source.id))
                copy.isClippingMask = false;
            // Links are rebuilt from the copied layers alone: a copy is never linked to a source
            // or to itself.
            copy.linkedLayerIDs.clear();
            for (const QUuid& linked : source.linkedLayerIDs) {
                const auto it = plan.duplicatedIDBySourceID.find(linked);
                if (it != plan.duplicatedIDBySourceID.end() && it->second != copy.id)
                    copy.linkedLayerIDs.insert(it->second);
            }
            block.push_back(std::move(copy));
        }
    }

    plan.layers.reserve(layers.size() + plan.duplicatedIDBySourceID.size());
    for (qsizetype i = 0; i < qsizetype(layers.size()); ++i) {
        // The source layers go in as their existing records, unchanged and in their old order.
        plan.layers.push_back(layers.record(size_t(i)));
        if (const auto block = blocks.find(i); block != blocks.end())
            plan.layers.insert(plan.layers.end(), block->second.begin(), block->second.end());
    }
    // Nested layers that were selected along with their group have their copies selected too,
    // while unselected members do not.
    for (const auto& [source, copy] : plan.duplicatedIDBySourceID) {
        if (selected.contains(source))
            plan.selectedLayerIDs.insert(copy);
    }
    // The primary layer may be missing or outside the copied subtrees, in which case a selected
    // copy takes its place.
    plan.primarySelectionID = primaryID && plan.duplicatedIDBySourceID.contains(*primaryID)
                                  ? plan.duplicatedIDBySourceID.at(*primaryID)
                                  : topmostLayerIDIn(plan.layers, plan.selectedLayerIDs);
    return plan;
}

} // namespace ImageEditorLayerHierarchyDuplication

} // namespace nilt
