/*
 * Turns canvas drags and typed values into changes of the selected shape layer's gradient: its
 * angle, scale, centre, stop positions and midpoints. A begin function opens the undo step and
 * records the layer's id, its content and any stop or midpoint index in viewModel.liveEdit; a
 * second begin is refused while that id is set. The update functions need this state and do
 * nothing without it. Each works from the recorded content rather than the previous tick, so
 * rounding and clamping do not add up during a drag, and hands its result to storeShape.
 */
#include "vector/ImageEditorShapeGradientEdits.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/vector/ImageEditorShapeGradientEdit.h"
#include "platform/RectMath.h"
#include "vector/ImageEditorShapeGradientGeometry.h"
#include "vector/ImageEditorShapeStyleEditing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nilt {
namespace {

using Style = ImageEditorGradientFillStyle;

// Limits of the scale, which is the gradient's length relative to the layer's size: with an extent
// of 200 pixels a linear axis is held between 50 and 800 pixels.
constexpr double minimumScale = 0.25;
constexpr double maximumScale = 4;
// Kept only by typed stop positions; a dragged stop may land right on its neighbour.
constexpr double minimumStopGap = 0.01;

// The pointer leads into the document's layer list, so do not keep it across a change of the
// document. Null for no id or for a layer no longer there.
const ImageEditorLayer* layerWithID(const ImageEditorViewModel& viewModel, const std::optional<QUuid>& id)
{
    if (!id)
        return nullptr;
    const auto& layers = viewModel.document.get().layers;
    const auto layer = std::ranges::find(layers, *id, &ImageEditorLayer::id);
    return layer == layers.end() ? nullptr : &*layer;
}

// The stops as drawn: the fill's own, or its two end colours.
std::vector<ImageEditorGradientColorStop> resolvedStops(const ImageEditorGradientFillContent& fill,
                                                        const ImageEditorViewModel& viewModel)
{
    const ImageEditorGradientFillContent gradient = normalized(fill);
    if (gradient.colorStops && gradient.colorStops->size() >= 2)
        return *gradient.colorStops;
    const ImageEditorGradientEndpointColors colors =
        endpointColors(gradient, viewModel.colors.foregroundColor.get(), viewModel.colors.backgroundColor.get());
    // A fill with fewer than two stops of its own is treated as two stops at 0 and 1, so the rest
    // of the code can count on a pair.
    return {ImageEditorGradientColorStop::fromColor(0, colors.start),
            ImageEditorGradientColorStop::fromColor(1, colors.end)};
}

// The axis on the canvas a stop position runs along: start to end, or the
// centre to the radius point.
std::optional<std::pair<QPointF, QPointF>> canvasAxis(const ImageEditorShapeContent& shape,
                                                      const ImageEditorLayer& layer)
{
    if (const auto linear =
            ImageEditorShapeGradientGeometry::linearHandlePoints(shape, layer.image.pixelSize(), layer.frame))
        return std::pair{linear->start, linear->end};
    if (const auto radial =
            ImageEditorShapeGradientGeometry::radialCanvasGeometry(shape, layer.image.pixelSize(), layer.frame))
        return std::pair{radial->center, radial->radius};
    // With neither a linear nor a radial geometry there is no axis, and so no handles and no stop
    // positions from a canvas point.
    return std::nullopt;
}

// Where `point` projects on the axis, 0...1; nothing for an axis shorter
// than 0.001.
std::optional<double> axisFraction(std::pair<QPointF, QPointF> axis, QPointF point)
{
    const QPointF d = axis.second - axis.first;
    const double lengthSquared = d.x() * d.x() + d.y() * d.y();
    // The squared length is compared, 0.001 squared being 1e-6. The negated form also turns away a
    // NaN length.
    if (!(lengthSquared >= 1e-6))
        return std::nullopt;
    const QPointF v = point - axis.first;
    // For an axis from (0, 0) to (200, 0) and the point (50, 30) this is 50 * 200 / 40000 = 0.25;
    // the distance beside the axis does not count.
    const double t = (v.x() * d.x() + v.y() * d.y()) / lengthSquared;
    // Tested before the clamp, which would let NaN through; the stop and midpoint drags do not
    // check their point themselves.
    if (!std::isfinite(t))
        return std::nullopt;
    return std::clamp(t, 0.0, 1.0);
}

// Where the point projects on the shape's axis as a stop position (mirrored
// when the fill is reversed).
std::optional<double> stopPositionOnAxis(const ImageEditorShapeContent& shape, const ImageEditorLayer& layer,
                                         QPointF point)
{
    const auto axis = canvasAxis(shape, layer);
    if (!axis)
        return std::nullopt;
    const std::optional<double> t = axisFraction(*axis, point);
    if (!t)
        return std::nullopt;
    // Stop positions run against the axis in a reversed fill: a point at 0.3 of the axis is
    // position 0.7. The handle functions mirror the same way, so a handle stays under the pointer.
    // Callers must have made sure that there is a gradient fill.
    return normalized(*shape.fillGradient).reverse ? 1 - *t : *t;
}

QPointF pointOnAxis(std::pair<QPointF, QPointF> axis, double t) { return axis.first + (axis.second - axis.first) * t; }

// The layer point of a canvas point, through the standardised frame.
QPointF layerPoint(QPointF canvasPoint, const ImageEditorLayer& layer)
{
    const QRectF f = RectMath::standardized(layer.frame);
    const QSizeF size = layer.image.pixelSize();
    // With a frame at (100, 50) of 200 x 100 and a layer image of 400 x 200 pixels, canvas point
    // (150, 75) becomes (100, 50). The frame's sides must not be zero, which openEdit checks.
    return QPointF((canvasPoint.x() - f.x()) * size.width() / f.width(),
                   (canvasPoint.y() - f.y()) * size.height() / f.height());
}

// Writes the shape content into the edited layer when it differs.
void storeShape(ImageEditorViewModel& viewModel, QUuid layerID, const ImageEditorShapeContent& shape,
                const char* statusKey)
{
    const ImageEditorLayer* current = layerWithID(viewModel, layerID);
    // Compared with the layer as it is now, not with the content at the begin: a drag that returns
    // to its start must still be written, while a tick that alters nothing sets no flag and no
    // status.
    if (!current || current->shapeContent() == shape)
        return;
    // A tick of the open gesture: its step lands at the gesture's end.
    viewModel.document.modify([&](ImageEditorDocument& document) {
        // Looked up again by id inside the change. The id is a parameter by value because callers
        // pass the one held in the layer that is being edited.
        if (const std::optional<std::size_t> index = document.layers.indexOf(layerID))
            document.layers.edit(*index).kind = ImageEditorLayerKind::Shape{shape};
    });
    viewModel.liveEdit.editingShapeGradientDidChange = true;
    setStatus(viewModel, statusKey);
}

// The open edit's layer and its content at the begin.
struct OpenEdit {
    const ImageEditorLayer* layer = nullptr;
    ImageEditorShapeContent original;
};

// The gate each update passes through first: it gives nothing when no edit is open, the layer is
// gone or the recorded content has no gradient.
std::optional<OpenEdit> openEdit(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    const ImageEditorLayer* layer = layerWithID(viewModel, live.editingShapeGradientLayerID);
    if (!layer || !live.editingShapeGradientOriginalContent || !live.editingShapeGradientOriginalContent->fillGradient)
        return std::nullopt;
    const QSizeF size = layer->image.pixelSize();
    const QRectF f = RectMath::standardized(layer->frame);
    // The updates divide by these four sides. Testing for "not greater than zero" also rejects
    // NaN.
    if (!(size.width() > 0) || !(size.height() > 0) || !(f.width() > 0) || !(f.height() > 0))
        return std::nullopt;
    return OpenEdit{layer, *live.editingShapeGradientOriginalContent};
}

// Returns false so that a begin can refuse in one statement; the status is the same for whatever
// stopped it.
bool refuse(ImageEditorViewModel& viewModel)
{
    setStatus(viewModel, "imageEditor.status.layerLocked");
    return false;
}

bool beginEdit(ImageEditorViewModel& viewModel, bool allowed)
{
    if (viewModel.liveEdit.editingShapeGradientLayerID || !allowed)
        return refuse(viewModel);
    // `allowed` must already include the check for a single selected shape layer with a gradient,
    // as the pointer is not tested here.
    const ImageEditorLayer* layer = singleSelectedShapeLayer(viewModel);
    // Id and content are copied out first, so nothing has to read `layer` once open() has had the
    // view model.
    const QUuid id = layer->id;
    const ImageEditorShapeContent content = *layer->shapeContent();
    viewModel.shapeGradientStep.open(viewModel, shapeGradientEditGesture);
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    live.editingShapeGradientLayerID = id;
    live.editingShapeGradientOriginalContent = content;
    // Both indices are cleared, so an end, centre or radius drag cannot move a stop left over from
    // an earlier gesture. The stop and midpoint begins set theirs afterwards.
    live.editingShapeGradientStopIndex.reset();
    live.editingShapeGradientMidpointIndex.reset();
    live.editingShapeGradientDidChange = false;
    return true;
}

// The stops to write back: the fill keeps them from now on.
ImageEditorShapeContent withStops(ImageEditorShapeContent shape, std::vector<ImageEditorGradientColorStop> stops)
{
    // This also fixes stops that resolvedStops made from the two end colours: after the first
    // write the fill holds them as its own.
    shape.fillGradient->colorStops = std::move(stops);
    shape.fillGradient = normalized(*shape.fillGradient);
    return shape;
}

// Measured from the positive x axis towards positive y, in -180...180; (0, 1) gives 90.
double degrees(QPointF d) { return std::atan2(d.y(), d.x()) * 180 / std::numbers::pi; }

// A handle brought back to where it began lands a rounding error away from
// its first values (view points map to the document and back): that is
// the gradient as it was, not a change.
ImageEditorShapeContent unlessUnmoved(const ImageEditorShapeContent& moved, const ImageEditorShapeContent& original)
{
    constexpr double tolerance = 1e-9;
    const auto near = [](double a, double b) { return std::abs(a - b) <= tolerance; };
    const ImageEditorGradientFillContent& a = *moved.fillGradient;
    const ImageEditorGradientFillContent& b = *original.fillGradient;
    // These four values are all that the handle drags change, so returning the original loses no
    // other edit.
    const bool unmoved = near(a.angle, b.angle) && near(a.scale, b.scale)
                         && near(moved.fillGradientCenter.x(), original.fillGradientCenter.x())
                         && near(moved.fillGradientCenter.y(), original.fillGradientCenter.y());
    return unmoved ? original : moved;
}

} // namespace

bool canEditShapeGradientStyle(const ImageEditorViewModel& viewModel, Style style)
{
    const ImageEditorLayer* layer = singleSelectedShapeLayer(viewModel);
    if (!layer || viewModel.document.get().isLayerLockedInHierarchy(*layer))
        return false;
    const std::optional<ImageEditorShapeContent> shape = layer->shapeContent();
    // The style is read from the normalized fill, as the updates do, so begin and update judge the
    // same style.
    return shape->fillGradient && normalized(*shape->fillGradient).style == style;
}

bool canEditShapeLinearGradient(const ImageEditorViewModel& viewModel)
{
    return canEditShapeGradientStyle(viewModel, Style::linear);
}

bool canEditShapeRadialGradient(const ImageEditorViewModel& viewModel)
{
    return canEditShapeGradientStyle(viewModel, Style::radial);
}

// Stops and midpoints ask only for a gradient of some style, while the handle drags ask for a
// particular one.
bool canEditShapeGradient(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = singleSelectedShapeLayer(viewModel);
    return layer && !viewModel.document.get().isLayerLockedInHierarchy(*layer) && layer->shapeContent()->fillGradient;
}

namespace {

// What the stop and midpoint handles are placed from: the gradient's axis on
// the canvas, its direction and its stops.
struct HandleAxis {
    std::pair<QPointF, QPointF> axis;
    bool reverse = false;
    std::vector<ImageEditorGradientColorStop> stops;
};

std::optional<HandleAxis> handleAxis(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = singleSelectedShapeLayer(viewModel);
    if (!layer)
        return std::nullopt;
    const ImageEditorShapeContent shape = *layer->shapeContent();
    const auto axis = canvasAxis(shape, *layer);
    if (!axis)
        return std::nullopt;
    // Relies on canvasAxis having given nothing for a shape without a gradient, since the fill is
    // dereferenced here.
    return HandleAxis{*axis, normalized(*shape.fillGradient).reverse, resolvedStops(*shape.fillGradient, viewModel)};
}

} // namespace

std::vector<ImageEditorShapeGradientStopHandlePoint>
shapeGradientStopHandlePoints(const ImageEditorViewModel& viewModel)
{
    const std::optional<HandleAxis> handles = handleAxis(viewModel);
    if (!handles)
        return {};
    const std::vector<ImageEditorGradientColorStop>& stops = handles->stops;
    std::vector<ImageEditorShapeGradientStopHandlePoint> points;
    // First and last stop are left out, matching beginShapeGradientStopDrag, which refuses them.
    // Writing `i + 1 < size` avoids the wrap of `size - 1` for an empty list.
    for (std::size_t i = 1; i + 1 < stops.size(); ++i) {
        const double p = handles->reverse ? 1 - stops[i].position : stops[i].position;
        points.push_back({int(i), stops[i], pointOnAxis(handles->axis, p)});
    }
    return points;
}

std::vector<ImageEditorShapeGradientMidpointHandlePoint>
shapeGradientMidpointHandlePoints(const ImageEditorViewModel& viewModel)
{
    const std::optional<HandleAxis> handles = handleAxis(viewModel);
    if (!handles)
        return {};
    const std::vector<ImageEditorGradientColorStop>& stops = handles->stops;
    std::vector<ImageEditorShapeGradientMidpointHandlePoint> points;
    for (std::size_t j = 0; j + 1 < stops.size(); ++j) {
        // A midpoint is a fraction of the span between its two stops: stops at 0.2 and 0.6 with
        // midpoint 0.25 put it at 0.3. Mirroring comes last, giving 0.7 in a reversed fill.
        const double at = stops[j].position + (stops[j + 1].position - stops[j].position) * stops[j].midpoint;
        points.push_back({int(j), stops[j].midpoint, pointOnAxis(handles->axis, handles->reverse ? 1 - at : at)});
    }
    return points;
}

bool beginShapeGradientEdit(ImageEditorViewModel& viewModel, Style style)
{
    return beginEdit(viewModel, canEditShapeGradientStyle(viewModel, style));
}

// The handle is not recorded: the update is told on each tick which one moves.
bool beginShapeGradientHandleDrag(ImageEditorViewModel& viewModel, ImageEditorShapeGradientHandle)
{
    return beginShapeGradientEdit(viewModel, Style::linear);
}

bool beginShapeRadialGradientHandleDrag(ImageEditorViewModel& viewModel, ImageEditorShapeRadialGradientHandle)
{
    return beginShapeGradientEdit(viewModel, Style::radial);
}

bool beginShapeGradientStopDrag(ImageEditorViewModel& viewModel, int index)
{
    const std::size_t count = selectedShapeGradientColorStops(viewModel).size();
    // The sign is tested before the cast, so a negative index cannot wrap. With four stops, 1 and
    // 2 can be dragged.
    const bool inner = index > 0 && std::size_t(index) + 1 < count;
    if (!beginEdit(viewModel, inner && canEditShapeGradient(viewModel)))
        return false;
    // Set after beginEdit, which clears it.
    viewModel.liveEdit.editingShapeGradientStopIndex = index;
    return true;
}

bool beginShapeGradientMidpointDrag(ImageEditorViewModel& viewModel, int lowerStopIndex)
{
    const std::size_t count = selectedShapeGradientColorStops(viewModel).size();
    // The index names the lower stop of a span, so four stops allow 0 to 2 and the last stop has
    // none.
    const bool valid = lowerStopIndex >= 0 && std::size_t(lowerStopIndex) + 1 < count;
    if (!beginEdit(viewModel, valid && canEditShapeGradient(viewModel)))
        return false;
    viewModel.liveEdit.editingShapeGradientMidpointIndex = lowerStopIndex;
    return true;
}

void updateShapeGradientHandleDrag(ImageEditorViewModel& viewModel, ImageEditorShapeGradientHandle handle,
                                   bool constrained, QPointF point)
{
    const std::optional<OpenEdit> edit = openEdit(viewModel);
    if (!edit)
        return;
    ImageEditorShapeContent shape = edit->original;
    const ImageEditorGradientFillContent gradient = normalized(*shape.fillGradient);
    if (gradient.style != Style::linear || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return;
    const double w = edit->layer->image.pixelSize().width();
    const double h = edit->layer->image.pixelSize().height();
    // The other end stays where it was when the drag began.
    const auto [start, end] =
        ImageEditorShapeGradientGeometry::linearLayerEndpoints(gradient, shape.fillGradientCenter, w, h);
    const bool movesEnd = handle == ImageEditorShapeGradientHandle::end;
    const QPointF fixed = movesEnd ? start : end;
    const QPointF dragged = layerPoint(point, *edit->layer);
    const QPointF toDragged = dragged - fixed;
    const double length = std::hypot(toDragged.x(), toDragged.y());
    // Dragged right onto the fixed end there is no direction to take an angle from, so the tick is
    // skipped and the layer keeps its last state.
    if (!(length > 0))
        return;
    // The angle runs from start to end, so the vector is turned round when the start is the end
    // being dragged.
    double angle = degrees(movesEnd ? toDragged : -toDragged);
    if (constrained)
        angle = std::round(angle / 15) * 15;
    if (angle < -180)
        angle += 360;
    if (angle > 180)
        angle -= 360;
    const double a = angle * std::numbers::pi / 180;
    // The extent of the layer's box along the direction: 400 x 200 gives 400 at 0 degrees and 200
    // at 90. Scale is the axis length over this, so 300 pixels at 0 degrees is 0.75; the floor of
    // 1 keeps the divisor from vanishing.
    const double extent = std::max(w * std::abs(std::cos(a)) + h * std::abs(std::sin(a)), 1.0);
    const double scale = std::clamp(length / extent, minimumScale, maximumScale);
    const QPointF direction(std::cos(a), std::sin(a));
    // Worked out from the clamped scale, so the fixed end holds its place even when the dragged
    // one stops short of the pointer. From a fixed start at (50, 100) with the 300 pixels above,
    // the centre is (200, 100).
    const QPointF center = fixed + direction * (movesEnd ? 1 : -1) * (extent * scale / 2);
    shape.fillGradient->angle = angle;
    shape.fillGradient->scale = scale;
    // Stored as a fraction of the layer's size, (0.5, 0.5) in that example. It is not clamped, so
    // the centre may lie outside the layer.
    shape.fillGradientCenter = QPointF(center.x() / w, center.y() / h);
    storeShape(viewModel, edit->layer->id, unlessUnmoved(shape, edit->original),
               "imageEditor.status.shapeGradientHandleMoved");
}

void updateShapeRadialGradientHandleDrag(ImageEditorViewModel& viewModel, ImageEditorShapeRadialGradientHandle handle,
                                         QPointF point)
{
    const std::optional<OpenEdit> edit = openEdit(viewModel);
    if (!edit)
        return;
    ImageEditorShapeContent shape = edit->original;
    if (normalized(*shape.fillGradient).style != Style::radial || !std::isfinite(point.x())
        || !std::isfinite(point.y()))
        return;
    const double w = edit->layer->image.pixelSize().width();
    const double h = edit->layer->image.pixelSize().height();
    const QPointF dragged = layerPoint(point, *edit->layer);
    if (handle == ImageEditorShapeRadialGradientHandle::center) {
        // Only the centre moves; the scale, and with it the radius, stays as it was at the begin.
        shape.fillGradientCenter = QPointF(dragged.x() / w, dragged.y() / h);
    } else {
        const QPointF center(shape.fillGradientCenter.x() * w, shape.fillGradientCenter.y() * h);
        const double radius = std::hypot(dragged.x() - center.x(), dragged.y() - center.y());
        // Scale 1 is half the layer's diagonal: for 400 x 300 that is 250, so a radius of 125
        // gives 0.5.
        shape.fillGradient->scale =
            std::clamp(radius / std::max(std::hypot(w / 2, h / 2), 1.0), minimumScale, maximumScale);
    }
    storeShape(viewModel, edit->layer->id, unlessUnmoved(shape, edit->original),
               "imageEditor.status.shapeGradientHandleMoved");
}

void updateShapeGradientStopDrag(ImageEditorViewModel& viewModel, QPointF point)
{
    const std::optional<OpenEdit> edit = openEdit(viewModel);
    const std::optional<qint64> index = viewModel.liveEdit.editingShapeGradientStopIndex;
    if (!edit || !index)
        return;
    const std::optional<double> position = stopPositionOnAxis(edit->original, *edit->layer, point);
    std::vector<ImageEditorGradientColorStop> stops = resolvedStops(*edit->original.fillGradient, viewModel);
    const std::size_t i = std::size_t(*index);
    // The end stops stay put, and the index is checked against the list just resolved, because the
    // neighbours on both sides are read next.
    if (!position || i == 0 || i + 1 >= stops.size())
        return;
    // Between its neighbours, so the dragged stop keeps its index.
    stops[i].position = std::clamp(*position, stops[i - 1].position, stops[i + 1].position);
    storeShape(viewModel, edit->layer->id, withStops(edit->original, std::move(stops)),
               "imageEditor.status.shapeGradientStopMoved");
}

void updateShapeGradientMidpointDrag(ImageEditorViewModel& viewModel, QPointF point)
{
    const std::optional<OpenEdit> edit = openEdit(viewModel);
    const std::optional<qint64> index = viewModel.liveEdit.editingShapeGradientMidpointIndex;
    if (!edit || !index)
        return;
    const std::optional<double> position = stopPositionOnAxis(edit->original, *edit->layer, point);
    std::vector<ImageEditorGradientColorStop> stops = resolvedStops(*edit->original.fillGradient, viewModel);
    const std::size_t j = std::size_t(*index);
    if (!position || j + 1 >= stops.size())
        return;
    const double span = stops[j + 1].position - stops[j].position;
    // Two stops at the same place leave no span to divide by, so the midpoint stays as it is.
    if (!(span > 0))
        return;
    // The reverse of the sum in shapeGradientMidpointHandlePoints: position 0.3 between stops at
    // 0.2 and 0.6 gives 0.25. A point beyond either stop lands on 0 or 1.
    stops[j].midpoint = std::clamp((*position - stops[j].position) / span, 0.0, 1.0);
    storeShape(viewModel, edit->layer->id, withStops(edit->original, std::move(stops)),
               "imageEditor.status.shapeGradientMidpointMoved");
}

// Takes the position in the stops' own order, so unlike a drag it needs no axis and no mirroring
// for a reversed fill.
void updateShapeGradientStopPosition(ImageEditorViewModel& viewModel, double position)
{
    const std::optional<OpenEdit> edit = openEdit(viewModel);
    const std::optional<qint64> index = viewModel.liveEdit.editingShapeGradientStopIndex;
    if (!edit || !index || !std::isfinite(position))
        return;
    std::vector<ImageEditorGradientColorStop> stops = resolvedStops(*edit->original.fillGradient, viewModel);
    const std::size_t i = std::size_t(*index);
    if (i == 0 || i + 1 >= stops.size())
        return;
    const double lower = stops[i - 1].position + minimumStopGap;
    const double upper = stops[i + 1].position - minimumStopGap;
    // Neighbours less than two gaps apart leave no room, and the stop is not moved. Between 0.3
    // and 0.5 the range is 0.31 to 0.49, so a typed 0.6 becomes 0.49.
    if (upper < lower)
        return;
    stops[i].position = std::max(lower, std::min(position, upper));
    storeShape(viewModel, edit->layer->id, withStops(edit->original, std::move(stops)),
               "imageEditor.status.shapeGradientStopMoved");
}

void updateShapeGradientMidpointValue(ImageEditorViewModel& viewModel, double midpoint)
{
    const std::optional<OpenEdit> edit = openEdit(viewModel);
    const std::optional<qint64> index = viewModel.liveEdit.editingShapeGradientMidpointIndex;
    if (!edit || !index || !std::isfinite(midpoint))
        return;
    std::vector<ImageEditorGradientColorStop> stops = resolvedStops(*edit->original.fillGradient, viewModel);
    const std::size_t j = std::size_t(*index);
    if (j + 1 >= stops.size())
        return;
    // The value is already a fraction of the span, so it can be set even where the two stops
    // coincide.
    stops[j].midpoint = std::clamp(midpoint, 0.0, 1.0);
    storeShape(viewModel, edit->layer->id, withStops(edit->original, std::move(stops)),
               "imageEditor.status.shapeGradientMidpointMoved");
}

std::optional<int> insertShapeGradientStop(ImageEditorViewModel& viewModel, QPointF point)
{
    // Inserting needs no open gesture, so it makes the permission check itself and reads the
    // layer's current content. The check also covers the pointer and the fill used next.
    if (!canEditShapeGradient(viewModel))
        return std::nullopt;
    const ImageEditorLayer* layer = singleSelectedShapeLayer(viewModel);
    const std::optional<double> position = stopPositionOnAxis(*layer->shapeContent(), *layer, point);
    if (!position)
        return std::nullopt;
    // The position is already mirrored for a reversed fill, so it can be passed on as a stop
    // position.
    return insertShapeGradientStopAt(viewModel, *position);
}

} // namespace nilt
