/*
 * Turns a patch drag into source and target outlines with their anchors, by shifting one copy of
 * the selection's contours by the drag vector and leaving the other in place, and compares two
 * such results coordinate by coordinate.
 */
#include "selection/ImageEditorPatchTransferGuide.h"

#include <cmath>

namespace nilt {
namespace {

bool isFinite(QPointF point) { return std::isfinite(point.x()) && std::isfinite(point.y()); }

// QPointF's own == is fuzzy and could take a very small move for none, so x and y are compared
// directly.
bool samePoint(QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }

bool sameContours(const std::vector<std::vector<QPointF>>& a, const std::vector<std::vector<QPointF>>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
        return std::equal(p.begin(), p.end(), q.begin(), q.end(), samePoint);
    });
}

} // namespace

std::optional<ImageEditorPatchTransferGuide>
ImageEditorPatchTransferGuide::make(const std::vector<std::vector<QPointF>>& edges, ImageEditorPatchMode mode,
                                    const QRectF& selectionBounds, QPointF dragStart, QPointF dragCurrent)
{
    const QPointF centre = selectionBounds.center();
    if (!std::isfinite(selectionBounds.width()) || !std::isfinite(selectionBounds.height()) || !isFinite(centre)
        || !isFinite(dragStart) || !isFinite(dragCurrent))
        return std::nullopt;
    const QPointF delta = dragCurrent - dragStart;
    std::vector<std::vector<QPointF>> moved = edges;
    for (auto& contour : moved)
        for (QPointF& point : contour)
            point += delta;
    // With a centre of (10, 10) and a drag from (0, 0) to (5, 0), source mode gives the source
    // anchor (15, 10) and the target anchor (10, 10); otherwise the two are swapped.
    if (mode == ImageEditorPatchMode::source)
        return ImageEditorPatchTransferGuide{std::move(moved), edges, centre + delta, centre};
    return ImageEditorPatchTransferGuide{edges, std::move(moved), centre, centre + delta};
}

bool operator==(const ImageEditorPatchTransferGuide& a, const ImageEditorPatchTransferGuide& b)
{
    return sameContours(a.sourceEdges, b.sourceEdges) && sameContours(a.targetEdges, b.targetEdges)
           && samePoint(a.sourceAnchor, b.sourceAnchor) && samePoint(a.targetAnchor, b.targetAnchor);
}

} // namespace nilt
