#include "layers/ImageEditorVisibleLayerMove.h"

#include "document/layers/ImageEditorLayerLookup.h"
#include "layers/ImageEditorLayerHierarchyGrouping.h"

#include <algorithm>

namespace nilt {
namespace {

using Layers = ImageEditorVisibleLayerMove::Layers;

qsizetype indexOf(const Layers& layers, const QUuid& id)
{
    return layerIndex(layers, id).value_or(-1);
}

} // namespace

bool ImageEditorVisibleLayerMove::isLockedInHierarchy(const ImageEditorLayer& layer, const Layers& layers)
{
    if (layer.isLocked)
        return true;
    std::optional<QUuid> g = layer.groupID;
    std::set<QUuid> visited;
    while (g && visited.insert(*g).second) {
        const ImageEditorLayer* parent = findLayer(layers, *g);
        if (!parent)
            return false;
        if (parent->isLocked)
            return true;
        g = parent->groupID;
    }
    return false;
}

std::set<QUuid> ImageEditorVisibleLayerMove::descendantIDs(const QUuid& groupID, const Layers& layers)
{
    return ImageEditorLayerHierarchyGrouping::descendantLayerIDs(groupID, layers);
}

std::set<QUuid> ImageEditorVisibleLayerMove::movableRootIDs(const std::set<QUuid>& ids, const Layers& layers)
{
    std::set<QUuid> nested;
    for (const ImageEditorLayer& layer : layers) {
        if (ids.contains(layer.id) && layer.isGroup())
            nested.merge(descendantIDs(layer.id, layers));
    }
    std::set<QUuid> result;
    for (const QUuid& id : ids) {
        const ImageEditorLayer* layer = findLayer(layers, id);
        if (layer && !nested.contains(id) && !isLockedInHierarchy(*layer, layers))
            result.insert(id);
    }
    return result;
}

std::set<QUuid> ImageEditorVisibleLayerMove::blockIDs(const std::set<QUuid>& roots, const Layers& layers)
{
    std::set<QUuid> result = roots;
    for (const QUuid& root : roots) {
        const ImageEditorLayer* layer = findLayer(layers, root);
        if (layer && layer->isGroup())
            result.merge(descendantIDs(root, layers));
    }
    return result;
}

bool ImageEditorVisibleLayerMove::canDrop(const std::set<QUuid>& roots, const std::optional<QUuid>& newParentID,
                                          const Layers& layers)
{
    if (!newParentID)
        return true;
    const auto parent = std::ranges::find_if(
        layers, [&](const ImageEditorLayer& layer) { return layer.id == *newParentID && layer.isGroup(); });
    if (parent == layers.end() || isLockedInHierarchy(*parent, layers))
        return false;
    for (const QUuid& root : roots) {
        const ImageEditorLayer* layer = findLayer(layers, root);
        if (!layer || root == *newParentID)
            return false;
        if (layer->isGroup() && descendantIDs(root, layers).contains(*newParentID))
            return false;
    }
    return true;
}

bool ImageEditorVisibleLayerMove::hasStructuralChange(const Layers& before, const Layers& after)
{
    if (before.size() != after.size())
        return true;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].id != after[i].id || before[i].groupID != after[i].groupID ||
            before[i].isGroupExpanded != after[i].isGroupExpanded)
            return true;
    }
    return false;
}

std::optional<ImageEditorVisibleLayerMove::Result>
ImageEditorVisibleLayerMove::apply(const std::set<QUuid>& sourceIDs, const ImageEditorLayerDropTarget& target,
                                   const Layers& layers)
{
    const ImageEditorLayer* anchor = findLayer(layers, target.layerID);
    if (!anchor)
        return std::nullopt;
    const bool inside = target.placement == ImageEditorLayerDropPlacement::insideGroup;
    if (inside && !anchor->isGroup())
        return std::nullopt;
    std::set<QUuid> roots = movableRootIDs(sourceIDs, layers);
    if (roots.empty())
        return std::nullopt;
    std::set<QUuid> block = blockIDs(roots, layers);
    if (block.contains(target.layerID))
        return std::nullopt;
    const std::optional<QUuid> parent = inside ? std::optional<QUuid>(target.layerID) : anchor->groupID;
    if (!canDrop(roots, parent, layers))
        return std::nullopt;

    Layers moving;
    Layers remaining;
    for (const ImageEditorLayer& layer : layers) {
        if (!block.contains(layer.id)) {
            remaining.push_back(layer);
            continue;
        }
        moving.push_back(layer);
        if (roots.contains(layer.id))
            moving.back().groupID = parent;
    }
    const qsizetype i = indexOf(remaining, target.layerID);
    const qsizetype at = target.placement == ImageEditorLayerDropPlacement::above ? i + 1 : i;
    remaining.insert(remaining.begin() + at, moving.begin(), moving.end());
    if (parent) {
        for (ImageEditorLayer& layer : remaining) {
            if (layer.id == *parent && layer.isGroup()) {
                layer.isGroupExpanded = true;
                break;
            }
        }
    }
    if (!hasStructuralChange(layers, remaining))
        return std::nullopt;
    return Result{std::move(remaining), std::move(roots), std::move(block)};
}

bool ImageEditorVisibleLayerMove::isListed(const ImageEditorLayer& layer, const Layers& layers)
{
    std::optional<QUuid> g = layer.groupID;
    std::set<QUuid> visited;
    while (g && visited.insert(*g).second) {
        const ImageEditorLayer* parent = findLayer(layers, *g);
        if (!parent || !parent->isGroupExpanded)
            return false;
        g = parent->groupID;
    }
    return true;
}

std::vector<QUuid> ImageEditorVisibleLayerMove::listedLayerIDs(const Layers& layers)
{
    std::vector<QUuid> result;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (isListed(*it, layers))
            result.push_back(it->id);
    }
    return result;
}

std::vector<ImageEditorVisibleLayerMove> ImageEditorVisibleLayerMove::stepMoves(Direction direction,
                                                                              const std::vector<QUuid>& rows,
                                                                              const std::set<QUuid>& moving,
                                                                              const Layers& layers)
{
    std::set<QUuid> movingRows;
    for (const QUuid& id : rows) {
        if (moving.contains(id))
            movingRows.insert(id);
    }
    const std::set<QUuid> roots = movableRootIDs(movingRows, layers);
    if (roots.empty())
        return {};
    const std::set<QUuid> block = blockIDs(roots, layers);

    struct Run {
        qsizetype start = 0;
        qsizetype end = 0;
    };
    std::vector<Run> runs;
    const qsizetype count = qsizetype(rows.size());
    for (qsizetype i = 0; i < count;) {
        if (!block.contains(rows[size_t(i)])) {
            ++i;
            continue;
        }
        qsizetype e = i;
        while (e < count && block.contains(rows[size_t(e)]))
            ++e;
        runs.push_back({i, e});
        i = e;
    }
    if (direction == Direction::down)
        std::ranges::reverse(runs); // the lower runs move first

    std::vector<ImageEditorVisibleLayerMove> moves;
    for (const Run& run : runs) {
        const qsizetype neighbour = direction == Direction::up ? run.start - 1 : run.end;
        if (neighbour < 0 || neighbour >= count)
            continue;
        std::set<QUuid> sources;
        for (qsizetype i = run.start; i < run.end; ++i) {
            if (roots.contains(rows[size_t(i)]))
                sources.insert(rows[size_t(i)]);
        }
        const ImageEditorLayer* next = findLayer(layers, rows[size_t(neighbour)]);
        if (sources.empty() || !next)
            continue;
        ImageEditorLayerDropPlacement placement = ImageEditorLayerDropPlacement::above;
        if (direction == Direction::down)
            placement = next->isGroup() && next->isGroupExpanded ? ImageEditorLayerDropPlacement::insideGroup
                                                                 : ImageEditorLayerDropPlacement::below;
        moves.push_back({std::move(sources), {next->id, placement}});
    }
    return moves;
}

} // namespace nilt
