/*
 * Collects pen clicks into a pending anchor list and turns that list into a path layer when the
 * path is finished. A click in addPenPoint is tried first as closing, then as a join to another
 * path, and only then becomes an anchor; penPreviewTargetPoint follows the same order so the
 * preview agrees with the click. Finishing either makes a new shape layer or hands the anchors to
 * continuePenPath, depending on whether a continued layer is noted in the readouts. A ready list
 * of points skips the pending state and is planned first, then made.
 */
#include "vector/ImageEditorPenPaths.h"

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorActivePathQueries.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "vector/ImageEditorPenPathContinuation.h"
#include "vector/ImageEditorPenPointGeometry.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// The smallest rectangle around every point and present control, at least
// 1 x 1.
QRectF anchorBounds(const std::vector<ImageEditorPathAnchor>& anchors)
{
    if (anchors.empty())
        return QRectF(0, 0, 1, 1);
    const auto e = ImageEditorPenPointGeometry::controlExtent({&anchors, 1});
    // A straight horizontal path has no height of its own, and the minimum of 1 keeps the
    // rectangle from being empty.
    return QRectF(e.minX, e.minY, std::max(e.maxX - e.minX, 1.0), std::max(e.maxY - e.minY, 1.0));
}

// A new path shape layer from canvas anchors, above the selected layer.
void makePenPathShapeLayer(ImageEditorViewModel& viewModel, const std::vector<ImageEditorPathAnchor>& anchors,
                           bool closed)
{
    // Fewer than two anchors make no segment, so no layer and no history entry come about.
    if (anchors.size() < 2)
        return;
    const double brush = viewModel.brush.brushSize.get();
    // A brush size of 20 gives a width of 7, 2 is raised from 0.7 to 1, and 400 is cut from 140 to
    // 96. A size that is not finite counts as 1 and cannot reach the clamp.
    const double width = std::clamp(std::isfinite(brush) ? brush * 0.35 : 1.0, 1.0, 96.0);
    const QRectF bounds = anchorBounds(anchors);
    // Half the stroke plus 3 pixels on each side, rounded up: a width of 7 gives ceil(6.5), a
    // margin of 7.
    const double margin = std::ceil(0.5 * width + 3);
    const QRectF frame(bounds.topLeft() - QPointF(margin, margin),
                       QSizeF(std::max(bounds.width() + 2 * margin, 1.0), std::max(bounds.height() + 2 * margin, 1.0)));
    const QPointF origin = frame.topLeft();
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.pathAnchors = anchors;
    // Anchors are stored relative to the frame. With bounds starting at x = 100 and a margin of 7
    // the frame starts at 93, and an anchor at 100 is stored at 7.
    ImageEditorPenPointGeometry::translateAnchors(content.pathAnchors, -origin);
    // Filled after the shift, so the plain points match the stored anchors and are not in canvas
    // coordinates.
    for (const ImageEditorPathAnchor& anchor : content.pathAnchors)
        content.pathPoints.push_back(anchor.point);
    const RGBAColor color = viewModel.colors.foregroundColor.get();
    const double opacity = viewModel.brush.opacity.get();
    content.fillColor = color;
    content.strokeColor = color;
    // An open path has no inside to fill; its stroke stays visible even at a
    // tool opacity of 0.
    content.fillOpacity = closed ? opacity : 0;
    content.strokeWidth = width;
    content.strokeOpacity = std::clamp(opacity, 0.15, 1.0);
    content.strokePosition = ImageEditorStrokePosition::inside;
    content.strokeCap = ImageEditorStrokeCap::round;
    content.strokeJoin = ImageEditorStrokeJoin::round;
    content.isPathClosed = closed;

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    ImageEditorLayer layer = ImageEditorLayer::shape(
        L10n::format(QStringLiteral("imageEditor.layer.shapeName"), title(ImageEditorShapeKind::path)), content, frame);
    layer.opacity = 1;
    insertAboveActiveLayer(document, std::move(layer));
    viewModel.readouts.selectedPathSubpathIndex = 0;
    viewModel.readouts.selectedPathAnchorIndex = closed ? std::optional<qint64>(0) : std::nullopt;
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerShapeNew")),
                L10n::string(closed ? QStringLiteral("imageEditor.status.penClosed")
                                    : QStringLiteral("imageEditor.status.penOpen")));
}

} // namespace

void addPenPoint(ImageEditorViewModel& viewModel, std::optional<QPointF> anchor,
                 std::optional<QSizeF> symmetricControlDrag, bool shift)
{
    // Coordinates that are not finite would spoil each later distance and bounds calculation, so
    // such a click is dropped.
    if (!anchor || !std::isfinite(anchor->x()) || !std::isfinite(anchor->y()))
        return;
    std::vector<ImageEditorPathAnchor> anchors = viewModel.readouts.pendingPenPathAnchors.get();
    // Closing needs three placed anchors; before that a click near the first one is an ordinary
    // point.
    if (anchors.size() > 2) {
        const QPointF first = anchors.front().point;
        // Tested before the join, so the path's own start wins when another path's end is within
        // reach as well.
        if (std::hypot(anchor->x() - first.x(), anchor->y() - first.y()) <= penClosingDistance(viewModel)) {
            finishPenPath(viewModel, true);
            return;
        }
    }
    // Gets the raw click, before shift moves it, so that constraining the angle cannot pull the
    // pointer off an end.
    if (joinPenPathAtEndpoint(viewModel, *anchor, symmetricControlDrag))
        return;
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    QPointF point = *anchor;
    if (shift && !anchors.empty())
        point = ImageEditorPenPointGeometry::constrainedPoint(anchors.back().point, point, canvasSize);
    ImageEditorPathAnchor placed{point, std::nullopt, std::nullopt};
    if (symmetricControlDrag) {
        // Without a usable control pair the anchor is still placed, as a corner.
        if (const auto controls =
                ImageEditorPenPointGeometry::symmetricControlPoints(point, *symmetricControlDrag, canvasSize)) {
            placed.inControl = controls->first;
            placed.outControl = controls->second;
        }
    }
    anchors.push_back(placed);
    const qlonglong count = qlonglong(anchors.size());
    viewModel.readouts.pendingPenPathAnchors = std::move(anchors);
    // A newly placed anchor ends the redo chain, since the undone ones followed on from a
    // different path.
    viewModel.readouts.undonePendingPenPathAnchors = std::vector<ImageEditorPathAnchor>{};
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.penPointAdded"), count));
}

// Finds where a list of points would close, without changing anything. The closing point is not an
// anchor itself: if points[3] is near points[0], the plan is three anchors, closed, and later
// points are ignored.
ImageEditorPenPointsPlan planPenPathFromPoints(const ImageEditorViewModel& viewModel,
                                               const std::vector<QPointF>& points)
{
    const double closing = penClosingDistance(viewModel);
    for (std::size_t i = 3; i < points.size(); ++i) {
        if (std::hypot(points[i].x() - points[0].x(), points[i].y() - points[0].y()) <= closing)
            return {i, true};
    }
    return {points.size(), false};
}

void makePenPathFromPoints(ImageEditorViewModel& viewModel, const std::vector<QPointF>& points,
                           const ImageEditorPenPointsPlan& plan, bool close)
{
    std::vector<ImageEditorPathAnchor> anchors;
    anchors.reserve(plan.anchorCount);
    for (std::size_t i = 0; i < plan.anchorCount && i < points.size(); ++i)
        anchors.push_back(ImageEditorPathAnchor{points[i], std::nullopt, std::nullopt});
    // The path closes if the plan found a closing point or the caller asks for it; a list of fewer
    // than two anchors makes nothing.
    makePenPathShapeLayer(viewModel, anchors, plan.closes || close);
}

// Has to keep the same count and distance as the closing test in addPenPoint, or the answer would
// differ from what the click does.
bool penClosesPendingPath(const ImageEditorViewModel& viewModel, QPointF point)
{
    const std::vector<ImageEditorPathAnchor>& anchors = viewModel.readouts.pendingPenPathAnchors.get();
    if (anchors.size() < 3)
        return false;
    const QPointF first = anchors.front().point;
    return std::hypot(point.x() - first.x(), point.y() - first.y()) <= penClosingDistance(viewModel);
}

bool finishPenPath(ImageEditorViewModel& viewModel, bool close)
{
    // The answer tells whether there was pen state to act on, not whether a path was made: too few
    // points and a lost continuation also give true.
    if (!viewModel.hasPendingPenPathHistory())
        return false;
    if (!canFinishPendingPenPath(viewModel)) {
        setStatus(viewModel, "imageEditor.status.penNeedsPoints");
        return true;
    }
    // A copy, because clearing the pending state empties the list before the new layer is made
    // from it.
    const std::vector<ImageEditorPathAnchor> anchors = viewModel.readouts.pendingPenPathAnchors.get();
    if (!viewModel.readouts.pendingPenContinuationLayerID) {
        clearPendingPenPath(viewModel);
        makePenPathShapeLayer(viewModel, anchors, close);
    } else if (continuePenPath(viewModel, anchors, close)) {
        // Cleared only after the write, since continuePenPath reads the continued layer and
        // subpath from this state.
        clearPendingPenPath(viewModel);
    } else {
        // The continued path was deleted or made into pixels while the pen
        // drew: the anchors stay, so no click of the user's is lost.
        setStatus(viewModel, "imageEditor.status.penContinuedPathGone");
    }
    return true;
}

std::optional<QPointF> penPreviewTargetPoint(const ImageEditorViewModel& viewModel, std::optional<QPointF> point,
                                             bool shift)
{
    const std::vector<ImageEditorPathAnchor>& anchors = viewModel.readouts.pendingPenPathAnchors.get();
    if (!point || anchors.empty())
        return std::nullopt;
    const QPointF first = anchors.front().point;
    // Returns the first anchor itself and not the pointer, so the previewed segment meets the
    // start exactly.
    if (anchors.size() >= 3
        && std::hypot(point->x() - first.x(), point->y() - first.y()) <= penClosingDistance(viewModel))
        return first;
    // A click here would join another path's end: the segment runs to it.
    if (const auto join = penPathJoinTarget(viewModel, point))
        return join->anchorPoint;
    // Reached only when the click would neither close nor join, the cases in which shift has no
    // effect on the click.
    if (shift)
        return ImageEditorPenPointGeometry::constrainedPoint(anchors.back().point, *point,
                                                             viewModel.document.get().canvasSize);
    return point;
}

} // namespace nilt
