/*
 * Builds the on-canvas handles for shape gradients and gradient overlays, and finds which handle a
 * point hits. The two builders map document geometry to view points and return nothing when the
 * handles should not show; the hit tests work on that finished content alone, so what is drawn and
 * what is grabbed share the same positions. Sizes and offsets are in view points and therefore do
 * not change with zoom. The order of checks in the hit tests is what settles overlaps between
 * handles.
 */
#include "canvas/ImageEditorGradientHandleOverlaysContent.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "paint/ImageEditorGradientOverlayCanvasGeometry.h"
#include "vector/ImageEditorShapeGradientEdits.h"
#include "vector/ImageEditorShapeGradientGeometry.h"
#include "vector/ImageEditorShapeStyleEditing.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace nilt {

std::optional<ImageEditorShapeGradientHandlesContent>
ImageEditorGradientHandleOverlaysGeometry::shapeGradientHandles(const ImageEditorViewModel& viewModel,
                                                                ImageEditorTool effectiveTool, const QRectF& canvasRect)
{
    if (effectiveTool != ImageEditorTool::move || !viewModel.document.get().areExtrasVisible)
        return std::nullopt;
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    const auto view = [&](QPointF p) { return ImageEditorCanvasGeometry::viewPoint(p, canvasRect, canvasSize); };
    ImageEditorShapeGradientHandlesContent content;
    if (const auto points = shapeGradientHandlePoints(viewModel))
        content.linear = ImageEditorShapeGradientHandlesContent::Linear{view(points->start), view(points->end)};
    if (const auto radial = shapeRadialGradientCanvasGeometry(viewModel)) {
        content.radial = ImageEditorShapeGradientHandlesContent::Radial{
            view(radial->center), view(radial->radius),
            ImageEditorCanvasGeometry::viewRect(radial->boundaryRect, canvasRect, canvasSize)};
    }
    // Stops and midpoints lie along an axis, so without either kind of geometry there is nothing
    // to show.
    if (!content.linear && !content.radial)
        return std::nullopt;
    for (const ImageEditorShapeGradientStopHandlePoint& stop : shapeGradientStopHandlePoints(viewModel))
        content.stops.push_back({stop.index, view(stop.canvasPoint), stop.stop.color()});
    for (const ImageEditorShapeGradientMidpointHandlePoint& midpoint : shapeGradientMidpointHandlePoints(viewModel))
        content.midpoints.push_back({midpoint.lowerStopIndex, midpoint.midpoint, view(midpoint.canvasPoint)});
    // Linear goes first here as in the hit test, so the permission belongs to the handles that can
    // be grabbed.
    content.canEditHandles =
        content.linear ? canEditShapeLinearGradient(viewModel) : canEditShapeRadialGradient(viewModel);
    content.canEditStops = canEditShapeGradient(viewModel);
    // The axis stops taking input once the stop count reaches the maximum, while existing stops
    // can still be edited.
    content.axisTakesInput =
        content.canEditStops
        && selectedShapeGradientColorStops(viewModel).size() < std::size_t(ImageEditorGradientColorStop::maximumCount);
    return content;
}

namespace {

bool withinCircle(QPointF center, double diameter, QPointF point)
{
    // A point exactly on the rim counts as inside.
    return std::hypot(point.x() - center.x(), point.y() - center.y()) <= diameter / 2;
}

bool withinSquare(QPointF center, double side, QPointF point)
{
    return std::abs(point.x() - center.x()) <= side / 2 && std::abs(point.y() - center.y()) <= side / 2;
}

// Within half the band's width of the segment.
bool withinBand(QPointF from, QPointF to, double width, QPointF point)
{
    const QPointF d = to - from;
    const double lengthSquared = d.x() * d.x() + d.y() * d.y();
    // Position of the nearest point along the segment, 0 at its start and 1 at its end. It stays 0
    // for a segment of no length, which avoids the division and leaves a circle around the start.
    double t = 0;
    // Clamping gives the band round ends. For a segment from (0, 0) to (100, 0) and a width of 18,
    // the point (105, 5) gives 1.05, held to 1; its distance to (100, 0) is about 7.1, within 9,
    // so it hits.
    if (lengthSquared > 0)
        t = std::clamp(((point.x() - from.x()) * d.x() + (point.y() - from.y()) * d.y()) / lengthSquared, 0.0, 1.0);
    const QPointF nearest = from + d * t;
    return std::hypot(point.x() - nearest.x(), point.y() - nearest.y()) <= width / 2;
}

// Hit areas: the end handles' 12-point circles grown by 6 in radius, the
// 11-point stop and 8-point midpoint squares grown by 7 on every side, the
// axis band 18 points wide.
constexpr double endHandleHitDiameter = 24;
constexpr double stopHitSide = 25;
constexpr double midpointHitSide = 22;
constexpr double axisBandWidth = 18;

} // namespace

std::optional<ImageEditorShapeGradientHandleTarget>
ImageEditorGradientHandleOverlaysGeometry::shapeGradientHandleHit(const ImageEditorShapeGradientHandlesContent& content,
                                                                  QPointF point)
{
    using Target = ImageEditorShapeGradientHandleTarget;
    QPointF axisFrom;
    QPointF axisTo;
    if (content.linear) {
        // The end is tested before the start, so when the two coincide on a very short gradient
        // the end is taken and can be pulled away.
        if (withinCircle(content.linear->end, endHandleHitDiameter, point))
            return Target{ImageEditorShapeGradientHandle::end};
        if (withinCircle(content.linear->start, endHandleHitDiameter, point))
            return Target{ImageEditorShapeGradientHandle::start};
        axisFrom = content.linear->start;
        axisTo = content.linear->end;
    } else if (content.radial) {
        if (withinCircle(content.radial->radius, endHandleHitDiameter, point))
            return Target{ImageEditorShapeRadialGradientHandle::radius};
        if (withinCircle(content.radial->center, endHandleHitDiameter, point))
            return Target{ImageEditorShapeRadialGradientHandle::center};
        axisFrom = content.radial->center;
        axisTo = content.radial->radius;
    } else {
        return std::nullopt;
    }
    // Stops come after the end handles, so a stop sitting on an end yields to that handle. Going
    // backwards gives overlapping stops to the one later in the list.
    for (const auto& stop : content.stops | std::views::reverse) {
        if (withinSquare(stop.point, stopHitSide, point))
            return Target{Target::StopHandle{stop.index}};
    }
    for (const auto& midpoint : content.midpoints | std::views::reverse) {
        if (withinSquare(midpoint.point, midpointHitSide, point))
            return Target{Target::MidpointHandle{midpoint.lowerStopIndex}};
    }
    // Last, because the band runs beneath the handles that lie on it and would otherwise take
    // their clicks.
    if (content.axisTakesInput && withinBand(axisFrom, axisTo, axisBandWidth, point))
        return Target{Target::Axis{}};
    return std::nullopt;
}

std::optional<ImageEditorGradientOverlayHandlesContent>
ImageEditorGradientHandleOverlaysGeometry::gradientOverlayHandles(const ImageEditorViewModel& viewModel,
                                                                  ImageEditorTool effectiveTool,
                                                                  const QRectF& canvasRect)
{
    if (viewModel.workspace.selectedLeftSidebarTab.get() != NiltLeftSidebarTab::tools
        || effectiveTool != ImageEditorTool::move || !viewModel.document.get().areExtrasVisible)
        return std::nullopt;
    const std::optional<ImageEditorGradientOverlayCanvasGeometry> geometry = gradientOverlayCanvasGeometry(viewModel);
    if (!geometry)
        return std::nullopt;
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    const auto view = [&](QPointF p) { return ImageEditorCanvasGeometry::viewPoint(p, canvasRect, canvasSize); };
    ImageEditorGradientOverlayHandlesContent content;
    content.axisStart = view(geometry->axisStart);
    content.axisEnd = view(geometry->axisEndpoint);
    content.center = view(geometry->center);
    for (const ImageEditorGradientOverlayStopHandlePoint& stop : gradientOverlayStopHandlePoints(viewModel)) {
        // Endpoint stops stand further out than the others, which leaves room for the larger
        // handles on the axis itself.
        const double offset = stop.isEndpoint ? 20 : 14;
        // The offset is applied after mapping to the view, so the distance from the axis is the
        // same at any zoom.
        content.stops.push_back({stop.index,
                                 besideAxis(view(stop.canvasPoint), content.axisStart, content.axisEnd, offset),
                                 stop.stop.color(), stop.isEndpoint, stop.stop.position});
    }
    for (const ImageEditorGradientOverlayMidpointHandlePoint& midpoint :
         gradientOverlayMidpointHandlePoints(viewModel)) {
        // The negative offset puts midpoints on the opposite side of the axis from the stops, so
        // the two kinds do not cover each other.
        content.midpoints.push_back({midpoint.lowerStopIndex, midpoint.midpoint,
                                     besideAxis(view(midpoint.canvasPoint), content.axisStart, content.axisEnd, -14)});
    }
    content.isEditable = canEditGradientOverlayOnCanvas(viewModel);
    content.axisTakesInput =
        content.isEditable
        && activeGradientOverlayStops(viewModel).size() < std::size_t(ImageEditorGradientColorStop::maximumCount);
    return content;
}

QPointF ImageEditorGradientHandleOverlaysGeometry::besideAxis(QPointF point, QPointF axisStart, QPointF axisEnd,
                                                              double offset)
{
    const QPointF d = axisEnd - axisStart;
    // The floor only prevents a division by zero. An axis of no length has a zero direction as
    // well, so the point then comes back unmoved.
    const double length = std::max(std::hypot(d.x(), d.y()), 0.001);
    // Moves the point at right angles to the axis. For an axis from (0, 0) to (100, 0), the point
    // (50, 0) with offset 14 becomes (50, 14), below the axis as y grows downwards; offset -14
    // gives (50, -14).
    return point + QPointF(-d.y(), d.x()) * (offset / length);
}

std::optional<ImageEditorGradientOverlayHandleTarget>
ImageEditorGradientHandleOverlaysGeometry::gradientOverlayHandleHit(
    const ImageEditorGradientOverlayHandlesContent& content, QPointF point)
{
    using Target = ImageEditorGradientOverlayHandleTarget;
    // Handles that cannot be edited may still be drawn, but they let the point through to whatever
    // else handles it.
    if (!content.isEditable)
        return std::nullopt;
    // Endpoint stops go first with a smaller margin. At 20 points off a horizontal axis their
    // 18-point square reaches back to 11 points from it, inside the 13.5-point radius of the axis
    // end handle, and this order gives that overlap to the stop.
    for (const auto& stop : content.stops | std::views::reverse) {
        if (stop.isEndpoint && withinSquare(stop.point, 12 + 2 * 3, point))
            return Target{Target::StopHandle{stop.index, true}};
    }
    if (withinCircle(content.center, 16 + 2 * 7, point))
        return Target{Target::Center{}};
    if (withinCircle(content.axisEnd, 13 + 2 * 7, point))
        return Target{Target::AxisHandle{}};
    for (const auto& midpoint : content.midpoints | std::views::reverse) {
        if (withinSquare(midpoint.point, 8 + 2 * 7, point))
            return Target{Target::MidpointHandle{midpoint.lowerStopIndex}};
    }
    // The remaining stops have a 26-point square centred 14 points off the axis, so on a
    // horizontal axis it reaches to within 1 point of it. Testing them after the centre and end
    // handles keeps those two grabbable where a stop lies alongside.
    for (const auto& stop : content.stops | std::views::reverse) {
        if (!stop.isEndpoint && withinSquare(stop.point, 12 + 2 * 7, point))
            return Target{Target::StopHandle{stop.index, false}};
    }
    // The band extends 9 points to each side and so overlaps the stop and midpoint squares; it
    // gets only what they leave.
    if (content.axisTakesInput && withinBand(content.axisStart, content.axisEnd, axisBandWidth, point))
        return Target{Target::Axis{}};
    return std::nullopt;
}

} // namespace nilt
