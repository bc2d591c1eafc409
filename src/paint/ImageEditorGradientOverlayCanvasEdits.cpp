/*
 * Lets the user change a layer's gradient overlay with handles on the canvas and from the options
 * bar. A drag runs as begin, updates, finish: the begin opens a gesture step and notes the layer's
 * id in `viewModel.liveEdit`, the updates look the layer up again by that id and write its style,
 * and the finish hands over to a commit function. Single edits refuse while a drag is open and
 * wrap one write in an ImageEditorEdit that they commit under a history name. Stop indices refer
 * to the sorted list `stopsOf` builds, and changed stops go back through `writeStops` and
 * `storeStyle`.
 */
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"

#include "document/paint/ImageEditorGradientOverlayCenterGeometry.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorGradientOverlayEdits.h"
#include "editor/styles/ImageEditorGradientOverlayStopDraftEditing.h"
#include "paint/ImageEditorGradientOverlayCanvasGeometry.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace nilt {
namespace {

using Style = ImageEditorGradientFillStyle;
using Stops = std::vector<ImageEditorGradientColorStop>;
namespace Draft = ImageEditorGradientOverlayStopDraftEditing;

// The axis drag holds its scale between these two: a pointer at a tenth of the layer's extent
// gives 0.25, one at ten times the extent gives 4.
constexpr double minimumScale = 0.25;
constexpr double maximumScale = 4;
// A new stop keeps this distance on both sides, so it fits only between neighbours about 0.02 or
// more apart.
constexpr double minimumStopGap = 0.01;

// One drag of the four kinds excludes the others and the single edits too; both the begins and the
// single edits ask here first.
bool isAnyEditOpen(const ImageEditorViewModel& viewModel)
{
    return isEditingGradientOverlayCenter(viewModel) || isEditingGradientOverlayAxis(viewModel)
           || isEditingGradientOverlayStop(viewModel) || isEditingGradientOverlayMidpoint(viewModel);
}

// The stops in the form the rest of the code counts on: at least two, clamped, sorted by position
// and capped in number. An index from a handle is valid for this list, not for the stored one,
// which may be in another order.
Stops stopsOf(const ImageEditorLayerStyle& style)
{
    // A missing list, or one with fewer than two stops, makes no gradient by itself, so the start
    // and end colours stand in for it at the bottom.
    if (style.gradientOverlayColorStops && style.gradientOverlayColorStops->size() >= 2) {
        Stops stops;
        for (const ImageEditorGradientColorStop& stop : *style.gradientOverlayColorStops)
            stops.push_back(stop.clamped());
        // The sort is stable so that stops sharing a position keep their stored order, and an
        // index means the same stop from one call to the next.
        std::ranges::stable_sort(stops, {}, &ImageEditorGradientColorStop::position);
        // Cutting comes after sorting, so the stops dropped are those furthest along the gradient.
        if (stops.size() > std::size_t(ImageEditorGradientColorStop::maximumCount))
            stops.resize(ImageEditorGradientColorStop::maximumCount);
        return stops;
    }
    return {ImageEditorGradientColorStop::fromColor(0, style.gradientOverlayStartColor),
            ImageEditorGradientColorStop::fromColor(1, style.gradientOverlayEndColor)};
}

// The stops stored, with the start and end colours following the ends.
void writeStops(ImageEditorLayerStyle& style, Stops stops)
{
    // Needs a list that is not empty, and both colours must be read before the list is moved away
    // below.
    style.gradientOverlayStartColor = stops.front().color();
    style.gradientOverlayEndColor = stops.back().color();
    style.gradientOverlayColorStops = std::move(stops);
}

// Changes the style of the layer with `id` and stores the document, when the
// change changes anything.
void storeStyle(ImageEditorViewModel& viewModel, QUuid id, const std::function<void(ImageEditorLayerStyle&)>& change)
{
    // The index is looked up from the id for each write, and a layer that is gone makes the write
    // do nothing.
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    const std::optional<std::size_t> index = layers.indexOf(id);
    if (!index)
        return;
    // `change` works on a copy, so the result can be compared with the stored style before the
    // document is touched.
    ImageEditorLayerStyle style = layers[*index].style;
    change(style);
    if (style == layers[*index].style)
        return;
    // A tick of the open gesture: its step lands at the gesture's end.
    viewModel.document.modify(
        [&](ImageEditorDocument& document) { document.layers.edit(*index).style = std::move(style); });
}

// The layer an open edit works on, when it is still there.
std::optional<ImageEditorLayer> editedLayer(const ImageEditorViewModel& viewModel, const std::optional<QUuid>& id)
{
    if (!id)
        return std::nullopt;
    const auto& layers = viewModel.document.get().layers;
    // Returns a copy of the layer, so a caller still holds the style from before its own
    // `storeStyle`.
    const auto layer = std::ranges::find(layers, *id, &ImageEditorLayer::id);
    if (layer == layers.end())
        return std::nullopt;
    return *layer;
}

// Nothing here means the overlay has no axis to work with: the handle lists come back empty, and
// drags that need the axis leave the layer alone.
std::optional<ImageEditorGradientOverlayCanvasGeometry> geometryOf(const ImageEditorLayer& layer)
{
    const ImageEditorLayerStyle& s = layer.style;
    return ImageEditorGradientOverlayAxisGeometry::canvasGeometry(
        s.gradientOverlayStyle, s.gradientOverlayCenter, s.gradientOverlayAngle, s.gradientOverlayScale, layer.frame);
}

// In radians, from -pi to pi; `stopPosition` and `axisPoint` both measure with it, so they agree
// on where the turn starts.
double turn(QPointF d) { return std::atan2(d.y(), d.x()); }

// Where the point lies along the layer's gradient, 0...1 from start to end,
// as a stop position (mirrored when reversed): the turn around the centre
// for an angle gradient, else the projection on the axis.
std::optional<double> stopPosition(const ImageEditorLayer& layer, QPointF point)
{
    const std::optional<ImageEditorGradientOverlayCanvasGeometry> geometry = geometryOf(layer);
    if (!geometry || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    double t = 0;
    if (layer.style->gradientOverlayStyle == Style::angle) {
        // The difference of two turns can be negative, and taking off the floor wraps it into one
        // round. With the axis at 0 and the pointer at -pi/2, u is -0.25, its floor is -1 and t
        // becomes 0.75.
        const double u =
            (turn(point - geometry->center) - turn(geometry->axisEndpoint - geometry->center)) / (2 * std::numbers::pi);
        t = u - std::floor(u);
    } else {
        const QPointF d = geometry->axisEndpoint - geometry->axisStart;
        const double lengthSquared = d.x() * d.x() + d.y() * d.y();
        // An axis of almost no length would divide by nearly zero. Written as a negated
        // comparison, the test also catches a length that is not a number.
        if (!(lengthSquared > 1e-6))
            return std::nullopt;
        const QPointF v = point - geometry->axisStart;
        // On an axis from (0, 0) to (200, 0) the point (50, 30) gives 50 * 200 / 40000 = 0.25; its
        // distance from the axis does not count. Points beyond either end are held at 0 or 1.
        t = std::clamp((v.x() * d.x() + v.y() * d.y()) / lengthSquared, 0.0, 1.0);
    }
    // Mirroring twice gives the first value back, so this undoes what `axisPoint` does and a
    // handle stays under the pointer that drags it.
    return layer.style->gradientOverlayReverse ? 1 - t : t;
}

// Where a stop position lies on the canvas: around the centre for an angle
// gradient, else along the axis.
QPointF axisPoint(Style style, const ImageEditorGradientOverlayCanvasGeometry& geometry, double position, bool reverse)
{
    // A stop stored at 0.25 is shown at 0.75 of the way when the overlay is reversed; the stored
    // position itself does not change.
    const double t = reverse ? 1 - position : position;
    if (style == Style::angle) {
        const QPointF radius = geometry.axisEndpoint - geometry.center;
        // Positions 0 and 1 are a whole turn apart, so in an angle gradient the handles of stops
        // there both lie on the axis endpoint.
        const double phi = t * 2 * std::numbers::pi + turn(radius);
        return geometry.center + QPointF(std::cos(phi), std::sin(phi)) * std::hypot(radius.x(), radius.y());
    }
    return geometry.axisStart + (geometry.axisEndpoint - geometry.axisStart) * t;
}

// The gradient's colour at a position, mixed from the two stops around it. It needs at least two
// sorted stops.
RGBAColor colorAt(const Stops& stops, double position)
{
    // `upper` starts at 1 and halts at the last index, so both neighbours exist. For stops at 0,
    // 0.5 and 1 and position 0.7 it moves on to 2, giving the segment from 0.5 to 1.
    std::size_t upper = 1;
    while (upper + 1 < stops.size() && stops[upper].position < position)
        ++upper;
    const ImageEditorGradientColorStop& below = stops[upper - 1];
    const ImageEditorGradientColorStop& above = stops[upper];
    // The clamp gives a position outside all the stops the colour of the nearest end. The fraction
    // comes from the lower stop, because that one holds the segment's midpoint.
    const double mix = below.interpolationFraction(above, std::clamp(position, below.position, above.position));
    const RGBAColor a = below.color();
    const RGBAColor b = above.color();
    return {a.red + (b.red - a.red) * mix, a.green + (b.green - a.green) * mix, a.blue + (b.blue - a.blue) * mix,
            a.alpha + (b.alpha - a.alpha) * mix};
}

// Inserts a stop of the gradient's colour at the position, at least 0.01
// from both neighbours; its index, or nothing where there is no room. A
// position before the first stop has no gap to go into; one at or past the
// last goes into the last gap.
std::optional<int> insertStop(Stops& stops, double position)
{
    if (stops.size() >= std::size_t(ImageEditorGradientColorStop::maximumCount))
        return std::nullopt;
    // The comparison is strict, so a position exactly on a stop counts as lying after it, and the
    // new stop goes into the gap above.
    const auto next = std::ranges::find_if(stops, [&](const auto& stop) { return stop.position > position; });
    const std::size_t upper = next == stops.end() ? stops.size() - 1 : std::size_t(next - stops.begin());
    if (upper < 1)
        return std::nullopt;
    // Between neighbours at 0.2 and 0.3 a stop asked for at 0.205 has the range 0.21 to 0.29 and
    // lands at 0.21. Between 0.2 and 0.215 the low limit 0.21 exceeds the high limit 0.205, so
    // there is no room.
    const double low = stops[upper - 1].position + minimumStopGap;
    const double high = stops[upper].position - minimumStopGap;
    if (low > high)
        return std::nullopt;
    const double placed = std::max(std::min(position, high), low);
    // The colour is sampled at the final place and before the insertion, while `stops` still
    // describes the gradient the user sees.
    ImageEditorGradientColorStop stop = ImageEditorGradientColorStop::fromColor(placed, colorAt(stops, placed));
    // This midpoint belongs to the segment above the new stop. The stop below keeps its own
    // midpoint, which is now a fraction of a shorter segment.
    stop.midpoint = ImageEditorGradientColorStop::neutralMidpoint;
    stops.insert(stops.begin() + std::ptrdiff_t(upper), stop);
    return int(upper);
}

// The next inner stop to select once `removed` is gone from a list now of
// `remaining` stops.
std::optional<int> selectionAfterRemoval(int removed, std::size_t remaining)
{
    // With two stops left only the ends remain, and there is no inner stop to select.
    if (remaining < 3)
        return std::nullopt;
    // The stop that slid into the gap is chosen, or the last inner one. Removing index 1 of 5
    // leaves 4 and gives 1; removing index 3 leaves 4 and gives 2, since 3 is now the end stop.
    return std::min(removed, int(remaining) - 2);
}

// The layer a new drag would edit, or nothing with the reason told in the
// status line.
std::optional<ImageEditorLayer> targetForNewEdit(ImageEditorViewModel& viewModel)
{
    // Asked first, so that during an open drag the user is told about the drag and not about the
    // layer.
    if (isAnyEditOpen(viewModel)) {
        setStatus(viewModel, "imageEditor.status.gradientOverlayEditOpen");
        return std::nullopt;
    }
    if (const char* refusal = gradientOverlayCanvasEditRefusal(viewModel)) {
        setStatus(viewModel, refusal);
        return std::nullopt;
    }
    // The refusal check has already found this layer, so a value is returned here.
    return gradientOverlayCanvasTargetLayer(viewModel);
}

// Opens an edit of the target layer: one undo step with the redo history
// parked. Nothing (with the reason told) when refused.
std::optional<ImageEditorLayer> openEdit(ImageEditorViewModel& viewModel, ImageEditorGestureStep& step,
                                         const ImageEditorLiveGesture& gesture)
{
    // The step opens only once a target is certain, so a refused begin leaves no open step behind.
    // Callers fill in the live edit state afterwards. Stop and midpoint begins do not come through
    // here, because they have an index to check before opening.
    std::optional<ImageEditorLayer> target = targetForNewEdit(viewModel);
    if (target)
        step.open(viewModel, gesture);
    return target;
}

// The overlay's angle is stored in degrees, while `turn` gives the same direction in radians.
double degrees(QPointF d) { return std::atan2(d.y(), d.x()) * 180 / std::numbers::pi; }

// The layer's extent the scale measures against at an angle.
double axisExtent(Style style, const QRectF& frame, double angleDegrees)
{
    const double w = frame.width();
    const double h = frame.height();
    const double a = angleDegrees * std::numbers::pi / 180;
    // These styles spread from the centre, so half the frame's diagonal serves at any angle: 250
    // for a frame of 300 by 400.
    switch (style) {
    case Style::radial:
    case Style::angle:
    case Style::diamond:
        return std::max(std::hypot(w / 2, h / 2), 1.0);
    case Style::linear:
    case Style::reflected:
        break;
    }
    // Half the frame's length as seen along the angle: a frame of 300 by 400 gives 150 at 0
    // degrees and 200 at 90. The lower bound keeps an empty frame from yielding zero, which the
    // axis drag would divide by.
    return std::max(w * std::abs(std::cos(a)) + h * std::abs(std::sin(a)), 1.0) * 0.5;
}

} // namespace

const char* gradientOverlayCanvasEditRefusal(const ImageEditorViewModel& viewModel)
{
    // The layer is looked for first because the lock check needs one. A null result therefore also
    // promises that a target exists, and the single edits dereference it on that ground.
    const std::optional<ImageEditorLayer> target = gradientOverlayCanvasTargetLayer(viewModel);
    if (!target)
        return "imageEditor.status.gradientOverlayMissing";
    if (viewModel.document.get().isLayerLockedInHierarchy(*target))
        return "imageEditor.status.gradientOverlayLayerLocked";
    return nullptr;
}

bool canEditGradientOverlayOnCanvas(const ImageEditorViewModel& viewModel)
{
    return !gradientOverlayCanvasEditRefusal(viewModel);
}

std::vector<ImageEditorGradientColorStop> activeGradientOverlayStops(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> target = gradientOverlayCanvasTargetLayer(viewModel);
    // An empty list means there is no overlay to edit, since `stopsOf` itself gives at least two
    // stops.
    return target ? stopsOf(target->style) : Stops{};
}

bool gradientOverlayCanvasReverse(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> target = gradientOverlayCanvasTargetLayer(viewModel);
    return target && target->style->gradientOverlayReverse;
}

std::vector<ImageEditorGradientOverlayStopHandlePoint>
gradientOverlayStopHandlePoints(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> target = gradientOverlayCanvasTargetLayer(viewModel);
    const auto geometry = target ? geometryOf(*target) : std::nullopt;
    if (!geometry)
        return {};
    const Stops stops = stopsOf(target->style);
    std::vector<ImageEditorGradientOverlayStopHandlePoint> points;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        // The index counts in the sorted list, so it can be handed straight to the functions that
        // take a stop index. Only the first and last stops are marked as endpoints.
        points.push_back({int(i),
                          axisPoint(target->style->gradientOverlayStyle, *geometry, stops[i].position,
                                    target->style->gradientOverlayReverse),
                          stops[i], i == 0 || i + 1 == stops.size()});
    }
    return points;
}

std::vector<ImageEditorGradientOverlayMidpointHandlePoint>
gradientOverlayMidpointHandlePoints(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> target = gradientOverlayCanvasTargetLayer(viewModel);
    const auto geometry = target ? geometryOf(*target) : std::nullopt;
    if (!geometry)
        return {};
    const Stops stops = stopsOf(target->style);
    std::vector<ImageEditorGradientOverlayMidpointHandlePoint> points;
    // A midpoint belongs to the stop below it, so there is one handle fewer than there are stops.
    for (std::size_t j = 0; j + 1 < stops.size(); ++j) {
        // Turns the fraction of the segment into a position on the whole axis: stops at 0.2 and
        // 0.6 with a midpoint of 0.25 give 0.3. Any mirroring comes afterwards, in `axisPoint`.
        const double at = stops[j].position + (stops[j + 1].position - stops[j].position) * stops[j].midpoint;
        points.push_back(
            {int(j),
             axisPoint(target->style->gradientOverlayStyle, *geometry, at, target->style->gradientOverlayReverse),
             stops[j].midpoint});
    }
    return points;
}

// --- centre --------------------------------------------------------------------

bool beginGradientOverlayCenterEdit(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> target =
        openEdit(viewModel, viewModel.gradientOverlayCenterStep, gradientOverlayCenterGesture);
    if (!target)
        return false;
    // Updates find their layer through this id and do nothing without it; the centre from before
    // the drag is kept beside it.
    viewModel.liveEdit.editingGradientOverlayCenterLayerID = target->id;
    viewModel.liveEdit.editingGradientOverlayCenterOriginalPoint = target->style->gradientOverlayCenter;
    return true;
}

void updateGradientOverlayCenterEdit(ImageEditorViewModel& viewModel, QPointF point)
{
    const std::optional<ImageEditorLayer> layer =
        editedLayer(viewModel, viewModel.liveEdit.editingGradientOverlayCenterLayerID);
    const QRectF frame = layer ? RectMath::standardized(layer->frame) : QRectF();
    // The negated comparisons turn away a frame side that is zero or not a number, as both sides
    // are divisors below.
    if (!layer || !(frame.width() > 0) || !(frame.height() > 0) || !std::isfinite(point.x())
        || !std::isfinite(point.y()))
        return;
    // The centre is stored as a fraction of the frame: with the left edge at 100 and a width of
    // 200, a pointer at 150 gives 0.25. This way it stays in proportion when the frame changes
    // size.
    const QPointF unit((point.x() - frame.left()) / frame.width(), (point.y() - frame.top()) / frame.height());
    storeStyle(viewModel, layer->id, [&](ImageEditorLayerStyle& style) {
        style.gradientOverlayCenter = ImageEditorGradientOverlayCenterGeometry::clampedCenter(unit);
    });
    setStatus(viewModel, "imageEditor.status.gradientOverlayCenterMoved");
}

void finishGradientOverlayCenterEdit(ImageEditorViewModel& viewModel) { commitGradientOverlayCenterEdit(viewModel); }

// --- axis ----------------------------------------------------------------------

bool beginGradientOverlayAxisEdit(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> target =
        openEdit(viewModel, viewModel.gradientOverlayAxisStep, gradientOverlayAxisGesture);
    if (!target)
        return false;
    viewModel.liveEdit.editingGradientOverlayAxisLayerID = target->id;
    viewModel.liveEdit.editingGradientOverlayAxisOriginalAngle = target->style->gradientOverlayAngle;
    viewModel.liveEdit.editingGradientOverlayAxisOriginalScale = target->style->gradientOverlayScale;
    return true;
}

void updateGradientOverlayAxisEdit(ImageEditorViewModel& viewModel, bool shift, QPointF point)
{
    const std::optional<ImageEditorLayer> layer =
        editedLayer(viewModel, viewModel.liveEdit.editingGradientOverlayAxisLayerID);
    const auto geometry = layer ? geometryOf(*layer) : std::nullopt;
    if (!geometry || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return;
    const QPointF d = point - geometry->center;
    const double distance = std::hypot(d.x(), d.y());
    // A pointer exactly on the centre gives no direction, so the last angle and scale stay.
    if (!(distance > 0))
        return;
    double angle = degrees(d);
    // With Shift, 52 degrees divided by 15 rounds to 3 and becomes 45.
    if (shift)
        angle = std::round(angle / 15) * 15;
    angle = ImageEditorGradientOverlayAxisGeometry::normalizedAngle(angle);
    // Measured at the final angle, after the snap, so that the scale fits the angle stored with it
    // and not the pointer's raw direction.
    const double extent = axisExtent(layer->style->gradientOverlayStyle, RectMath::standardized(layer->frame), angle);
    // With an extent of 150, a pointer 300 away gives a scale of 2, and one 30 away gives 0.2,
    // which is raised to 0.25.
    const double scale = std::clamp(distance / extent, minimumScale, maximumScale);
    storeStyle(viewModel, layer->id, [&](ImageEditorLayerStyle& style) {
        style.gradientOverlayAngle = angle;
        style.gradientOverlayScale = scale;
    });
    setStatus(viewModel, "imageEditor.status.gradientOverlayAxisMoved");
}

void finishGradientOverlayAxisEdit(ImageEditorViewModel& viewModel) { commitGradientOverlayAxisEdit(viewModel); }

// --- stops ---------------------------------------------------------------------

bool beginGradientOverlayStopEdit(ImageEditorViewModel& viewModel, int index)
{
    const std::optional<ImageEditorLayer> target = targetForNewEdit(viewModel);
    // A stop that is not there is no refusal to tell.
    if (!target || index < 0 || std::size_t(index) >= stopsOf(target->style).size())
        return false;
    viewModel.gradientOverlayStopStep.open(viewModel, gradientOverlayStopGesture);
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    live.editingGradientOverlayStopLayerID = target->id;
    live.editingGradientOverlayStopIndex = index;
    // Two copies with different jobs: the first keeps the stops from before the edit, the second
    // is the base each move is worked out from. A duplicate replaces only the second.
    live.editingGradientOverlayOriginalStops = stopsOf(target->style);
    live.editingGradientOverlayStopMovementStops = stopsOf(target->style);
    return true;
}

std::optional<int> beginGradientOverlayStopDuplicateEdit(ImageEditorViewModel& viewModel, int index, QPointF point)
{
    // Only looks for the layer; whether an edit may open is left to `beginGradientOverlayStopEdit`
    // below, which also tells the reason.
    const std::optional<ImageEditorLayer> target = gradientOverlayCanvasTargetLayer(viewModel);
    if (!target)
        return std::nullopt;
    const std::optional<double> position = stopPosition(*target, point);
    if (!position)
        return std::nullopt;
    // Worked out before anything opens, so a copy that finds no place leaves no edit open.
    const std::optional<Draft::Placement> copy = Draft::duplicateStop(stopsOf(target->style), index, *position);
    if (!copy || !beginGradientOverlayStopEdit(viewModel, index))
        return std::nullopt;
    // Must follow the begin: the write then falls inside the open step, and the begin has already
    // filled in the fields that are overwritten next.
    storeStyle(viewModel, target->id, [&](ImageEditorLayerStyle& style) { writeStops(style, copy->stops); });
    // From here the drag moves the copy, while the stop it was made from stays put.
    viewModel.liveEdit.editingGradientOverlayStopIndex = copy->index;
    viewModel.liveEdit.editingGradientOverlayStopMovementStops = copy->stops;
    viewModel.liveEdit.editingGradientOverlayStopWasDuplicated = true;
    return copy->index;
}

std::optional<int> updateGradientOverlayStopEdit(ImageEditorViewModel& viewModel, bool shift, QPointF point)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    const std::optional<ImageEditorLayer> layer = editedLayer(viewModel, live.editingGradientOverlayStopLayerID);
    if (!layer || !live.editingGradientOverlayStopIndex || !live.editingGradientOverlayStopMovementStops)
        return std::nullopt;
    std::optional<double> position = stopPosition(*layer, point);
    if (!position)
        return std::nullopt;
    // With Shift, 0.37 divided by 0.05 is 7.4, which rounds to 7 and gives 0.35.
    if (shift)
        position = std::round(*position / 0.05) * 0.05;
    // Every update starts from the stops the drag began with, so passing
    // other stops follows the pointer instead of piling up.
    const Draft::Placement moved = Draft::moveStop(*live.editingGradientOverlayStopMovementStops,
                                                   int(*live.editingGradientOverlayStopIndex), *position);
    // Compared with the layer's present stops, so a tick that moves nothing neither writes nor
    // changes the status line.
    if (moved.stops != stopsOf(layer->style)) {
        storeStyle(viewModel, layer->id, [&](ImageEditorLayerStyle& style) { writeStops(style, moved.stops); });
        setStatus(viewModel, "imageEditor.status.gradientOverlayStopMoved");
    }
    // This index is for the list just stored. The one in the live state is left alone on purpose,
    // as it belongs to the movement list: a stop begun at 1 may now be at 2, yet the next update
    // again starts from 1.
    return moved.index;
}

std::optional<int> removeEditedGradientOverlayStop(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    const std::optional<ImageEditorLayer> layer = editedLayer(viewModel, live.editingGradientOverlayStopLayerID);
    if (!layer || !live.editingGradientOverlayStopIndex || !live.editingGradientOverlayStopMovementStops)
        return std::nullopt;
    // The live index fits this list, not the layer's present one, where the stop may have passed a
    // neighbour and have another index.
    Stops stops = *live.editingGradientOverlayStopMovementStops;
    const int index = int(*live.editingGradientOverlayStopIndex);
    // The end stops cannot be removed: with 5 stops only 1, 2 and 3 pass. At least two stops are
    // thus left for `writeStops`.
    if (index <= 0 || std::size_t(index) + 1 >= stops.size())
        return std::nullopt;
    stops.erase(stops.begin() + index);
    storeStyle(viewModel, layer->id, [&](ImageEditorLayerStyle& style) { writeStops(style, stops); });
    live.editingGradientOverlayStopWasRemoved = true;
    return selectionAfterRemoval(index, stops.size());
}

void finishGradientOverlayStopEdit(ImageEditorViewModel& viewModel) { commitGradientOverlayStopEdit(viewModel); }

// --- midpoints -----------------------------------------------------------------

bool beginGradientOverlayMidpointEdit(ImageEditorViewModel& viewModel, int lowerStopIndex)
{
    const std::optional<ImageEditorLayer> target = targetForNewEdit(viewModel);
    // The index names the lower stop of a segment, so the last stop is no valid choice: 3 stops
    // allow 0 and 1. This is checked before the step opens.
    if (!target || lowerStopIndex < 0 || std::size_t(lowerStopIndex) + 1 >= stopsOf(target->style).size())
        return false;
    viewModel.gradientOverlayMidpointStep.open(viewModel, gradientOverlayMidpointGesture);
    viewModel.liveEdit.editingGradientOverlayMidpointLayerID = target->id;
    viewModel.liveEdit.editingGradientOverlayMidpointLowerStopIndex = lowerStopIndex;
    viewModel.liveEdit.editingGradientOverlayMidpointOriginalStops = stopsOf(target->style);
    return true;
}

void updateGradientOverlayMidpointEdit(ImageEditorViewModel& viewModel, bool shift, QPointF point)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    const std::optional<ImageEditorLayer> layer = editedLayer(viewModel, live.editingGradientOverlayMidpointLayerID);
    if (!layer || !live.editingGradientOverlayMidpointLowerStopIndex)
        return;
    // Read afresh from the layer at each update, which works because a midpoint change moves no
    // stop and the index stays right. A stop drag cannot do this.
    Stops stops = stopsOf(layer->style);
    const std::size_t j = std::size_t(*live.editingGradientOverlayMidpointLowerStopIndex);
    const std::optional<double> position = stopPosition(*layer, point);
    if (!position || j + 1 >= stops.size())
        return;
    const double span = stops[j + 1].position - stops[j].position;
    // Two stops at the same position have no segment between them to take a fraction of.
    if (!(span > 0))
        return;
    // Between stops at 0.2 and 0.6, a pointer at 0.3 gives 0.1 / 0.4 = 0.25. Past either stop the
    // midpoint stays at that end.
    double midpoint = std::clamp((*position - stops[j].position) / span, 0.0, 1.0);
    // The Shift steps are twentieths of the segment, not of the whole axis, so they are closer
    // together on a short segment.
    if (shift)
        midpoint = std::round(midpoint / 0.05) * 0.05;
    stops[j].midpoint = midpoint;
    storeStyle(viewModel, layer->id, [&](ImageEditorLayerStyle& style) { writeStops(style, stops); });
    setStatus(viewModel, "imageEditor.status.gradientOverlayMidpointMoved");
}

void finishGradientOverlayMidpointEdit(ImageEditorViewModel& viewModel)
{
    commitGradientOverlayMidpointEdit(viewModel);
}

// --- single edits --------------------------------------------------------------

std::optional<int> addGradientOverlayStop(ImageEditorViewModel& viewModel, QPointF point)
{
    // Unlike a drag's begin, this refuses without a status message; the caller only sees that no
    // index came back.
    if (isAnyEditOpen(viewModel) || !canEditGradientOverlayOnCanvas(viewModel))
        return std::nullopt;
    const ImageEditorLayer target = *gradientOverlayCanvasTargetLayer(viewModel);
    Stops stops = stopsOf(target.style);
    const std::optional<double> position = stopPosition(target, point);
    const std::optional<int> index = position ? insertStop(stops, *position) : std::nullopt;
    if (!index)
        return std::nullopt;
    // Opened once the stop is known to fit, and before the write, so that the commit covers this
    // one change.
    ImageEditorEdit edit(viewModel);
    storeStyle(viewModel, target.id, [&](ImageEditorLayerStyle& style) { writeStops(style, stops); });
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.gradientOverlayStopAdded")));
    return index;
}

std::optional<ImageEditorGradientOverlayStopRemovalResult> removeGradientOverlayStop(ImageEditorViewModel& viewModel,
                                                                                     int index)
{
    if (isAnyEditOpen(viewModel) || !canEditGradientOverlayOnCanvas(viewModel))
        return std::nullopt;
    const ImageEditorLayer target = *gradientOverlayCanvasTargetLayer(viewModel);
    Stops stops = stopsOf(target.style);
    // Both ends stay, which leaves at least the two stops a gradient needs.
    if (stops.size() < 3 || index <= 0 || std::size_t(index) + 1 >= stops.size())
        return std::nullopt;
    stops.erase(stops.begin() + index);
    ImageEditorEdit edit(viewModel);
    storeStyle(viewModel, target.id, [&](ImageEditorLayerStyle& style) { writeStops(style, stops); });
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.gradientOverlayStopRemoved")));
    // The first number is the index from before the removal, the second fits the shortened list:
    // taking 2 out of 4 stops gives 2 and 1.
    return ImageEditorGradientOverlayStopRemovalResult{index, selectionAfterRemoval(index, stops.size())};
}

void resetGradientOverlayMidpoint(ImageEditorViewModel& viewModel, int lowerStopIndex)
{
    if (isAnyEditOpen(viewModel) || !canEditGradientOverlayOnCanvas(viewModel))
        return;
    const ImageEditorLayer target = *gradientOverlayCanvasTargetLayer(viewModel);
    Stops stops = stopsOf(target.style);
    // A midpoint already in the middle is left alone, so that resetting it again adds no history
    // entry.
    if (lowerStopIndex < 0 || std::size_t(lowerStopIndex) + 1 >= stops.size()
        || stops[std::size_t(lowerStopIndex)].midpoint == ImageEditorGradientColorStop::neutralMidpoint)
        return;
    stops[std::size_t(lowerStopIndex)].midpoint = ImageEditorGradientColorStop::neutralMidpoint;
    ImageEditorEdit edit(viewModel);
    storeStyle(viewModel, target.id, [&](ImageEditorLayerStyle& style) { writeStops(style, stops); });
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.gradientOverlayMidpointReset")));
}

// --- the options bar's fields --------------------------------------------------

namespace {

// The editable overlay's layer and stops, for a single edit.
std::optional<std::pair<ImageEditorLayer, Stops>> editableOverlay(const ImageEditorViewModel& viewModel)
{
    if (isAnyEditOpen(viewModel) || !canEditGradientOverlayOnCanvas(viewModel))
        return std::nullopt;
    // Layer and stops are handed out as copies; a caller may change the stops freely, and nothing
    // reaches the document until `storeSingleEdit`.
    ImageEditorLayer target = *gradientOverlayCanvasTargetLayer(viewModel);
    Stops stops = stopsOf(target.style);
    return std::pair{std::move(target), std::move(stops)};
}

// Edits within a millionth of every field leave the stops as they were.
bool changesStops(const Stops& before, const Stops& after)
{
    if (before.size() != after.size())
        return true;
    // The tolerance absorbs rounding, such as that from mirroring a position with 1 - p and back,
    // which would otherwise record a step with no visible change. A value that is not a number is
    // never near, so it counts as a change.
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-6; };
    for (std::size_t i = 0; i < before.size(); ++i) {
        const ImageEditorGradientColorStop& a = before[i];
        const ImageEditorGradientColorStop& b = after[i];
        if (!near(a.position, b.position) || !near(a.red, b.red) || !near(a.green, b.green) || !near(a.blue, b.blue)
            || !near(a.alpha, b.alpha) || !near(a.midpoint, b.midpoint))
            return true;
    }
    return false;
}

void storeSingleEdit(ImageEditorViewModel& viewModel, const ImageEditorLayer& target, Stops stops,
                     const char* historyKey)
{
    ImageEditorEdit edit(viewModel);
    // Moving the list out inside the callback is fine because `storeStyle` calls it at most once.
    storeStyle(viewModel, target.id, [&](ImageEditorLayerStyle& style) { writeStops(style, std::move(stops)); });
    edit.commit(L10n::string(QString::fromLatin1(historyKey)));
}

} // namespace

std::optional<int> setGradientOverlayStopPosition(ImageEditorViewModel& viewModel, int index, double position)
{
    // Checked before the clamp, which would let a value that is not a number through. Infinity is
    // refused here as well.
    if (!std::isfinite(position))
        return std::nullopt;
    auto overlay = editableOverlay(viewModel);
    if (!overlay)
        return std::nullopt;
    auto& [target, stops] = *overlay;
    if (index <= 0 || std::size_t(index) + 1 >= stops.size())
        return std::nullopt;
    // Clamped as the user typed it and only then mirrored: on a reversed overlay 0.3 is stored as
    // 0.7.
    double wanted = std::clamp(position, 0.0, 1.0);
    if (target.style->gradientOverlayReverse)
        wanted = 1 - wanted;
    Draft::Placement moved = Draft::moveStop(stops, index, wanted);
    // The index is returned although nothing is recorded, so the caller can tell an unchanged stop
    // from a refused edit.
    if (!changesStops(stops, moved.stops))
        return moved.index;
    storeSingleEdit(viewModel, target, std::move(moved.stops), "imageEditor.history.gradientOverlayStopPosition");
    return moved.index;
}

bool nudgeGradientOverlayStop(ImageEditorViewModel& viewModel, int index, double delta)
{
    auto overlay = editableOverlay(viewModel);
    if (!overlay || !std::isfinite(delta))
        return false;
    auto& [target, stops] = *overlay;
    if (index <= 0 || std::size_t(index) + 1 >= stops.size())
        return false;
    // On a reversed overlay the shown and stored positions run opposite ways: a delta of 0.01
    // takes a stop stored at 0.4 towards 0.39, which the canvas shows as 0.6 going to 0.61.
    const double step = target.style->gradientOverlayReverse ? -delta : delta;
    Stops nudged = Draft::stopsWithPosition(stops, index, stops[std::size_t(index)].position + step);
    if (!changesStops(stops, nudged))
        return false;
    storeSingleEdit(viewModel, target, std::move(nudged), "imageEditor.history.gradientOverlayStopNudged");
    return true;
}

bool nudgeGradientOverlayMidpoint(ImageEditorViewModel& viewModel, int lowerStopIndex, double delta)
{
    auto overlay = editableOverlay(viewModel);
    if (!overlay || !std::isfinite(delta))
        return false;
    auto& [target, stops] = *overlay;
    if (lowerStopIndex < 0 || std::size_t(lowerStopIndex) + 1 >= stops.size())
        return false;
    const std::size_t j = std::size_t(lowerStopIndex);
    // Dividing by the span turns a distance on the axis into a fraction of the segment: on a span
    // of 0.25 a delta of 0.01 moves the midpoint by 0.04.
    const double span = stops[j + 1].position - stops[j].position;
    if (!(span > 0))
        return false;
    // The delta is along the axis; the midpoint is a fraction of its segment.
    const double step = (target.style->gradientOverlayReverse ? -delta : delta) / span;
    Stops nudged = Draft::stopsWithMidpoint(stops, lowerStopIndex, stops[j].midpoint + step);
    if (!changesStops(stops, nudged))
        return false;
    storeSingleEdit(viewModel, target, std::move(nudged), "imageEditor.history.gradientOverlayMidpointNudged");
    return true;
}

void setGradientOverlayStopOpacity(ImageEditorViewModel& viewModel, int index, double opacity)
{
    // Only a value that is not a number is refused; infinities pass and the clamp below makes them
    // 0 or 1.
    if (std::isnan(opacity))
        return;
    auto overlay = editableOverlay(viewModel);
    // Both end stops are allowed here, unlike for the position, since opacity does not affect the
    // order.
    if (!overlay || index < 0 || std::size_t(index) >= overlay->second.size())
        return;
    auto& [target, stops] = *overlay;
    const double alpha = std::clamp(opacity, 0.0, 1.0);
    if (std::abs(stops[std::size_t(index)].alpha - alpha) <= 0.000001)
        return;
    stops[std::size_t(index)].alpha = alpha;
    storeSingleEdit(viewModel, target, std::move(stops), "imageEditor.history.gradientOverlayStopOpacity");
}

void setGradientOverlayMidpoint(ImageEditorViewModel& viewModel, int lowerStopIndex, double midpoint)
{
    if (std::isnan(midpoint))
        return;
    auto overlay = editableOverlay(viewModel);
    if (!overlay || lowerStopIndex < 0 || std::size_t(lowerStopIndex) + 1 >= overlay->second.size())
        return;
    auto& [target, stops] = *overlay;
    // Taken as the fraction from the lower stop towards the upper one in stored order, whether or
    // not the overlay is reversed.
    const double value = std::clamp(midpoint, 0.0, 1.0);
    if (stops[std::size_t(lowerStopIndex)].midpoint == value)
        return;
    stops[std::size_t(lowerStopIndex)].midpoint = value;
    storeSingleEdit(viewModel, target, std::move(stops), "imageEditor.history.gradientOverlayMidpointPosition");
}

bool beginGradientOverlayStopColorEdit(ImageEditorViewModel& viewModel, int index)
{
    if (!beginGradientOverlayStopEdit(viewModel, index))
        return false;
    // Marks the open stop edit as a colour edit; without this flag
    // `updateGradientOverlayStopColor` ignores what the panel sends, so a plain stop drag cannot
    // be recoloured.
    viewModel.liveEdit.editingGradientOverlayStopColorWasEdited = true;
    return true;
}

void updateGradientOverlayStopColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (!live.editingGradientOverlayStopColorWasEdited)
        return;
    const std::optional<ImageEditorLayer> layer = editedLayer(viewModel, live.editingGradientOverlayStopLayerID);
    if (!layer || !live.editingGradientOverlayStopIndex)
        return;
    // Starts from the layer's present stops; no stop moves during a colour edit, so the index
    // taken at the begin still fits.
    Stops stops = stopsOf(layer->style);
    const std::size_t index = std::size_t(*live.editingGradientOverlayStopIndex);
    if (index >= stops.size())
        return;
    // The panel picks a colour; the stop keeps its own opacity.
    const auto component = [](double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0; };
    // A component that is not finite becomes 0. When the stop is the first or last, `writeStops`
    // carries the new colour into the overlay's start or end colour too.
    stops[index].red = component(color.red);
    stops[index].green = component(color.green);
    stops[index].blue = component(color.blue);
    storeStyle(viewModel, layer->id, [&](ImageEditorLayerStyle& style) { writeStops(style, stops); });
}

// Ends through the same commit as a stop drag, because the begin opened that very kind of edit.
void endGradientOverlayStopColorEdit(ImageEditorViewModel& viewModel) { commitGradientOverlayStopEdit(viewModel); }

} // namespace nilt
