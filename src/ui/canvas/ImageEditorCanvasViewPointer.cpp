/*
 * Routes a canvas mouse sequence: a press picks one route, stored in pressRoute_, and later moves
 * and the release are dispatched on that route until it goes back to none. The left press collects
 * facts in a fixed order (handles, then the tool's capture kind, then the host's answers) before
 * the routing decides, and the begin callbacks may still turn the result into a canvas drag. Tool
 * captures also hold a transaction, shared with one application-wide slot, so that a press on
 * another canvas can cancel them. The capture state belongs to the view model, while toolDrag_ and
 * pressEvent_ keep the press for hooks, overlays and taps. Ending or cancelling clears the route
 * before the callbacks run.
 */
#include "ui/canvas/ImageEditorCanvasView.h"

#include "ui/canvas/ImageEditorCanvasAccessibleHandles.h"

#include "canvas/ImageEditorCanvasDisplayGeometry.h"
#include "canvas/ImageEditorCanvasMapping.h"
#include "canvas/ImageEditorLayerTransformPreview.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "input/ImageEditorCanvasDragValue.h"
#include "input/ImageEditorCanvasGestureResets.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "paint/engine/ImageEditorStylusInput.h"
#include "pointer/ImageEditorObjectDragEventPolicy.h"
#include "pointer/ImageEditorPointerEventPolicies.h"
#include "pointer/ImageEditorPrimaryToolPointerCapture.h"
#include "ui/canvas/ImageEditorCanvasHostCallbacks.h"
#include "ui/canvas/overlays/ImageEditorBrushStrokePreviewOverlay.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <cmath>

// How the canvas takes the mouse: each press goes to a pan, an overlay, the
// layer chooser or a tool transaction, and its drags and release follow it.

namespace nilt {
namespace {

// The press carried on to where the pointer is now, with the keys held now.
ImageEditorCanvasPointerEvent pressMovedTo(const ImageEditorCanvasPointerEvent& press, QPointF point,
                                           Qt::KeyboardModifiers modifiers)
{
    // Start point and click count stay those of the press, so an overlay can measure the whole
    // drag from any single event.
    ImageEditorCanvasPointerEvent moved = press;
    moved.viewPoint = point;
    moved.modifiers = modifiers;
    return moved;
}

} // namespace

// --- press routing -----------------------------------------------------------------------

bool ImageEditorCanvasView::canBeginMiddleMousePan() const
{
    // Both must agree: this canvas has no press under way, and the host allows a pan. During a
    // left drag the first test already refuses.
    return pressRoute_ == ImageEditorCanvasPressRoute::none && host_->canBeginMiddleMousePan();
}

// Hands out the pending tablet readings once and empties the store, so a later mouse event with no
// tablet event before it gets a default sample instead of stale pressure or tilt.
ImageEditorStylusEventSample ImageEditorCanvasView::takeStylusSample()
{
    return std::exchange(pendingStylusSample_, std::nullopt).value_or(ImageEditorStylusEventSample{});
}

// Forwards toolDrag_ to the editor view, and does nothing unless the canvas drag gesture runs
// beside the route. The size passed is the one stored at the press, so a resize in mid-drag does
// not change the scale the drag is read against.
void ImageEditorCanvasView::reportCanvasDrag(bool ended)
{
    if (!runsCanvasDrag_)
        return;
    const ImageEditorCanvasDragValue value{toolDrag_.viewPoint, toolDrag_.startViewPoint, toolDrag_.modifiers,
                                           toolDrag_.clickCount};
    if (ended)
        editorView_.handleCanvasDragEnded(value, canvasDragViewSize_);
    else
        editorView_.handleCanvasDragChanged(value, canvasDragViewSize_);
}

// Ends the press under way without committing it: the route's owner gets its cancel callback, then
// the tool hook. With no press under way no callback is made, so calling it twice does no harm.
void ImageEditorCanvasView::cancelPointerSequence()
{
    using Route = ImageEditorCanvasPressRoute;
    // The drag leaves the application's slot; the cancellation below is the
    // one its transaction stands for, so it is not called a second time.
    if (auto& running = ImageEditorActiveCanvasPointerTransaction::current(); running && running == transaction_)
        running.reset();
    transaction_.reset();
    // Route and overlay are taken out before any callback runs. A callback that comes back into
    // this method then finds no route and does not cancel the same gesture again.
    const Route route = std::exchange(pressRoute_, Route::none);
    runsCanvasDrag_ = false;
    ImageEditorCanvasOverlay* overlay = std::exchange(pressedOverlay_, nullptr);
    ImageEditorCanvasPointerCaptureState& capture = *editorView_.viewModel().canvasPointerCaptureState;
    switch (route) {
    case Route::handle:
    case Route::layerResize:
        if (overlay)
            overlay->pointerCancelled(overlayContext());
        break;
    case Route::middleMousePan:
        lastPanPoint_.reset();
        capture.isMiddleMousePanActive = false;
        host_->onMiddleMousePanEnded();
        break;
    // The capture state is already reset and the preview gone when the host hears of the cancel,
    // so the host must not expect to read the drag's samples from the capture state there.
    case Route::primaryToolCapture:
        capture.reset();
        endStrokePreview();
        host_->onPrimaryToolDragCancelled();
        break;
    case Route::rangeToolCapture:
        capture.reset();
        host_->onRangeToolDragCancelled();
        break;
    // Only a move that was activated has something to undo at the host. A candidate or rejected
    // press just goes back to idle.
    case Route::objectMoveCapture:
        if (objectMovePhase_ == ObjectMovePhase::moving)
            host_->onObjectMoveCancelled();
        objectMovePhase_ = ObjectMovePhase::idle;
        capture.isObjectMoveCandidateActive = false;
        break;
    case Route::canvasDrag:
    case Route::none:
        break;
    }
    // Pans and handles are left out because the tool hooks were never told that they began. The
    // canvas drag is included, since toolDragBegan was sent for it.
    const bool wasToolDrag = route == Route::primaryToolCapture || route == Route::rangeToolCapture
                             || route == Route::objectMoveCapture || route == Route::canvasDrag;
    if (wasToolDrag && hooks_.toolDragCancelled)
        hooks_.toolDragCancelled(toolDrag_);
}

// Settles who owns the press. The middle button can only start a pan, other buttons but the left
// are passed on, and a left press goes through the chooser, the handles and the tool captures
// before falling to the canvas drag.
void ImageEditorCanvasView::pointerPressed(QMouseEvent* event)
{
    using Route = ImageEditorCanvasPressRoute;
    const QPointF point = event->position();
    const QSizeF size = viewSize();
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    ImageEditorCanvasPointerCaptureState& capture = *viewModel.canvasPointerCaptureState;
    // Taken before the button is looked at, so the readings of a press that is then ignored are
    // not left for the next event.
    const ImageEditorStylusEventSample stylus = takeStylusSample();

    if (event->button() == Qt::MiddleButton) {
        // A pan still marked as running, for instance because its release never arrived, is ended
        // first. Otherwise canBeginMiddleMousePan would see a route and refuse the new pan.
        if (pressRoute_ == Route::middleMousePan)
            cancelPointerSequence();
        ImageEditorCanvasPressFacts facts;
        facts.button = Qt::MiddleButton;
        facts.canBeginMiddleMousePan = canBeginMiddleMousePan();
        if (ImageEditorCanvasPressRouting::route(facts) != Route::middleMousePan) {
            // An ignored event is offered by Qt to the parent widget.
            event->ignore();
            return;
        }
        pressRoute_ = Route::middleMousePan;
        // The first move measures its step from here.
        lastPanPoint_ = point;
        capture.isMiddleMousePanActive = true;
        host_->onMiddleMousePanBegan();
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A Control press (Meta here) opens the chooser like a right press.
    if (ImageEditorCanvasLayerChooserEventPolicy::opensChooser(event->type(), event->button(), event->modifiers())
        && openLayerChooser(point, event->globalPosition().toPoint())) {
        event->accept();
        return;
    }
    // Reached after the chooser has declined, so a left press during a middle-button pan ends the
    // pan and then starts its own sequence.
    if (pressRoute_ != Route::none)
        cancelPointerSequence();
    // A tool drag that another window's canvas still runs (its release went
    // elsewhere) is cancelled by this press.
    ImageEditorActiveCanvasPointerTransaction::cancelCurrent();
    // While text is being edited on the canvas, the press leaves the keyboard focus where it is.
    if (!editorView_.state().canvasTextEditingOrigin)
        surface()->setFocus(Qt::MouseFocusReason);

    // At the press the start and the current point are the same. Qt sends the third of three quick
    // presses as a plain press, so the counts run 1, 2, 1 and never reach 3.
    pressEvent_ = ImageEditorCanvasPointerEvent{point, point, event->modifiers(),
                                                event->type() == QEvent::MouseButtonDblClick ? 2 : 1};
    // Built before the handles see the press, so the effective tool used below is the one from
    // before a handle could change any state.
    const ImageEditorCanvasOverlayContext context = overlayContext();
    ImageEditorCanvasPressFacts facts;
    facts.button = Qt::LeftButton;
    // Handles first: they have priority over every tool gesture.
    pressedOverlay_ = layerStack_.takePress(pressEvent_, context);
    facts.handleTookPress = pressedOverlay_ != nullptr;
    // Read after takePress, because it is the handle's own reaction to the press that shows here
    // as an active resize handle or a layer resize.
    facts.handleBeganLayerResize =
        facts.handleTookPress && (editorView_.state().activeResizeHandle.has_value() || capture.isLayerResizing);
    const ImageEditorViewState& state = editorView_.state();
    facts.captureKind =
        ImageEditorPrimaryToolPointerCapture::kind(viewModel.workspace.selectedLeftSidebarTab.get(),
                                                   context.effectiveTool, state.canvasTextEditingOrigin.has_value());
    // Option turns the brush and the pencil into an eyedropper for the press:
    // the drag gesture samples, nothing is painted.
    const bool samplesColor =
        event->modifiers().testFlag(Qt::AltModifier)
        && (context.effectiveTool == ImageEditorTool::brush || context.effectiveTool == ImageEditorTool::pencil);
    // With the kind set to none the press counts as belonging to no capturing tool: it still
    // reaches the host and is offered below as an object move candidate.
    if (samplesColor)
        facts.captureKind = ImageEditorPrimaryToolPointerCaptureKind::none;
    facts.canBeginPrimaryOrRangeToolCapture = host_->canBeginPrimaryOrRangeToolCapture();
    facts.isOverCanvas = editorView_.imagePointInsideCanvas(point, size).has_value();
    // A handle's press never reaches the host. A press for a capturing tool reaches it only if a
    // capture may begin now; when that is refused, neither the start of the sequence nor the point
    // is reported.
    const bool reachesHost = !facts.handleTookPress
                             && (facts.captureKind == ImageEditorPrimaryToolPointerCaptureKind::none
                                 || facts.canBeginPrimaryOrRangeToolCapture);
    if (reachesHost) {
        // The host learns of the new sequence, then of its point, before it is asked to begin a
        // move or a tool drag.
        host_->onCanvasPointerSequenceBegan();
        host_->onMouseMoved(point, stylus, size);
    }
    if (reachesHost && facts.captureKind == ImageEditorPrimaryToolPointerCaptureKind::none)
        facts.capturesObjectMovePress =
            host_->onObjectMoveCandidateBegan(point, event->modifiers(), pressEvent_.clickCount, size);
    Route route = ImageEditorCanvasPressRouting::route(facts);

    // The capture's begin callbacks may still refuse; the press then falls
    // to the canvas drag gesture, as it would past the capture host.
    if (route == Route::primaryToolCapture) {
        // The host is asked first since it can refuse. Preview, capture state and transaction are
        // set up only after it accepts, so a refusal leaves nothing to take back.
        if (host_->onPrimaryToolDragBegan(point, size)) {
            beginStrokePreview(point);
            capture.activeKind = ImageEditorPrimaryToolPointerCaptureKind::primaryTool;
            capture.lastPrimaryToolPoint = point;
            // Replaces the samples of any earlier stroke; the press itself is the first sample of
            // this one.
            capture.primaryToolSamples = {{point, stylus.pressure, stylus.tilt}};
            beginToolTransaction(capture.activeKind, point, stylus, event->scenePosition());
        } else {
            route = Route::canvasDrag;
        }
    } else if (route == Route::rangeToolCapture) {
        if (host_->onRangeToolDragBegan(point, event->modifiers(), size)) {
            capture.activeKind = ImageEditorPrimaryToolPointerCaptureKind::rangeTool;
            capture.lastRangeToolPoint = point;
            // Range tools get an empty stylus sample, as their callbacks take no pressure or tilt.
            beginToolTransaction(capture.activeKind, point, {}, event->scenePosition());
        } else {
            route = Route::canvasDrag;
        }
    } else if (route == Route::objectMoveCapture) {
        // Nothing moves yet: the press may still turn out to be a click. Its point, keys and click
        // count are kept because both the activation and the click report the press, not the later
        // event.
        objectMovePhase_ = ObjectMovePhase::candidate;
        objectMoveStart_ = point;
        objectMoveFlags_ = event->modifiers();
        objectMoveClickCount_ = pressEvent_.clickCount;
        capture.isObjectMoveCandidateActive = true;
    }
    pressRoute_ = route;
    runsCanvasDrag_ = ImageEditorCanvasPressRouting::runsCanvasDragGesture(route);
    // The capture kind is reported as none when the canvas drag gesture runs, so a capture that
    // the host refused does not look like a captured drag to the hooks.
    toolDrag_ = ImageEditorCanvasToolDrag{
        .captureKind = runsCanvasDrag_ ? ImageEditorPrimaryToolPointerCaptureKind::none : facts.captureKind,
        .tool = context.effectiveTool,
        .startViewPoint = point,
        .viewPoint = point,
        .modifiers = event->modifiers(),
        .clickCount = pressEvent_.clickCount,
    };
    // Frozen for the whole gesture; reportCanvasDrag passes it with every sample.
    canvasDragViewSize_ = size;
    const bool isToolDrag = route != Route::handle && route != Route::layerResize;
    if (isToolDrag && hooks_.toolDragBegan)
        hooks_.toolDragBegan(toolDrag_);
    // A drag of minimum distance 0 reports the press as its first sample.
    reportCanvasDrag(false);
    event->accept();
}

// Serves plain hovering as well as drags: without a route the switch does nothing and only the
// keys and the point are passed on.
void ImageEditorCanvasView::pointerMoved(QMouseEvent* event)
{
    using Route = ImageEditorCanvasPressRoute;
    const QPointF point = event->position();
    const QSizeF size = viewSize();
    const ImageEditorStylusEventSample stylus = takeStylusSample();
    ImageEditorCanvasPointerCaptureState& capture = *editorView_.viewModel().canvasPointerCaptureState;
    editorView_.setCanvasModifierFlags(event->modifiers());
    // Updated before the switch so that the hooks and the canvas drag below see this event's
    // point. During hovering the values do not matter, since the next press replaces the whole
    // struct.
    toolDrag_.viewPoint = point;
    toolDrag_.modifiers = event->modifiers();
    switch (pressRoute_) {
    case Route::middleMousePan:
        // Each step is measured from the previous event, not from the press: points at x 100, 104
        // and 110 report widths of 4 and then 6. The size is used as a signed offset, and a move
        // without any change is not reported.
        if (lastPanPoint_) {
            const QPointF delta = point - *lastPanPoint_;
            if (delta.x() != 0 || delta.y() != 0)
                host_->onMiddleMousePanChanged(QSizeF(delta.x(), delta.y()));
        }
        lastPanPoint_ = point;
        event->accept();
        // Leaves early, so a pan reaches neither the tool hooks nor the host's onMouseMoved.
        return;
    case Route::handle:
    case Route::layerResize:
        if (pressedOverlay_)
            pressedOverlay_->pointerDragged(pressMovedTo(pressEvent_, point, event->modifiers()), overlayContext());
        break;
    case Route::primaryToolCapture: {
        // The capture state, the host and the preview all use the transaction's point, while
        // toolDrag_ keeps the event's own point for the hooks.
        const QPointF dragPoint = advanceToolTransaction(event, point);
        capture.lastPrimaryToolPoint = dragPoint;
        // The sample goes to one place only, the transaction if there is one. The release reads
        // its list by the same choice, so the two must stay in step.
        if (transaction_)
            transaction_->appendSample({dragPoint, stylus.pressure, stylus.tilt});
        else
            capture.primaryToolSamples.push_back({dragPoint, stylus.pressure, stylus.tilt});
        host_->onPrimaryToolDragChanged(dragPoint, stylus, size);
        extendStrokePreview(dragPoint);
        break;
    }
    case Route::rangeToolCapture: {
        const QPointF dragPoint = advanceToolTransaction(event, point);
        capture.lastRangeToolPoint = dragPoint;
        host_->onRangeToolDragChanged(dragPoint, size);
        break;
    }
    case Route::objectMoveCapture: {
        // The offset is the total since the press, unlike the steps of a pan: a start at (50, 40)
        // and a pointer at (62, 45) give (12, 5).
        const QPointF moved = point - objectMoveStart_;
        if (objectMovePhase_ == ObjectMovePhase::candidate
            && ImageEditorObjectDragEventPolicy::hasReachedActivationDistance(objectMoveStart_, point)) {
            // Asked once per press, when the pointer has gone far enough. A refusal is remembered
            // as rejected, so later moves do not ask again. After an acceptance the same event
            // reports the full offset, and the distance covered before activation is not lost.
            objectMovePhase_ = host_->onObjectMoveActivated(objectMoveStart_, objectMoveFlags_, size)
                                   ? ObjectMovePhase::moving
                                   : ObjectMovePhase::rejected;
        }
        if (objectMovePhase_ == ObjectMovePhase::moving)
            host_->onObjectMoveChanged(QSizeF(moved.x(), moved.y()), size, event->modifiers());
        break;
    }
    case Route::canvasDrag:
    case Route::none:
        break;
    }
    if (pressRoute_ != Route::none && pressRoute_ != Route::handle && pressRoute_ != Route::layerResize
        && hooks_.toolDragChanged)
        hooks_.toolDragChanged(toolDrag_);
    if (pressRoute_ != Route::none)
        reportCanvasDrag(false);
    // Comes after the route's own handling, so the drag callbacks have run when the host gets the
    // pointer's new place.
    host_->onMouseMoved(point, stylus, size);
    event->accept();
}

// Ends the route the press chose and commits its result. The order is: tap targets, the route's
// owner, the tool hook, the canvas drag, and last the cursor.
void ImageEditorCanvasView::pointerReleased(QMouseEvent* event)
{
    using Route = ImageEditorCanvasPressRoute;
    const QPointF point = event->position();
    const QSizeF size = viewSize();
    ImageEditorCanvasPointerCaptureState& capture = *editorView_.viewModel().canvasPointerCaptureState;
    if (event->button() == Qt::MiddleButton) {
        // A middle release during some other route leaves that route running and only refreshes
        // the cursor.
        if (pressRoute_ == Route::middleMousePan) {
            pressRoute_ = Route::none;
            lastPanPoint_.reset();
            capture.isMiddleMousePanActive = false;
            host_->onMiddleMousePanEnded();
        }
        refreshCursor(point);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const ImageEditorStylusEventSample stylus = takeStylusSample();
    // The route is already none while the end callbacks run, so a cancel arriving from one of them
    // does not cancel a gesture that is being finished.
    const Route route = std::exchange(pressRoute_, Route::none);
    toolDrag_.viewPoint = point;
    toolDrag_.modifiers = event->modifiers();
    // A click that stayed put is a tap as well, beside the gesture that had it.
    const QPointF moved = point - pressEvent_.startViewPoint;
    // Handles never count as taps. For the others only the distance between press and release
    // matters, up to 3 points: an offset of (2, 2), about 2.8, is a tap and (3, 1), about 3.2, is
    // not. A drag that returns to its start counts too.
    const bool isToolDrag = route != Route::none && route != Route::handle && route != Route::layerResize;
    // A tap target that takes the click (a double click on a gradient axis)
    // owns it: the tool does not also treat it as its own click.
    const bool tapTaken = isToolDrag && std::hypot(moved.x(), moved.y()) <= 3
                          && layerStack_.tap(pressMovedTo(pressEvent_, point, event->modifiers()), overlayContext());
    switch (route) {
    case Route::handle:
    case Route::layerResize:
        if (ImageEditorCanvasOverlay* overlay = std::exchange(pressedOverlay_, nullptr))
            overlay->pointerReleased(pressMovedTo(pressEvent_, point, event->modifiers()), overlayContext());
        break;
    case Route::primaryToolCapture:
    case Route::rangeToolCapture: {
        // The drag leaves the slot before its end is reported.
        const std::shared_ptr<ImageEditorActiveCanvasPointerTransaction> transaction = std::exchange(transaction_, {});
        // The local pointer keeps the transaction alive after the slot lets go of it, as its
        // samples and last point are still needed. A drag that some other canvas has put in the
        // slot is left alone.
        if (auto& running = ImageEditorActiveCanvasPointerTransaction::current(); running == transaction)
            running.reset();
        // The drag ends where the pointer was last seen in its own window,
        // never at a point of another.
        const QPointF endPoint =
            transaction
                ? transaction->advance(surface()->window(), event->scenePosition()).value_or(transaction->lastPoint())
                : point;
        if (route == Route::primaryToolCapture) {
            std::vector<ImageEditorPrimaryPointerSample> samples =
                transaction ? transaction->samples() : capture.primaryToolSamples;
            // The release closes the list with the end point and its own stylus readings, so the
            // last sample matches the end point passed beside it.
            samples.push_back({endPoint, stylus.pressure, stylus.tilt});
            host_->onPrimaryToolDragEnded(endPoint, samples, stylus, size);
            // A stroke that waits to land (behind a layer's turn being made),
            // or landed under a picture standing for the composite until it
            // comes from a worker, keeps showing until the canvas has it.
            if (isWaitingForLayerTurn(editorView_.viewModel()) || compositeStoodInFor(editorView_.viewModel()))
                parkStrokePreview();
            else
                endStrokePreview();
        } else {
            host_->onRangeToolDragEnded(endPoint, event->modifiers(), size);
        }
        // Closed only after the host has taken the end. Without a transaction the capture state is
        // reset directly.
        if (transaction)
            transaction->finish();
        else
            capture.reset();
        break;
    }
    case Route::objectMoveCapture: {
        // Back to idle before the host is called; the copy decides how the press ends.
        const ObjectMovePhase phase = std::exchange(objectMovePhase_, ObjectMovePhase::idle);
        capture.isObjectMoveCandidateActive = false;
        const bool isMoving = phase == ObjectMovePhase::moving;
        if (isMoving) {
            // The release is the move's last step.
            const QPointF moved = point - objectMoveStart_;
            host_->onObjectMoveChanged(QSizeF(moved.x(), moved.y()), size, event->modifiers());
        }
        // The phase alone separates the outcomes here, as the first two arguments are fixed: a
        // running move, a rejected one, or a press that never left the candidate phase.
        const auto decision =
            ImageEditorObjectDragEventPolicy::releaseDecision(true, true, isMoving, phase == ObjectMovePhase::rejected);
        // A click is reported with the point, keys and count of the press. It is dropped when a
        // tap target has already taken it.
        if (decision.shouldFinishMove)
            host_->onObjectMoveEnded();
        else if (decision.shouldCommitClick && !tapTaken)
            host_->onObjectMoveClicked(objectMoveStart_, objectMoveFlags_, objectMoveClickCount_, size);
        break;
    }
    case Route::middleMousePan:
    // Nothing to close here: the end of a canvas drag is reported after the switch.
    case Route::canvasDrag:
    case Route::none:
        break;
    }
    if (isToolDrag && hooks_.toolDragEnded)
        hooks_.toolDragEnded(toolDrag_);
    // The tap target has used the click, so the gesture state is reset instead of reporting an
    // end, which the editor view would handle as a click or drag of the tool.
    if (tapTaken && runsCanvasDrag_) {
        capture.isCanvasDragActive = false;
        editorView_.updateState([](ImageEditorViewState& s) { ImageEditorCanvasGestureResets::applyCommonReset(s); });
    } else {
        reportCanvasDrag(true);
    }
    // Cleared only now because reportCanvasDrag tests it; clearing it earlier would lose the end
    // of the drag.
    runsCanvasDrag_ = false;
    refreshCursor(point);
    event->accept();
}

// Returning false means the press was not used, and pointerPressed then goes on with it as an
// ordinary left press. True means a menu has been opened and no route is set.
bool ImageEditorCanvasView::openLayerChooser(QPointF viewPoint, QPoint globalPoint)
{
    using Route = ImageEditorCanvasPressRoute;
    // Not while a pan, an object move or a captured tool drag runs.
    const bool isBusy = pressRoute_ == Route::middleMousePan
                        || (pressRoute_ == Route::objectMoveCapture && objectMovePhase_ == ObjectMovePhase::moving)
                        || ImageEditorActiveCanvasPointerTransaction::current() != nullptr;
    if (isBusy || !QRectF(surface()->rect()).contains(viewPoint))
        return false;
    // The window's host answers unless a caller put its own hooks in.
    const std::vector<ImageEditorCanvasLayerChoice> choices =
        hooks_.layerChooserRequested ? hooks_.layerChooserRequested(viewPoint)
                                     : host_->onLayerChooserRequested(viewPoint, viewSize());
    if (choices.empty())
        return false;
    // The menu belongs to the surface and deletes itself on closing, so no pointer to it is kept.
    auto* menu = new QMenu(surface());
    menu->setObjectName(QStringLiteral("image-editor-canvas-layer-chooser"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const ImageEditorCanvasLayerChoice& choice : choices) {
        QAction* action = menu->addAction(choice.title);
        action->setCheckable(true);
        action->setChecked(choice.isSelected);
        action->setData(choice.id.toString(QUuid::WithoutBraces));
        // The view is the connection's context, so Qt drops the connection if the view is
        // destroyed while the menu is open.
        connect(action, &QAction::triggered, this, [this, action] {
            // The entry names its layer by text, read back strictly.
            const QUuid id = QUuid::fromString(action->data().toString());
            // Text that is not a valid id is read as a null one, and no layer is selected.
            if (id.isNull())
                return;
            // The hook is looked up when the entry is picked, not when the menu opens.
            if (hooks_.layerChooserSelected)
                hooks_.layerChooserSelected(id);
            else
                host_->onLayerChooserSelected(id);
        });
    }
    // Returns at once; the choice arrives later through the action's signal.
    menu->popup(globalPoint);
    return true;
}

// Expects the capture state to hold the kind and point of the press already, as the transaction is
// given that shared state.
void ImageEditorCanvasView::beginToolTransaction(ImageEditorPrimaryToolPointerCaptureKind kind, QPointF point,
                                                 const ImageEditorStylusEventSample& stylus, QPointF windowPoint)
{
    ImageEditorActiveCanvasPointerTransaction::Callbacks callbacks;
    // The slot shares ownership of the transaction and can keep it after this canvas is gone. The
    // guarded pointer turns null then, and a late cancel does nothing.
    callbacks.onCancelled = [canvas = QPointer<ImageEditorCanvasView>(this)] {
        if (canvas)
            canvas->cancelPointerSequence();
    };
    transaction_ = std::make_shared<ImageEditorActiveCanvasPointerTransaction>(
        kind, surface()->window(), editorView_.viewModel().canvasPointerCaptureState, point, stylus, windowPoint,
        std::move(callbacks));
    // From here a press on any canvas can find and cancel this drag, and openLayerChooser counts
    // the canvas as busy.
    ImageEditorActiveCanvasPointerTransaction::current() = transaction_;
}

// --- the brush stroke's preview ----------------------------------------------------

void ImageEditorCanvasView::beginStrokePreview(QPointF viewPoint)
{
    // Without the overlay in the stack there is simply no preview; the stroke itself does not
    // depend on it.
    auto* preview = layerStack_.find<ImageEditorBrushStrokePreviewOverlay>();
    if (!preview)
        return;
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorDocument& document = viewModel.document.get();
    // Shown only where the stroke lands in the layer's pixels in the
    // foreground colour: a quick mask or a mask takes it in grey tones, and
    // a stroke with no layer to paint commits nothing.
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    // Groups, locked layers and layers with locked pixels are ruled out, as are quick mask, layer
    // mask and smart filter mask editing.
    const bool paintsPixels = layer && !layer->isGroup() && !layer->isLocked && !layer->locksPixels
                              && !viewModel.selectionSettings.isQuickMaskMode.get()
                              && !viewModel.readouts.isEditingLayerMask.get()
                              && !viewModel.readouts.editingSmartFilterMaskID.get();
    const ImageEditorTool tool = viewModel.canvasPointerCaptureState->activeTool.value_or(effectiveTool());
    // The overlay is started even when nothing should show; the move tool then stands for no
    // painted stroke. Points are handed over in image coordinates, converted through the displayed
    // canvas rect.
    preview->begin(paintsPixels ? tool : ImageEditorTool::move,
                   ImageEditorCanvasGeometry::imagePoint(viewPoint, displayedCanvasRect(), document.canvasSize));
}

void ImageEditorCanvasView::extendStrokePreview(QPointF viewPoint)
{
    auto* preview = layerStack_.find<ImageEditorBrushStrokePreviewOverlay>();
    if (!preview)
        return;
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    const QRectF canvasRect = displayedCanvasRect();
    // The rect and canvas size are read anew for each point, so zooming or panning in mid-stroke
    // still maps the pointer properly. The returned rect limits the repaint to what the new
    // segment touched.
    const QRect dirty = preview->append(ImageEditorCanvasGeometry::imagePoint(viewPoint, canvasRect, canvasSize),
                                        viewModel, canvasRect, canvasSize);
    if (!dirty.isEmpty())
        surface()->update(dirty);
}

void ImageEditorCanvasView::endStrokePreview()
{
    auto* preview = layerStack_.find<ImageEditorBrushStrokePreviewOverlay>();
    // The whole surface is repainted, since a stroke may have covered any part of it, but only if
    // the overlay reports that ending it changed something.
    if (preview && preview->end())
        surface()->update();
}

void ImageEditorCanvasView::parkStrokePreview()
{
    auto* preview = layerStack_.find<ImageEditorBrushStrokePreviewOverlay>();
    // Keeps the finished stroke on show and hands its removal to the overlay. The result is
    // dropped on purpose, and no repaint is asked for here.
    if (preview)
        (void)preview->park(editorView_.viewModel());
}

QPointF ImageEditorCanvasView::advanceToolTransaction(QMouseEvent* event, QPointF point)
{
    // Without a transaction the event's own point is used as it is.
    if (!transaction_)
        return point;
    // The drag follows the pointer by window deltas, so it goes on when the
    // pointer leaves the canvas; a move of another window changes nothing.
    return transaction_->advance(surface()->window(), event->scenePosition()).value_or(transaction_->lastPoint());
}

void ImageEditorCanvasView::pointerLeft()
{
    // Told on every leave, also in mid-drag, and without a point, as the pointer is no longer over
    // the canvas.
    host_->onHover(false, std::nullopt, viewSize());
    // A drag under way keeps the cursor its gesture chose.
    if (pressRoute_ != ImageEditorCanvasPressRoute::none)
        refreshCursor(std::nullopt);
}

} // namespace nilt
