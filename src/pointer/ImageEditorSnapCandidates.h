#pragma once

#include "pointer/ImageEditorSnapSearch.h"

#include <QRectF>
#include <QUuid>

#include <map>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// What a moving box may snap to in the current document. The moving
// layers are excluded, and a moving group takes its direct children with it.

// The farthest a snap pulls, in canvas pixels: 8 screen points at the
// current zoom, never under one pixel (800 at a vanishing zoom).
[[nodiscard]] double snapTolerance(const ImageEditorViewModel& viewModel);

struct ImageEditorSnapCandidateLists {
    std::vector<double> x;
    std::vector<double> y;

    friend bool operator==(const ImageEditorSnapCandidateLists&, const ImageEditorSnapCandidateLists&) = default;
};

// With guide snapping: ruler guides, the canvas edges and centre, and the
// edges and centres of the peers; with grid snapping, the grid lines.
// Whole pixels, sorted, each once; both empty with snapping off.
[[nodiscard]] ImageEditorSnapCandidateLists snapCandidates(const ImageEditorViewModel& viewModel,
                                                           const std::set<QUuid>& excludedLayerIDs);
// The boxes of the visible objects that stay put: each component instance
// as one box, then plain layers bottom first. Groups, adjustment and filter
// layers and slivers of 0.1 pixel or less are never peers.
[[nodiscard]] std::vector<QRectF> snapPeerRects(const ImageEditorViewModel& viewModel,
                                                const std::set<QUuid>& excludedLayerIDs);
// Each component instance group (not moving itself) as the union of its
// visible direct children.
[[nodiscard]] std::map<QUuid, QRectF> componentSnapRects(const ImageEditorViewModel& viewModel,
                                                         const std::set<QUuid>& excludedGroupIDs);
// The document's grid lines along a side of `length`.
[[nodiscard]] std::vector<double> gridSnapLines(const ImageEditorViewModel& viewModel, double length);

// Everything one snap search needs, built once from the document: the two
// axes (grid lines kept arithmetic) and the peers, also pre-sorted for the
// equal-spacing search.
struct ImageEditorSnapTargets {
    ImageEditorSnapAxis x;
    ImageEditorSnapAxis y;
    std::vector<QRectF> peers; // empty unless guide snapping is on
    std::vector<QRectF> peersByMinX;
    std::vector<QRectF> peersByMinY;

    [[nodiscard]] bool isEmpty() const { return x.isEmpty() && y.isEmpty(); }
};

[[nodiscard]] ImageEditorSnapTargets snapTargets(const ImageEditorViewModel& viewModel,
                                                 const std::set<QUuid>& excludedLayerIDs);

} // namespace nilt
