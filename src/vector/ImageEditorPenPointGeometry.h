#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorPathAnchor.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Small pure geometry the pen and the path tools share, in canvas pixels
// unless named otherwise.
namespace ImageEditorPenPointGeometry {

// A subpath stored in a layer's image space placed on the canvas by the
// layer's frame; an image side below 1 counts as 1.
std::vector<ImageEditorPathAnchor> canvasAnchors(const std::vector<ImageEditorPathAnchor>& subpath,
                                                 const ImageEditorLayer& layer);
// Subpaths stored in `from`'s image space carried into `to`'s image space
// through the canvas (points and both controls).
std::vector<std::vector<ImageEditorPathAnchor>>
layerMappedSubpaths(const std::vector<std::vector<ImageEditorPathAnchor>>& subpaths, const ImageEditorLayer& from,
                    const ImageEditorLayer& to);
// The point on the 45-degree ray from `last` nearest to `point`, shortened
// so it stays on the canvas.
QPointF constrainedPoint(QPointF last, QPointF point, QSizeF canvasSize);
// The in and out controls a drag pulls out of an anchor, pointing along the
// drag and scaled down together until both lie on the canvas. Nothing for a
// drag of (almost) no length.
std::optional<std::pair<QPointF, QPointF>> symmetricControlPoints(QPointF anchor, QSizeF drag, QSizeF canvasSize);
// The least and greatest coordinates of every point and present control of
// `subpaths`, compared as they are (a side may be 0). The first subpath must
// hold an anchor.
struct ControlExtent {
    double minX, minY, maxX, maxY;
};
ControlExtent controlExtent(std::span<const std::vector<ImageEditorPathAnchor>> subpaths);
// Every point and present control moved by `offset`.
void translateAnchors(std::vector<ImageEditorPathAnchor>& anchors, QPointF offset);
// The frame of a shape layer drawn from canvas `subpaths`: every anchor and
// control with room for half the stroke and its antialiasing, kept on the
// canvas and at least a pixel a side. The subpaths are moved into the frame.
// The first subpath must hold an anchor.
QRectF fitSubpathsIntoShapeFrame(std::vector<std::vector<ImageEditorPathAnchor>>& subpaths, double strokeWidth,
                                 QSizeF canvasSize);

} // namespace ImageEditorPenPointGeometry

// How near the first anchor a click closes the pending path: half the
// brush size, within 8...24 pixels.
[[nodiscard]] double penClosingDistance(const ImageEditorViewModel& viewModel);

} // namespace nilt
