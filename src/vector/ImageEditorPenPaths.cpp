#include "vector/ImageEditorPenPaths.h"

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "vector/ImageEditorPenPointGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nilt {
namespace {

void clearPendingPath(ImageEditorViewModel& viewModel)
{
    ImageEditorReadoutState& readouts = viewModel.readouts;
    readouts.pendingPenPathAnchors = std::vector<ImageEditorPathAnchor>{};
    readouts.undonePendingPenPathAnchors = std::vector<ImageEditorPathAnchor>{};
    readouts.pendingPenContinuationLayerID.reset();
    readouts.pendingPenContinuationSubpathIndex.reset();
    readouts.pendingPenContinuationInitialAnchorCount = 0;
}

QRectF anchorBounds(const std::vector<ImageEditorPathAnchor>& anchors)
{
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    const auto include = [&](QPointF p) {
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    };
    for (const ImageEditorPathAnchor& anchor : anchors) {
        include(anchor.point);
        if (anchor.inControl)
            include(*anchor.inControl);
        if (anchor.outControl)
            include(*anchor.outControl);
    }
    return QRectF(QPointF(std::floor(minX), std::floor(minY)), QPointF(std::ceil(maxX), std::ceil(maxY)));
}

} // namespace

void addPenPoint(ImageEditorViewModel& viewModel, std::optional<QPointF> anchor,
                 std::optional<QSizeF> symmetricControlDrag, bool shift)
{
    if (!anchor || !std::isfinite(anchor->x()) || !std::isfinite(anchor->y()))
        return;
    std::vector<ImageEditorPathAnchor> anchors = viewModel.readouts.pendingPenPathAnchors.get();
    if (anchors.size() > 2) {
        const QPointF first = anchors.front().point;
        if (std::hypot(anchor->x() - first.x(), anchor->y() - first.y()) <= penClosingDistance(viewModel)) {
            finishPenPath(viewModel, true);
            return;
        }
    }
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    QPointF point = *anchor;
    if (shift && !anchors.empty())
        point = ImageEditorPenPointGeometry::constrainedPoint(anchors.back().point, point, canvasSize);
    ImageEditorPathAnchor placed{point, std::nullopt, std::nullopt};
    if (symmetricControlDrag) {
        if (const auto controls =
                ImageEditorPenPointGeometry::symmetricControlPoints(point, *symmetricControlDrag, canvasSize)) {
            placed.inControl = controls->first;
            placed.outControl = controls->second;
        }
    }
    anchors.push_back(placed);
    const qlonglong count = qlonglong(anchors.size());
    viewModel.readouts.pendingPenPathAnchors = std::move(anchors);
    viewModel.readouts.undonePendingPenPathAnchors = std::vector<ImageEditorPathAnchor>{};
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.penPointAdded"), count);
}

bool finishPenPath(ImageEditorViewModel& viewModel, bool close)
{
    const std::vector<ImageEditorPathAnchor> anchors = viewModel.readouts.pendingPenPathAnchors.get();
    if (anchors.empty())
        return false;
    clearPendingPath(viewModel);
    // A single anchor draws nothing: the path is dropped, not turned into an
    // empty layer.
    if (anchors.size() < 2) {
        viewModel.resetStatusToReady();
        return true;
    }
    const QRectF bounds = anchorBounds(anchors);
    const QPointF origin = bounds.topLeft();
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.isPathClosed = close && anchors.size() > 2;
    for (const ImageEditorPathAnchor& anchor : anchors) {
        ImageEditorPathAnchor local{anchor.point - origin, std::nullopt, std::nullopt};
        if (anchor.inControl)
            local.inControl = *anchor.inControl - origin;
        if (anchor.outControl)
            local.outControl = *anchor.outControl - origin;
        content.pathAnchors.push_back(local);
    }
    const RGBAColor color = viewModel.colors.foregroundColor.get();
    content.fillColor = color;
    content.strokeColor = color;
    // An open path has no inside to fill: it shows as its stroke.
    content.fillOpacity = content.isPathClosed ? 1 : 0;
    content.strokeOpacity = content.isPathClosed ? 0 : 1;
    content.strokeWidth = 2;
    content.strokePosition = ImageEditorStrokePosition::center;

    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    ImageEditorLayer layer = ImageEditorLayer::shape(L10n::string(QStringLiteral("imageEditor.layer.penPathName")),
                                                     content, bounds);
    const QUuid id = layer.id;
    document.layers.push_back(std::move(layer));
    document.selectedLayerID = id;
    document.selectedLayerIDs = {id};
    viewModel.document = std::move(document);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.penPath")));
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.penClosed"));
    return true;
}

} // namespace nilt
