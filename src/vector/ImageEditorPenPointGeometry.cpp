/*
 * Converts path anchors between a layer's image space and the canvas, and does the pen's
 * arithmetic for rays, handles, frames and closing distance. canvasAnchors places a subpath on the
 * canvas through its layer's frame, and layerMappedSubpaths runs that step first, then the reverse
 * mapping into a second layer. fitSubpathsIntoShapeFrame builds on controlExtent and
 * translateAnchors, and leaves its subpaths relative to the frame it returns. Apart from
 * penClosingDistance, which reads the brush size, the results depend on the arguments alone.
 */
#include "vector/ImageEditorPenPointGeometry.h"

#include "editor/ImageEditorViewModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace nilt {
namespace {

// Lengths and direction components up to this size count as zero, so that none of them is used as
// a divisor.
constexpr double epsilon = 0.000001;

// Takes the point as a fraction of the image and applies it to the frame: x 40 in an image 100
// wide, shown in a frame at x 20 that is 50 wide, lands at 20 + 50 * 40 / 100 = 40. The floor of 1
// keeps an empty image from dividing by zero.
QPointF toCanvas(QPointF p, const QRectF& frame, QSizeF imageSize)
{
    return QPointF(frame.x() + frame.width() * p.x() / std::max(1.0, imageSize.width()),
                   frame.y() + frame.height() * p.y() / std::max(1.0, imageSize.height()));
}

} // namespace

std::vector<ImageEditorPathAnchor>
ImageEditorPenPointGeometry::canvasAnchors(const std::vector<ImageEditorPathAnchor>& subpath,
                                           const ImageEditorLayer& layer)
{
    // A path is stored and drawn in the image's point size; its pixels may
    // be rounded from a fractional frame and would move every anchor.
    const QSizeF imageSize = layer.image.size;
    std::vector<ImageEditorPathAnchor> anchors;
    anchors.reserve(subpath.size());
    for (const ImageEditorPathAnchor& anchor : subpath) {
        ImageEditorPathAnchor mapped{toCanvas(anchor.point, layer.frame, imageSize), std::nullopt, std::nullopt};
        if (anchor.inControl)
            mapped.inControl = toCanvas(*anchor.inControl, layer.frame, imageSize);
        if (anchor.outControl)
            mapped.outControl = toCanvas(*anchor.outControl, layer.frame, imageSize);
        anchors.push_back(mapped);
    }
    return anchors;
}

std::vector<std::vector<ImageEditorPathAnchor>>
ImageEditorPenPointGeometry::layerMappedSubpaths(const std::vector<std::vector<ImageEditorPathAnchor>>& subpaths,
                                                 const ImageEditorLayer& from, const ImageEditorLayer& to)
{
    const QSizeF size = to.image.size;
    // The inverse of toCanvas for the target layer: canvas x 75, with a frame at x 50 that is 100
    // wide and an image 200 wide, gives 200 * 25 / 100 = 50.
    const auto intoTarget = [&](QPointF canvas) {
        return QPointF(size.width() * (canvas.x() - to.frame.x()) / std::max(1.0, to.frame.width()),
                       size.height() * (canvas.y() - to.frame.y()) / std::max(1.0, to.frame.height()));
    };
    std::vector<std::vector<ImageEditorPathAnchor>> result;
    result.reserve(subpaths.size());
    for (const auto& subpath : subpaths) {
        std::vector<ImageEditorPathAnchor> mapped = canvasAnchors(subpath, from);
        for (ImageEditorPathAnchor& anchor : mapped) {
            anchor.point = intoTarget(anchor.point);
            if (anchor.inControl)
                anchor.inControl = intoTarget(*anchor.inControl);
            if (anchor.outControl)
                anchor.outControl = intoTarget(*anchor.outControl);
        }
        result.push_back(std::move(mapped));
    }
    return result;
}

// Rounds the direction to the nearest multiple of 45 degrees but keeps the full distance to the
// pointer, not its projection on the ray. From (100, 100) to (130, 110) the angle is about 18
// degrees and rounds to 0, so the result is about (131.6, 100).
QPointF ImageEditorPenPointGeometry::constrainedPoint(QPointF last, QPointF point, QSizeF canvasSize)
{
    const double dx = point.x() - last.x();
    const double dy = point.y() - last.y();
    double length = std::hypot(dx, dy);
    if (length <= epsilon)
        return last;
    const double step = std::numbers::pi / 4;
    const double angle = std::round(std::atan2(dy, dx) / step) * step;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The longest step along the ray before it meets a canvas edge. An axis the ray hardly moves
    // along sets no limit, and the sign of c or s picks the edge ahead.
    double bound = std::numeric_limits<double>::infinity();
    if (std::abs(c) > epsilon)
        bound =
            std::min(bound, c > 0 ? std::max(canvasSize.width() - last.x(), 0.0) / c : std::max(last.x(), 0.0) / -c);
    if (std::abs(s) > epsilon)
        bound =
            std::min(bound, s > 0 ? std::max(canvasSize.height() - last.y(), 0.0) / s : std::max(last.y(), 0.0) / -s);
    length = std::min(length, bound);
    // The clamp absorbs rounding error at the edge and also brings in a ray that starts outside
    // the canvas.
    return QPointF(std::clamp(last.x() + length * c, 0.0, std::max(canvasSize.width(), 0.0)),
                   std::clamp(last.y() + length * s, 0.0, std::max(canvasSize.height(), 0.0)));
}

std::optional<std::pair<QPointF, QPointF>>
ImageEditorPenPointGeometry::symmetricControlPoints(QPointF anchor, QSizeF drag, QSizeF canvasSize)
{
    // NOTE: the negated test also refuses a NaN drag.
    if (!(std::hypot(drag.width(), drag.height()) > epsilon))
        return std::nullopt;
    // One scale serves both axes and both handles, so they keep the drag's direction and stay
    // equally long. An anchor at (10, 50) on a 100 by 100 canvas with drag (20, 0) gets scale 0.5
    // and the controls (0, 50) and (20, 50).
    double scale = 1;
    if (const double w = std::abs(drag.width()); w > epsilon)
        scale = std::min({scale, anchor.x() / w, std::max(canvasSize.width() - anchor.x(), 0.0) / w});
    if (const double h = std::abs(drag.height()); h > epsilon)
        scale = std::min({scale, anchor.y() / h, std::max(canvasSize.height() - anchor.y(), 0.0) / h});
    const QPointF offset(scale * drag.width(), scale * drag.height());
    return std::pair{anchor - offset, anchor + offset};
}

ImageEditorPenPointGeometry::ControlExtent
ImageEditorPenPointGeometry::controlExtent(std::span<const std::vector<ImageEditorPathAnchor>> subpaths)
{
    const QPointF first = subpaths.front().front().point;
    ControlExtent e{first.x(), first.y(), first.x(), first.y()};
    const auto include = [&](QPointF p) {
        e.minX = std::min(e.minX, p.x());
        e.maxX = std::max(e.maxX, p.x());
        e.minY = std::min(e.minY, p.y());
        e.maxY = std::max(e.maxY, p.y());
    };
    for (const auto& subpath : subpaths)
        for (const auto& anchor : subpath) {
            include(anchor.point);
            if (anchor.inControl)
                include(*anchor.inControl);
            if (anchor.outControl)
                include(*anchor.outControl);
        }
    return e;
}

void ImageEditorPenPointGeometry::translateAnchors(std::vector<ImageEditorPathAnchor>& anchors, QPointF offset)
{
    for (auto& anchor : anchors) {
        anchor.point += offset;
        if (anchor.inControl)
            *anchor.inControl += offset;
        if (anchor.outControl)
            *anchor.outControl += offset;
    }
}

QRectF ImageEditorPenPointGeometry::fitSubpathsIntoShapeFrame(std::vector<std::vector<ImageEditorPathAnchor>>& subpaths,
                                                              double strokeWidth, QSizeF canvasSize)
{
    // A stroke 5 wide gives ceil(2.5 + 3) = 6. With points from x 10 to 50 on a wide canvas, the
    // frame then runs from 4 to 56 and the point at 10 moves to 6.
    const double margin = std::ceil(0.5 * strokeWidth + 3);
    const ControlExtent e = controlExtent(subpaths);
    const QPointF origin(std::max(e.minX - margin, 0.0), std::max(e.minY - margin, 0.0));
    const QSizeF size(std::max(std::min(e.maxX + margin, canvasSize.width()) - origin.x(), 1.0),
                      std::max(std::min(e.maxY + margin, canvasSize.height()) - origin.y(), 1.0));
    // Has to follow the extent, which is measured in canvas coordinates; afterwards the caller's
    // subpaths only make sense together with the returned frame.
    for (auto& subpath : subpaths)
        translateAnchors(subpath, -origin);
    return QRectF(origin, size);
}

double penClosingDistance(const ImageEditorViewModel& viewModel)
{
    // Brush size 10 gives 8, 30 gives 15 and 100 gives 24.
    return std::clamp(viewModel.brush.brushSize.get() / 2, 8.0, 24.0);
}

} // namespace nilt
