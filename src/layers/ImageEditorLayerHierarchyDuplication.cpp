#include "layers/ImageEditorLayerHierarchyDuplication.h"

#include "document/layers/ImageEditorLayerLookup.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerHierarchyGrouping.h"

#include <QHash>
#include <QSet>

#include <atomic>
#include <map>

namespace nilt {
namespace {

using Layers = ImageEditorLayerHierarchyDuplication::Layers;

std::atomic<std::int64_t> selectedIDsReadCount{0};

// Hashed sets: each is asked about every layer of the stack, and QUuid's own
// order asks for the variant of both sides at every step of a tree's search.
struct DuplicationCluster {
    std::optional<QUuid> parentID;
    QSet<QUuid> sourceIDs;
    qsizetype boundary = 0; // the copies go directly above this index
};

} // namespace

namespace ImageEditorLayerHierarchyDuplication {

std::set<QUuid> selectedRootLayerIDs(const Layers& layers, const std::set<QUuid>& selected)
{
    selectedIDsReadCount += std::int64_t(selected.size());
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
    const QSet<QUuid> roots(rootIDs.begin(), rootIDs.end());

    std::vector<DuplicationCluster> clusters;
    QHash<QUuid, size_t> clusterOfSource;
    for (qsizetype i = 0; i < qsizetype(layers.size()); ++i) {
        const ImageEditorLayer& layer = layers[size_t(i)];
        if (!roots.contains(layer.id))
            continue;
        auto cluster = std::ranges::find_if(clusters, [&](const auto& c) { return c.parentID == layer.groupID; });
        if (cluster == clusters.end()) {
            clusters.push_back(DuplicationCluster{layer.groupID, {}, i});
            cluster = clusters.end() - 1;
        }
        cluster->boundary = i;
        cluster->sourceIDs.insert(layer.id);
        if (layer.isGroup()) {
            for (const QUuid& id : ImageEditorLayerHierarchyGrouping::descendantLayerIDs(layer.id, layers))
                cluster->sourceIDs.insert(id);
        }
    }
    for (size_t c = 0; c < clusters.size(); ++c) {
        for (const QUuid& id : clusters[c].sourceIDs)
            clusterOfSource.insert(id, c);
    }

    ImageEditorLayerDuplicationPlan plan;
    for (const ImageEditorLayer& layer : layers) {
        if (clusterOfSource.contains(layer.id))
            plan.duplicatedIDBySourceID.emplace(layer.id, QUuid::createUuid());
    }
    const std::map<QUuid, QUuid> baseMap = ImageEditorLayerCompositeHierarchy::clippingBaseIDs(layers);
    // Layers clipping to a source stay on their base: the block goes above them.
    for (qsizetype i = 0; i < qsizetype(layers.size()); ++i) {
        const auto base = baseMap.find(layers[size_t(i)].id);
        if (base == baseMap.end())
            continue;
        for (DuplicationCluster& cluster : clusters) {
            if (cluster.sourceIDs.contains(base->second))
                cluster.boundary = std::max(cluster.boundary, i);
        }
    }

    std::map<qsizetype, Layers> blocks;
    for (const DuplicationCluster& cluster : clusters) {
        Layers& block = blocks[cluster.boundary];
        for (const ImageEditorLayer& source : layers) {
            if (!cluster.sourceIDs.contains(source.id))
                continue;
            ImageEditorLayer copy = source;
            copy.id = plan.duplicatedIDBySourceID.at(source.id);
            if (roots.contains(source.id))
                copy.name = copyName(source.name);
            if (source.groupID) {
                if (const auto parent = plan.duplicatedIDBySourceID.find(*source.groupID);
                    parent != plan.duplicatedIDBySourceID.end())
                    copy.groupID = parent->second;
            }
            if (source.isClippingMask && !baseMap.contains(source.id))
                copy.isClippingMask = false;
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
        plan.layers.push_back(layers.record(size_t(i)));
        if (const auto block = blocks.find(i); block != blocks.end())
            plan.layers.insert(plan.layers.end(), block->second.begin(), block->second.end());
    }
    for (const auto& [source, copy] : plan.duplicatedIDBySourceID) {
        if (selected.contains(source))
            plan.selectedLayerIDs.insert(copy);
    }
    plan.primarySelectionID = primaryID && plan.duplicatedIDBySourceID.contains(*primaryID)
                                  ? plan.duplicatedIDBySourceID.at(*primaryID)
                                  : topmostLayerIDIn(plan.layers, plan.selectedLayerIDs);
    return plan;
}

} // namespace ImageEditorLayerHierarchyDuplication

} // namespace nilt
