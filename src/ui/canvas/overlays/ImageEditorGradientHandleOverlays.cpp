/*
 * Connects the gradient handles on the canvas to the editor, once for a shape's gradient fill and
 * once for a layer's Gradient Overlay. Painting, hit testing, help and menus derive the handle
 * positions afresh from the view model, so they agree with what is on screen. A press stores its
 * target in drag_; later moves and the release act on that stored target and do nothing without
 * one. Hits are tested in view points, while edits are made in image points, inside updateState. A
 * cancel drops the target and undoes the running edit instead of ending it.
 */
#include "ui/canvas/overlays/ImageEditorGradientHandleOverlays.h"

#include "canvas/ImageEditorGradientOverlayHandleGestures.h"
#include "canvas/ImageEditorShapeGradientHandleGestures.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/vector/ImageEditorShapeGradientEdit.h"
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "platform/L10n.h"
#include "ui/canvas/overlays/ImageEditorGradientCanvasHandles.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

namespace nilt {
namespace {

// The fill's end colours, swapped for a reversed fill; grey without one.
std::pair<QColor, QColor> shapeGradientHandleColors(const ImageEditorViewModel& viewModel)
{
    // Grey stands in for a missing layer, a layer without shape content or a shape without a
    // gradient fill, so the grips can still be painted.
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    const std::optional<ImageEditorShapeContent> shape = layer ? layer->shapeContent() : std::nullopt;
    if (!shape || !shape->fillGradient)
        return {QColor(Qt::gray), QColor(Qt::gray)};
    const ImageEditorGradientFillContent gradient = normalized(*shape->fillGradient);
    // The current foreground and background colours are passed in for gradients that draw on them.
    // The first colour of the pair goes to the start or centre grip, the second to the end or
    // radius grip.
    const ImageEditorGradientEndpointColors colors =
        endpointColors(gradient, viewModel.colors.foregroundColor.get(), viewModel.colors.backgroundColor.get());
    if (gradient.reverse)
        return {colors.end.toQColor(), colors.start.toQColor()};
    return {colors.start.toQColor(), colors.end.toQColor()};
}

namespace Gestures = ImageEditorShapeGradientHandleGestures;
using ShapeTarget = ImageEditorShapeGradientHandleTarget;

namespace OverlayGestures = ImageEditorGradientOverlayHandleGestures;
using OverlayTarget = ImageEditorGradientOverlayHandleTarget;

// Asks the system which keys are down now, not at the last event, so pressing or letting go of
// Shift in the middle of a drag counts from the next pointer change.
bool isShiftHeld() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); }

// Where Alt-drag is taken by the window manager, Meta-drag duplicates too.
bool isOptionHeld()
{
    // One query serves both tests, so they judge the same moment.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    return held.testFlag(Qt::AltModifier) || held.testFlag(Qt::MetaModifier);
}

// Picks the text by the kind of target. A stop also needs its value, since an end stop has a text
// of its own. The axis has no test: it is what remains after the others.
QString overlayHelpText(const OverlayTarget& target)
{
    const auto text = [](const char* key) { return L10n::string(QString::fromLatin1(key)); };
    if (std::holds_alternative<OverlayTarget::Center>(target.value))
        return text("imageEditor.help.gradientOverlayCenterHandle");
    if (std::holds_alternative<OverlayTarget::AxisHandle>(target.value))
        return text("imageEditor.help.gradientOverlayAxisHandle");
    if (const auto* stop = std::get_if<OverlayTarget::StopHandle>(&target.value))
        return text(stop->isEndpoint ? "imageEditor.help.gradientOverlayEndpointHandle"
                                     : "imageEditor.help.gradientOverlayStopHandle");
    if (std::holds_alternative<OverlayTarget::MidpointHandle>(target.value))
        return text("imageEditor.help.gradientOverlayMidpointHandle");
    return text("imageEditor.help.gradientOverlayAxis");
}

// For linear and radial grips the key is a prefix plus the handle's toString, so a change to those
// strings also changes the keys looked up in the translations. The axis is again the remaining
// case.
QString helpText(const ShapeTarget& target)
{
    const auto text = [](const QString& key) { return L10n::string(key); };
    if (const auto* linear = std::get_if<ImageEditorShapeGradientHandle>(&target.value))
        return text(QStringLiteral("imageEditor.help.shapeGradientHandle.") + toString(*linear));
    if (const auto* radial = std::get_if<ImageEditorShapeRadialGradientHandle>(&target.value))
        return text(QStringLiteral("imageEditor.help.shapeRadialGradientHandle.") + toString(*radial));
    if (std::holds_alternative<ShapeTarget::StopHandle>(target.value))
        return text(QStringLiteral("imageEditor.help.shapeGradientStopHandle"));
    if (std::holds_alternative<ShapeTarget::MidpointHandle>(target.value))
        return text(QStringLiteral("imageEditor.help.shapeGradientMidpointHandle"));
    return text(QStringLiteral("imageEditor.help.shapeGradientAxis"));
}

} // namespace

std::optional<ImageEditorShapeGradientHandlesContent>
ImageEditorShapeGradientHandlesOverlay::findContent(const ImageEditorCanvasOverlayContext& context) const
{
    // Uses the effective tool and the canvas rectangle of the given context, so a change of tool,
    // zoom or scroll position is taken up on the next call. Without a value there is nothing to
    // paint, hit or explain.
    return ImageEditorGradientHandleOverlaysGeometry::shapeGradientHandles(context.viewModel, context.effectiveTool,
                                                                           context.canvasRect);
}

void ImageEditorShapeGradientHandlesOverlay::paintContent(QPainter& painter,
                                                          const ImageEditorShapeGradientHandlesContent& content,
                                                          const ImageEditorCanvasOverlayContext& context)
{
    // Already swapped for a reversed fill, so the grips need no further check.
    const auto [first, last] = shapeGradientHandleColors(context.viewModel);
    const int selectedStop = context.state.selectedShapeGradientStopIndex;
    const GradientHandlesLayer stopsAndMidpoints = [&](QPainter& p) {
        // Stops and grips have separate edit flags, so one group can be faded while the other is
        // at full strength. The layer sets its own opacity because it runs before the grips'
        // opacity is set.
        p.setOpacity(content.canEditStops ? 1 : gradientHandleFadedOpacity);
        // Midpoints go first, so a stop covers a midpoint that lies under it.
        for (const auto& midpoint : content.midpoints)
            drawShapeGradientMidpointHandle(p, midpoint.point);
        for (const auto& stop : content.stops)
            drawShapeGradientStopHandle(p, stop.point, stop.color.toQColor(), stop.index == selectedStop);
    };
    if (content.linear) {
        drawShapeLinearGradientHandles(painter, content.linear->start, content.linear->end, first, last,
                                       content.canEditHandles, stopsAndMidpoints);
    }
    if (content.radial) {
        drawShapeRadialGradientHandles(painter, content.radial->boundary, content.radial->center,
                                       content.radial->radius, first, last, content.canEditHandles, stopsAndMidpoints);
    }
}

bool ImageEditorShapeGradientHandlesOverlay::pointerPressed(const ImageEditorCanvasPointerEvent& event,
                                                            const ImageEditorCanvasOverlayContext& context)
{
    // Found again for the press rather than kept from the last paint, so the hit test sees the
    // document as it is now. Each return of false here leaves the press to whatever lies beneath.
    const std::optional<ImageEditorShapeGradientHandlesContent> content = findContent(context);
    if (!content)
        return false;
    const std::optional<ShapeTarget> target =
        ImageEditorGradientHandleOverlaysGeometry::shapeGradientHandleHit(*content, event.viewPoint);
    if (!target)
        return false;
    if (std::holds_alternative<ShapeTarget::Axis>(target->value)) {
        // The band answers double clicks only; a single press is the tool's.
        if (event.clickCount != 2)
            return false;
        // The hit test needs view points, as handles keep their size at every zoom. The edit needs
        // the matching place in the image.
        const QPointF point = context.imagePoint(event.viewPoint);
        context.editorView.updateState(
            [&](ImageEditorViewState& state) { Gestures::axisDoubleClicked(state, context.viewModel, point); });
        // The press is taken but starts no drag, so the moves and the release that follow it do
        // nothing.
        drag_.reset();
        return true;
    }
    // Must be set before the call to pointerDragged, which returns at once when there is no
    // target.
    drag_ = target;
    // A drag of minimum distance 0: the press is its first change.
    pointerDragged(event, context);
    return true;
}

void ImageEditorShapeGradientHandlesOverlay::pointerDragged(const ImageEditorCanvasPointerEvent& event,
                                                            const ImageEditorCanvasOverlayContext& context)
{
    // The target comes from the press and is not tested again, so the handle stays held when the
    // pointer runs ahead of it or leaves it.
    if (!drag_)
        return;
    const QPointF point = context.imagePoint(event.viewPoint);
    const bool shift = isShiftHeld();
    context.editorView.updateState(
        [&](ImageEditorViewState& state) { Gestures::dragChanged(state, context.viewModel, *drag_, point, shift); });
}

void ImageEditorShapeGradientHandlesOverlay::pointerReleased(const ImageEditorCanvasPointerEvent& event,
                                                             const ImageEditorCanvasOverlayContext& context)
{
    // Takes the target out before ending the drag, so drag_ is already empty while dragEnded runs
    // and a later cancel finds nothing to undo.
    const std::optional<ShapeTarget> drag = std::exchange(drag_, std::nullopt);
    if (!drag)
        return;
    const QPointF point = context.imagePoint(event.viewPoint);
    const bool shift = isShiftHeld();
    context.editorView.updateState(
        [&](ImageEditorViewState& state) { Gestures::dragEnded(state, context.viewModel, *drag, point, shift); });
}

void ImageEditorShapeGradientHandlesOverlay::pointerCancelled(const ImageEditorCanvasOverlayContext& context)
{
    // Without a drag of this overlay, nothing is cancelled, so an edit begun elsewhere is left
    // alone.
    if (!std::exchange(drag_, std::nullopt))
        return;
    // The edit is cancelled first, then the marks of the active handle are cleared. All four are
    // reset, so there is no need to know which kind of handle was held.
    cancelShapeGradientEdit(context.viewModel);
    context.editorView.updateState([](ImageEditorViewState& state) {
        state.activeShapeGradientHandle.reset();
        state.activeShapeRadialGradientHandle.reset();
        state.activeShapeGradientStopIndex.reset();
        state.activeShapeGradientMidpointIndex.reset();
    });
}

QString ImageEditorShapeGradientHandlesOverlay::helpTextAt(QPointF viewPoint,
                                                           const ImageEditorCanvasOverlayContext& context) const
{
    const std::optional<ImageEditorShapeGradientHandlesContent> content = findContent(context);
    if (!content)
        return {};
    // Same hit test as for a press, so the text belongs to the handle that a press at this point
    // would take. An empty string means there is no help here.
    const std::optional<ShapeTarget> target =
        ImageEditorGradientHandleOverlaysGeometry::shapeGradientHandleHit(*content, viewPoint);
    return target ? helpText(*target) : QString();
}

std::optional<ImageEditorGradientOverlayHandlesContent>
ImageEditorGradientOverlayHandlesOverlay::findContent(const ImageEditorCanvasOverlayContext& context) const
{
    // The counterpart of the shape version above, for the overlay of a layer. Its content also
    // holds the axis ends that a drag keeps from its press.
    return ImageEditorGradientHandleOverlaysGeometry::gradientOverlayHandles(context.viewModel, context.effectiveTool,
                                                                             context.canvasRect);
}

void ImageEditorGradientOverlayHandlesOverlay::paintContent(QPainter& painter,
                                                            const ImageEditorGradientOverlayHandlesContent& content,
                                                            const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorViewState& state = context.state;
    // The red shows on a single stop: the active one, and just while the drag previews its
    // removal. Both conditions are needed, since the active index alone also holds during a plain
    // move. Other stops keep their own colour.
    const auto fill = [&](const ImageEditorGradientOverlayHandlesContent::Stop& stop) {
        if (state.activeGradientOverlayStopIndex == stop.index && state.isGradientOverlayStopDragRemovalPreview)
            return QColor::fromRgbF(1, 0, 0, 0.82f);
        return stop.color.toQColor();
    };
    // Draws either the inner stops or the end stops. Two passes are needed because the two groups
    // lie at different depths.
    const auto drawStops = [&](QPainter& p, bool endpoints) {
        for (const auto& stop : content.stops) {
            if (stop.isEndpoint == endpoints)
                drawGradientOverlayStopHandle(p, stop.point, fill(stop),
                                              state.selectedGradientOverlayStopIndex == stop.index);
        }
    };
    // Shared by the layer between and the last pass. Neither gets the fading from
    // drawGradientOverlayCanvasHandles, which sets it after the layer has run and restores the
    // painter before it returns.
    const double opacity = content.isEditable ? 1 : gradientHandleFadedOpacity;
    drawGradientOverlayCanvasHandles(
        painter, content.axisStart, content.axisEnd, content.center, content.isEditable, [&](QPainter& p) {
            // From back to front: inner stops, then midpoints, so here a midpoint covers a stop it
            // meets, the reverse of the shape handles. The axis and centre grips follow on top of
            // both.
            p.setOpacity(opacity);
            drawStops(p, false);
            for (const auto& midpoint : content.midpoints) {
                drawGradientOverlayMidpointHandle(
                    p, midpoint.point, state.selectedGradientOverlayMidpointIndex == midpoint.lowerStopIndex);
            }
        });
    // The first and the last stop stack above every other handle.
    painter.save();
    painter.setOpacity(opacity);
    drawStops(painter, true);
    painter.restore();
}

namespace {

// The faded handles of an overlay that cannot be edited are still where the
// user reaches for the overlay: a press on one says why it does not move,
// rather than passing to the tool beneath, whose refusal (a locked layer
// cannot be transformed) answers a question the user did not ask. The axis
// line between them is not a handle and stays the tool's.
bool refuseFadedHandlePress(const ImageEditorGradientOverlayHandlesContent& content, QPointF viewPoint,
                            ImageEditorViewModel& viewModel)
{
    // A copy, so the flags can be changed for the hit test while the real content stays marked as
    // not editable.
    ImageEditorGradientOverlayHandlesContent handles = content;
    handles.isEditable = true;
    handles.axisTakesInput = false;
    if (!ImageEditorGradientHandleOverlaysGeometry::gradientOverlayHandleHit(handles, viewPoint))
        return false;
    // The reason may be null; then the status stays as it was, but the press is still taken.
    if (const char* refusal = gradientOverlayCanvasEditRefusal(viewModel))
        setStatus(viewModel, refusal);
    return true;
}

} // namespace

bool ImageEditorGradientOverlayHandlesOverlay::pointerPressed(const ImageEditorCanvasPointerEvent& event,
                                                              const ImageEditorCanvasOverlayContext& context)
{
    const std::optional<ImageEditorGradientOverlayHandlesContent> content = findContent(context);
    if (!content)
        return false;
    // Decided before the normal hit test, so a faded handle can never reach the code that starts a
    // drag.
    if (!content->isEditable)
        return refuseFadedHandlePress(*content, event.viewPoint, context.viewModel);
    const std::optional<OverlayTarget> target =
        ImageEditorGradientHandleOverlaysGeometry::gradientOverlayHandleHit(*content, event.viewPoint);
    if (!target)
        return false;
    ImageEditorView& view = context.editorView;
    if (std::holds_alternative<OverlayTarget::Axis>(target->value)) {
        // The axis band owns its clicks: a first click of a double click must
        // not reach the tool under it (a move-tool click would deselect the
        // layer whose gradient this is).
        drag_.reset();
        // Any other count, a third click included, is taken and does nothing. The shape overlay
        // differs: it returns false for a single press on its axis.
        if (event.clickCount != 2)
            return true;
        const QPointF point = context.imagePoint(event.viewPoint);
        view.updateState(
            [&](ImageEditorViewState& state) { OverlayGestures::axisDoubleClicked(state, context.viewModel, point); });
        drag_.reset();
        return true;
    }
    // The axis ends are stored as they are at the press. Stop drags are measured against this axis
    // until the release, even if the content found in the meantime has changed.
    drag_ = Drag{*target, content->axisStart, content->axisEnd};
    // The press counts as the first change of the drag, so a click without movement still runs
    // through the gesture.
    pointerDragged(event, context);
    // Comes after the first drag change, so on this press the reset of a midpoint has the last
    // word. The pointers lead into the local target, not into drag_, and stay valid whatever the
    // calls do to drag_. The drag itself goes on, and the release still ends it.
    if (event.clickCount == 2) {
        // The double click's presses run the drag as well.
        if (const auto* stop = std::get_if<OverlayTarget::StopHandle>(&target->value))
            view.requestGradientOverlayStopColorActivation(stop->index);
        else if (const auto* midpoint = std::get_if<OverlayTarget::MidpointHandle>(&target->value))
            view.resetGradientOverlayMidpoint(midpoint->lowerStopIndex);
    }
    return true;
}

namespace {

// Gathers what a gesture may need: the pointer now and at the start in view points, the pointer in
// the image, and the two modifier keys read at this moment. The values are matched by position, so
// the two view points must not change places.
ImageEditorGradientOverlayDragEvent overlayDragEvent(const ImageEditorCanvasPointerEvent& event,
                                                     const ImageEditorCanvasOverlayContext& context)
{
    return {event.viewPoint, event.startViewPoint, context.imagePoint(event.viewPoint), isShiftHeld(), isOptionHeld()};
}

} // namespace

void ImageEditorGradientOverlayHandlesOverlay::pointerDragged(const ImageEditorCanvasPointerEvent& event,
                                                              const ImageEditorCanvasOverlayContext& context)
{
    if (!drag_)
        return;
    const ImageEditorGradientOverlayDragEvent dragEvent = overlayDragEvent(event, context);
    // Works on a copy, so the target and the pointers taken from it stay valid if something called
    // during the update clears drag_.
    const Drag drag = *drag_;
    ImageEditorViewModel& viewModel = context.viewModel;
    // One gesture for each kind of handle that can be dragged. The axis has no branch, since
    // pointerPressed returns before storing it as a target.
    context.editorView.updateState([&](ImageEditorViewState& state) {
        if (std::holds_alternative<OverlayTarget::Center>(drag.target.value))
            OverlayGestures::centerDragChanged(state, viewModel, dragEvent);
        else if (std::holds_alternative<OverlayTarget::AxisHandle>(drag.target.value))
            OverlayGestures::axisDragChanged(state, viewModel, dragEvent);
        else if (const auto* stop = std::get_if<OverlayTarget::StopHandle>(&drag.target.value))
            OverlayGestures::stopDragChanged(state, viewModel, stop->index, stop->isEndpoint, drag.axisStart,
                                             drag.axisEnd, dragEvent);
        else if (const auto* midpoint = std::get_if<OverlayTarget::MidpointHandle>(&drag.target.value))
            OverlayGestures::midpointDragChanged(state, viewModel, midpoint->lowerStopIndex, dragEvent);
    });
}

void ImageEditorGradientOverlayHandlesOverlay::pointerReleased(const ImageEditorCanvasPointerEvent& event,
                                                               const ImageEditorCanvasOverlayContext& context)
{
    // As with the shape handles, the drag is over before its end is handled. Without a stored
    // target the release is ignored, as after a click on the axis.
    const std::optional<Drag> drag = std::exchange(drag_, std::nullopt);
    if (!drag)
        return;
    const ImageEditorGradientOverlayDragEvent dragEvent = overlayDragEvent(event, context);
    ImageEditorViewModel& viewModel = context.viewModel;
    // Mirrors the choice made while dragging, with the ending gestures. The release position goes
    // in as well, so movement since the last change is not lost. The end of a stop drag takes the
    // axis from the press but, unlike its changes, not the end stop flag.
    context.editorView.updateState([&](ImageEditorViewState& state) {
        if (std::holds_alternative<OverlayTarget::Center>(drag->target.value))
            OverlayGestures::centerDragEnded(state, viewModel, dragEvent);
        else if (std::holds_alternative<OverlayTarget::AxisHandle>(drag->target.value))
            OverlayGestures::axisDragEnded(state, viewModel, dragEvent);
        else if (const auto* stop = std::get_if<OverlayTarget::StopHandle>(&drag->target.value))
            OverlayGestures::stopDragEnded(state, viewModel, stop->index, drag->axisStart, drag->axisEnd, dragEvent);
        else if (const auto* midpoint = std::get_if<OverlayTarget::MidpointHandle>(&drag->target.value))
            OverlayGestures::midpointDragEnded(state, viewModel, midpoint->lowerStopIndex, dragEvent);
    });
}

void ImageEditorGradientOverlayHandlesOverlay::pointerCancelled(const ImageEditorCanvasOverlayContext& context)
{
    // drag_ just tells whether something is running. Its kind is not looked at, so the four
    // cancels below run whichever handle was held.
    if (!std::exchange(drag_, std::nullopt))
        return;
    // The same four cancels, in the same order, as every other caller.
    context.editorView.cancelGradientOverlayMidpointDrag();
    context.editorView.cancelGradientOverlayStopDrag();
    context.editorView.cancelGradientOverlayAxisDrag();
    context.editorView.cancelGradientOverlayCenterDrag();
}

QString ImageEditorGradientOverlayHandlesOverlay::helpTextAt(QPointF viewPoint,
                                                             const ImageEditorCanvasOverlayContext& context) const
{
    const std::optional<ImageEditorGradientOverlayHandlesContent> content = findContent(context);
    if (!content)
        return {};
    // Tests the content as it is found, without the changed copy used for a press on faded
    // handles.
    const std::optional<OverlayTarget> target =
        ImageEditorGradientHandleOverlaysGeometry::gradientOverlayHandleHit(*content, viewPoint);
    return target ? overlayHelpText(*target) : QString();
}

std::optional<std::vector<ImageEditorCanvasContextMenuItem>>
ImageEditorGradientOverlayHandlesOverlay::contextMenuAt(QPointF viewPoint,
                                                        const ImageEditorCanvasOverlayContext& context)
{
    // Three results are possible: no value where there is no menu, an empty list on an end stop,
    // and a single item on an inner stop or a midpoint. Keep the first two apart, since they are
    // different answers to the caller.
    const std::optional<ImageEditorGradientOverlayHandlesContent> content = findContent(context);
    const std::optional<OverlayTarget> target =
        content ? ImageEditorGradientHandleOverlaysGeometry::gradientOverlayHandleHit(*content, viewPoint)
                : std::nullopt;
    if (!target)
        return std::nullopt;
    // The actions run later, when the context, content and target of this call may be gone. So
    // they capture the view by pointer and the index by value, and the view must still exist when
    // an item is chosen.
    ImageEditorView* view = &context.editorView;
    if (const auto* stop = std::get_if<OverlayTarget::StopHandle>(&target->value)) {
        // An end stop offers no removal.
        if (stop->isEndpoint)
            return std::vector<ImageEditorCanvasContextMenuItem>{};
        const int index = stop->index;
        return std::vector{ImageEditorCanvasContextMenuItem{
            L10n::string(QStringLiteral("imageEditor.action.shapeGradientStopRemove")), QStringLiteral("trash"), true,
            true, [view, index] { view->removeGradientOverlayStop(index); }}};
    }
    if (const auto* midpoint = std::get_if<OverlayTarget::MidpointHandle>(&target->value)) {
        const int lower = midpoint->lowerStopIndex;
        // Looked up by the index of the lower stop, not by position in the list, as the two need
        // not be equal.
        const auto found = std::ranges::find(content->midpoints, lower,
                                             &ImageEditorGradientOverlayHandlesContent::Midpoint::lowerStopIndex);
        // A midpoint counts as moved when it is at least 0.000001 from the middle: 0.51 does,
        // 0.5000004 is taken as rounding. The test against end comes first, so a midpoint that was
        // not found is never read and counts as not moved.
        const bool isMoved = found != content->midpoints.end() && std::abs(found->midpoint - 0.5) >= 0.000001;
        return std::vector{ImageEditorCanvasContextMenuItem{
            L10n::string(QStringLiteral("imageEditor.action.resetGradientOverlayMidpoint")), QString(), isMoved, false,
            [view, lower] { view->resetGradientOverlayMidpoint(lower); }}};
    }
    // Reached for the centre grip, the axis grip and the axis line.
    return std::nullopt;
}

} // namespace nilt
