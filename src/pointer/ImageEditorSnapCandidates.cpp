/*
 * Turns the document's guides, canvas, layers and grid settings into the lines and boxes a moving
 * box can snap to. `snapTargets` drives the work: it has `snapPeerRects` collect the boxes that
 * stay put, which in turn takes the component boxes from `componentSnapRects`, and then derives
 * edge lines and sorted lists from them. The grid is handed over as a step and a length, not as
 * lines. Nothing is cached here, so a result describes the document as it was at the call.
 */
#include "pointer/ImageEditorSnapCandidates.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/RectMath.h"

#include <algorithm>

namespace nilt {
namespace {

constexpr double minimumPeerSide = 0.1;

bool isSnapSized(const QRectF& frame) { return frame.width() > minimumPeerSide && frame.height() > minimumPeerSide; }

// Keeps just those excluded ids that belong to groups, since a plain layer's id can never match
// another layer's parent.
std::set<QUuid> movingGroupIDs(const ImageEditorDocument& document, const std::set<QUuid>& excludedLayerIDs)
{
    std::set<QUuid> groups;
    for (const ImageEditorLayer& layer : document.layers)
        if (layer.isGroup() && excludedLayerIDs.contains(layer.id))
            groups.insert(layer.id);
    return groups;
}

// The pointer leads into the document's own layer list, so it holds only while that list is
// unchanged. Null when no layer has the id.
const ImageEditorLayer* firstLayerWithID(const ImageEditorDocument& document, const QUuid& id)
{
    const auto it = std::ranges::find(document.layers, id, &ImageEditorLayer::id);
    return it == document.layers.end() ? nullptr : &*it;
}

void addBoxEdges(std::vector<double>& values, double min, double mid, double max)
{
    values.push_back(min);
    values.push_back(mid);
    values.push_back(max);
}

} // namespace

double snapTolerance(const ImageEditorViewModel& viewModel)
{
    const double zoom = viewModel.tool.zoom.get();
    // Tested before the division, so a zero zoom never divides. As 8 / 0.01 is 800, the result
    // does not jump at the limit.
    if (zoom <= 0.01)
        return 800;
    // Zoom 0.5 gives 16 pixels and zoom 2 gives 4; zoom 16 would give 0.5 and is raised to 1.
    return std::max(8 / zoom, 1.0);
}

// Works from the children up: each one finds its group and widens that group's box. A group with
// no visible child of sufficient size gets no entry, and the map runs in id order, not layer
// order.
std::map<QUuid, QRectF> componentSnapRects(const ImageEditorViewModel& viewModel,
                                           const std::set<QUuid>& excludedGroupIDs)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::map<QUuid, QRectF> boxes;
    for (const ImageEditorLayer& layer : document.layers) {
        if (!layer.groupID || excludedGroupIDs.contains(*layer.groupID) || !document.isLayerVisibleInHierarchy(layer))
            continue;
        const ImageEditorLayer* group = firstLayerWithID(document, *layer.groupID);
        if (!group || !group->niltComponentInstance)
            continue;
        const QRectF frame = RectMath::standardized(layer.frame);
        if (!isSnapSized(frame))
            continue;
        // The first child's frame starts the box, so no empty rectangle enters the union. Children
        // spanning 0 to 10 and 30 to 40 give 0 to 40.
        auto [it, inserted] = boxes.try_emplace(group->id, frame);
        if (!inserted)
            it->second = RectMath::united(it->second, frame);
    }
    return boxes;
}

std::vector<QRectF> snapPeerRects(const ImageEditorViewModel& viewModel, const std::set<QUuid>& excludedLayerIDs)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Only a layer's own parent is compared with the moving groups: the
    // moving box covers its direct content, deeper layers are not looked at.
    const std::set<QUuid> movingGroups = movingGroupIDs(document, excludedLayerIDs);
    const std::map<QUuid, QRectF> components = componentSnapRects(viewModel, movingGroups);
    std::vector<QRectF> peers;
    peers.reserve(components.size() + document.layers.size());
    for (const auto& [id, box] : components)
        peers.push_back(box);
    for (const ImageEditorLayer& layer : document.layers) {
        if (excludedLayerIDs.contains(layer.id))
            continue;
        // Children of a component are already covered by its box; adding them too would offer
        // snaps to its inner edges.
        if (layer.groupID && (movingGroups.contains(*layer.groupID) || components.contains(*layer.groupID)))
            continue;
        if (layer.isGroup() || layer.isAdjustmentLayer() || layer.isFilterLayer()
            || !document.isLayerVisibleInHierarchy(layer))
            continue;
        const QRectF frame = RectMath::standardized(layer.frame);
        if (isSnapSized(frame))
            peers.push_back(frame);
    }
    return peers;
}

std::vector<double> gridSnapLines(const ImageEditorViewModel& viewModel, double length)
{
    return gridSnapLines(viewModel.document.get().gridSpacing, length);
}

ImageEditorSnapTargets snapTargets(const ImageEditorViewModel& viewModel, const std::set<QUuid>& excludedLayerIDs)
{
    const ImageEditorDocument& document = viewModel.document.get();
    ImageEditorSnapTargets targets;
    if (document.isGuideSnappingEnabled) {
        // A vertical guide has a fixed x, so its position belongs to the x axis.
        for (const ImageEditorGuide& guide : document.guides)
            (guide.orientation == ImageEditorGuideOrientation::vertical ? targets.x : targets.y)
                .lines.push_back(guide.position);
        const QSizeF canvas = document.canvasSize;
        addBoxEdges(targets.x.lines, 0, canvas.width() * 0.5, canvas.width());
        addBoxEdges(targets.y.lines, 0, canvas.height() * 0.5, canvas.height());
        targets.peers = snapPeerRects(viewModel, excludedLayerIDs);
        for (const QRectF& peer : targets.peers) {
            addBoxEdges(targets.x.lines, peer.left(), peer.center().x(), peer.right());
            addBoxEdges(targets.y.lines, peer.top(), peer.center().y(), peer.bottom());
        }
        targets.peersByMinX = sortedForEqualSpacing(targets.peers, ImageEditorGuideOrientation::horizontal);
        targets.peersByMinY = sortedForEqualSpacing(targets.peers, ImageEditorGuideOrientation::vertical);
    }
    // Independent of guide snapping: with the grid alone, `lines` and `peers` stay empty and the
    // step and length carry the candidates.
    if (document.isGridSnappingEnabled) {
        const double step = gridSnapStep(document.gridSpacing);
        targets.x.gridStep = step;
        targets.x.gridLength = document.canvasSize.width();
        targets.y.gridStep = step;
        targets.y.gridLength = document.canvasSize.height();
    }
    // Has to follow the last added line, because the axis search does a binary search on `lines`.
    // The peers themselves keep their fractional edges.
    normalizeSnapCandidates(targets.x.lines);
    normalizeSnapCandidates(targets.y.lines);
    return targets;
}

ImageEditorSnapCandidateLists snapCandidates(const ImageEditorViewModel& viewModel,
                                             const std::set<QUuid>& excludedLayerIDs)
{
    const ImageEditorSnapTargets targets = snapTargets(viewModel, excludedLayerIDs);
    return {targets.x.allCandidates(), targets.y.allCandidates()};
}

} // namespace nilt
