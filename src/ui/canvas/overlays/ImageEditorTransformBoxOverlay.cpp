/*
 * Shows the transform box and turns presses on its grips into rotation, pivot and resize gestures.
 * A press finds the grip with hitTest and keeps it in drag_; moves go through dragChanged, and
 * release or cancel takes drag_ away and closes the gesture. Whether a gesture has really begun is
 * kept in the editor's view state, so a press can be held without having started anything.
 * Painting, cursor and help text share a box cached per pass, while pointer events work out a
 * fresh one.
 */
#include "ui/canvas/overlays/ImageEditorTransformBoxOverlay.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorLayerResize.h"
#include "platform/L10n.h"
#include "ui/canvas/overlays/ImageEditorCanvasReadoutLabel.h"
#include "ui/canvas/overlays/ImageEditorCanvasStrokes.h"
#include "ui/canvas/overlays/ImageEditorTransformHandles.h"
#include "ui/input/ImageEditorTransformRotateCursor.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTimer>

#include <ranges>

namespace nilt {
namespace {

namespace Geometry = ImageEditorTransformBoxOverlayGeometry;

// In seconds, so a moving component's outline is redrawn about 20 times a second.
constexpr double movingOutlineInterval = 0.05;

// One count for all overlays, raised on every run of content(). Reads served from the pass cache
// leave it alone, so the difference between two readings tells how often the box was really worked
// out.
std::int64_t contentsWorkedOutCount = 0;

// While this holds, resize and pivot drags don't begin. A drag already running isn't stopped by
// it.
bool isPanningOrHand(const ImageEditorCanvasOverlayContext& context)
{
    return context.state.isSpacebarPanning || context.state.isCanvasPanGestureActive
           || context.effectiveTool == ImageEditorTool::hand;
}

// Goes by the handle's place on the screen, not by the mirrored handle passed to the view model.
// Left and right leave the switch for the shared return below it.
QCursor resizeCursor(ImageEditorLayerResizeHandle handle)
{
    using Handle = ImageEditorLayerResizeHandle;
    switch (handle) {
    case Handle::topLeft:
    case Handle::bottomRight:
        return Qt::SizeFDiagCursor;
    case Handle::topRight:
    case Handle::bottomLeft:
        return Qt::SizeBDiagCursor;
    case Handle::top:
    case Handle::bottom:
        return Qt::SizeVerCursor;
    case Handle::left:
    case Handle::right:
        break;
    }
    return Qt::SizeHorCursor;
}

// Asks for the keys as they are now, which may differ from the flags an event carried when it was
// queued.
Qt::KeyboardModifiers heldModifiers() { return QGuiApplication::queryKeyboardModifiers(); }

} // namespace

std::optional<ImageEditorTransformBoxOverlayContent>
ImageEditorTransformBoxOverlay::content(const ImageEditorCanvasOverlayContext& context)
{
    ++contentsWorkedOutCount;
    return Geometry::content(ImageEditorTransformBoxOverlayInputs::read(context.viewModel, context.effectiveTool),
                             context.canvasRect, context.canvasSize, context.viewSize);
}

const std::optional<ImageEditorTransformBoxOverlayContent>&
ImageEditorTransformBoxOverlay::shownContent(const ImageEditorCanvasOverlayContext& context) const
{
    // Pass 0 is never served from the cache. Otherwise the first call of a pass works out the box
    // and later ones reuse it: in pass 7 isPresent may fill it and paint read it, and pass 8
    // starts again. The returned reference is to shown_, which the next refresh overwrites.
    if (context.pass == 0 || context.pass != shownPass_) {
        shown_ = content(context);
        shownPass_ = context.pass;
    }
    return shown_;
}

std::int64_t ImageEditorTransformBoxOverlay::contentsWorkedOut() { return contentsWorkedOutCount; }

bool ImageEditorTransformBoxOverlay::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    // A held grip keeps the overlay present even if the box disappears in mid-drag. It's tested
    // first, which also spares working out the box during a drag.
    return drag_.has_value() || shownContent(context).has_value();
}

void ImageEditorTransformBoxOverlay::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const std::optional<ImageEditorTransformBoxOverlayContent>& box = shownContent(context);
    if (!box)
        return;
    namespace S = ImageEditorCanvasStrokes;

    // Exactly one kind of frame is drawn: the component's bounds, the turned outline or the
    // upright dashed frame. The marks after it are drawn from bottom to top, and hitTest has to
    // check them in the opposite order.
    if (box->componentKind) {
        drawComponentBoundsOutline(painter, *box->componentKind, box->isComponentMoving, box->screenBox,
                                   context.frameTime);
    } else if (box->turnedOutline) {
        painter.setPen(S::dashed(ImageEditorTheme::qColor(ImageEditorTheme::accent()), transformBoxFrameWidth,
                                 transformBoxFrameDash, transformBoxFrameGap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(*box->turnedOutline);
    } else {
        // The dashes are cut again only when the frame has changed; repaints of a box at rest
        // reuse them.
        if (!dashedFrame_ || *dashedFrame_ != box->outlineFrame) {
            frameDashes_ = transformBoxFrameDashes(box->outlineFrame);
            dashedFrame_ = box->outlineFrame;
        }
        drawTransformBoxFrame(painter, frameDashes_);
    }
    if (box->readout)
        drawCanvasReadoutLabel(painter, box->readout->text, box->readout->center, box->readout->size);
    for (const ImageEditorLayerResizeHandle handle : box->resizeHandles)
        drawLayerResizeHandle(painter, Geometry::handlePoint(handle, box->screenBox));
    if (box->hasReferencePoint) {
        // Without a reference point of its own the pivot falls back to the image point (0, 0).
        // hitTest uses the same fallback, so the marker is grabbed where it's drawn.
        const QPointF pivot = transformReferencePoint(context.viewModel).value_or(QPointF(0, 0));
        drawTransformReferencePoint(painter, context.viewPoint(pivot));
    }
    if (box->hasRotationHandle)
        drawLayerRotationHandle(painter, box->screenBox);
}

std::optional<double>
ImageEditorTransformBoxOverlay::animationInterval(const ImageEditorCanvasOverlayContext& context) const
{
    const std::optional<ImageEditorTransformBoxOverlayContent>& box = shownContent(context);
    // Only a moving component's outline depends on the frame time, so any other box asks for no
    // timed redraws.
    if (box && box->componentKind && box->isComponentMoving)
        return movingOutlineInterval;
    return std::nullopt;
}

std::optional<ImageEditorTransformBoxOverlay::Hit>
ImageEditorTransformBoxOverlay::hitTest(QPointF point, const ImageEditorTransformBoxOverlayContent& box,
                                        const ImageEditorCanvasOverlayContext& context)
{
    // Top of the stack first: the knob, then the pivot marker, then the
    // handles in reverse drawing order.
    if (box.hasRotationHandle && rotationHandle(box.screenBox, context).hits(point))
        return Hit{Grip::rotation, std::nullopt};
    if (box.hasReferencePoint) {
        const QPointF pivot = transformReferencePoint(context.viewModel).value_or(QPointF(0, 0));
        if (transformReferencePointHits(context.viewPoint(pivot), point))
            return Hit{Grip::referencePoint, std::nullopt};
    }
    // Uses the same handlePoint as paint, so targets and drawn squares coincide. When handles
    // overlap on a small box, the one drawn last, and so visible on top, is the one hit.
    for (const ImageEditorLayerResizeHandle handle : box.resizeHandles | std::views::reverse) {
        if (layerResizeHandleHits(Geometry::handlePoint(handle, box.screenBox), point))
            return Hit{Grip::resize, handle};
    }
    return std::nullopt;
}

// Builds a short-lived handle for a single question or event. Its callbacks hold references to the
// view and view model, so it mustn't be stored beyond them, and the canvas geometry is the one in
// force when it was built.
ImageEditorLayerRotationHandle
ImageEditorTransformBoxOverlay::rotationHandle(const QRectF& screenBox, const ImageEditorCanvasOverlayContext& context,
                                               Qt::KeyboardModifiers modifiers)
{
    ImageEditorView& view = context.editorView;
    ImageEditorViewModel& viewModel = context.viewModel;
    QWidget* surface = &context.surface;
    const QRectF canvasRect = context.canvasRect;
    const QSizeF canvasSize = context.canvasSize;
    const ImageEditorTool tool = context.effectiveTool;
    const auto toImage = [canvasRect, canvasSize](QPointF p) {
        return ImageEditorCanvasGeometry::imagePoint(p, canvasRect, canvasSize);
    };
    ImageEditorLayerRotationHandle handle;
    handle.rect = screenBox;
    // The rotating flag lives in the view state, not in the handle. That's what lets a handle
    // rebuilt for each event carry on the same rotation.
    handle.isRotating = [&view] { return view.state().isRotatingLayer; };
    handle.setRotating = [&view](bool rotating) {
        view.updateState([rotating](ImageEditorViewState& state) { state.isRotatingLayer = rotating; });
    };
    // Read when the callback runs, so a pan or a pixel selection move that has started by then
    // still blocks the rotation. The tool alone is the one captured at build time.
    handle.canBegin = [&view, &viewModel, tool] {
        const ImageEditorViewState& state = view.state();
        return !state.isSpacebarPanning && !state.isCanvasPanGestureActive && tool != ImageEditorTool::hand
               && canRotateSelectedLayers(viewModel) && !state.isPixelSelectionMoveGestureActive;
    };
    handle.onBegan = [&viewModel, surface, toImage](QPointF point) {
        beginLayerRotation(viewModel, toImage(point));
        surface->setCursor(transformRotateCursor());
    };
    // The flags of the event and of the keyboard: either may be the fresher.
    const bool snaps = (modifiers | heldModifiers()).testFlag(Qt::ShiftModifier);
    // Whether to snap is fixed when the handle is built. Pressing or releasing Shift takes effect
    // because dragChanged builds a new handle for each event.
    handle.onChanged = [&viewModel, toImage, snaps](QPointF point) {
        updateLayerRotation(viewModel, toImage(point), snaps);
    };
    // The canvas sets the cursor for the pointer's place again once the
    // drag is released.
    handle.onEnded = [&viewModel] { releaseLayerRotation(viewModel); };
    return handle;
}

bool ImageEditorTransformBoxOverlay::pointerPressed(const ImageEditorCanvasPointerEvent& event,
                                                    const ImageEditorCanvasOverlayContext& context)
{
    // Works out the box anew instead of using the shown one, so the grip is tested against the
    // layers as they are at the press.
    const std::optional<ImageEditorTransformBoxOverlayContent> box = content(context);
    if (!box)
        return false;
    drag_ = hitTest(event.viewPoint, *box, context);
    if (!drag_)
        return false;
    // Only noted here, since the reset of the pivot waits for the release. A third quick click has
    // a count of 3 and isn't a double click.
    drag_->isDoubleClick = event.clickCount == 2;
    // A drag of minimum distance 0 reports the press itself as its first
    // change.
    dragChanged(event, context);
    return true;
}

void ImageEditorTransformBoxOverlay::pointerDragged(const ImageEditorCanvasPointerEvent& event,
                                                    const ImageEditorCanvasOverlayContext& context)
{
    dragChanged(event, context);
}

void ImageEditorTransformBoxOverlay::dragChanged(const ImageEditorCanvasPointerEvent& event,
                                                 const ImageEditorCanvasOverlayContext& context)
{
    if (!drag_)
        return;
    switch (drag_->grip) {
    case Grip::rotation: {
        // The knob is rebuilt with the box of this moment, as on a redraw.
        const std::optional<ImageEditorTransformBoxOverlayContent> box = content(context);
        // If the box has gone in mid-drag, an empty rectangle takes its place and the handle still
        // receives the movement.
        const QRectF screenBox = box ? box->screenBox : QRectF();
        rotationHandle(screenBox, context, event.modifiers).dragChanged(event.startViewPoint, event.viewPoint);
        return;
    }
    case Grip::referencePoint:
        referencePointChanged(event.viewPoint, context);
        return;
    case Grip::resize:
        // The handle is set for every resize hit, because hitTest fills it in for that grip and
        // leaves it empty for the others.
        resizeChanged(*drag_->resizeHandle, event.viewPoint, context, event.modifiers);
        return;
    }
}

void ImageEditorTransformBoxOverlay::resizeChanged(ImageEditorLayerResizeHandle handle, QPointF location,
                                                   const ImageEditorCanvasOverlayContext& context,
                                                   Qt::KeyboardModifiers eventModifiers)
{
    // An empty activeResizeHandle means the resize hasn't begun. The first step that gets past the
    // pan check records the handle, begins the resize and sets the cursor; later steps go straight
    // to the update.
    if (!context.state.activeResizeHandle) {
        // Each event asks again, so the first one after a pan begins.
        if (isPanningOrHand(context))
            return;
        context.editorView.updateState([handle](ImageEditorViewState& state) { state.activeResizeHandle = handle; });
        beginLayerResize(context.viewModel);
        context.surface.setCursor(resizeCursor(handle));
    }
    // Combines both sources, so Shift or Alt counts if either the event or the keyboard reports
    // it.
    const Qt::KeyboardModifiers modifiers = eventModifiers | heldModifiers();
    // The view state and the cursor keep the handle as seen on screen; the view model gets its
    // vertical mirror, along with the pointer in image points.
    updateLayerResize(context.viewModel, verticallyMirrored(handle), context.imagePoint(location),
                      modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::AltModifier));
}

void ImageEditorTransformBoxOverlay::referencePointChanged(QPointF location,
                                                           const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorViewState& state = context.state;
    // Once the drag is cancelled, further moves of the same press do nothing. The flag stays set
    // until the release clears it, so the pivot doesn't jump back to the pointer.
    if (state.isTransformReferencePointDragCancelled)
        return;
    // A pan holds back only the start: a pivot already moving keeps following the pointer.
    if (!state.isMovingTransformReferencePoint && isPanningOrHand(context))
        return;
    // Runs on each step that gets this far, not just the first, so it has to cope with a drag
    // already begun.
    beginTransformReferencePointDrag(context.viewModel);
    if (!state.isMovingTransformReferencePoint)
        context.editorView.updateState([](ImageEditorViewState& s) { s.isMovingTransformReferencePoint = true; });
    setTransformReferencePoint(context.viewModel, context.imagePoint(location));
    context.surface.setCursor(Qt::CrossCursor);
}

void ImageEditorTransformBoxOverlay::pointerReleased(const ImageEditorCanvasPointerEvent& event,
                                                     const ImageEditorCanvasOverlayContext& context)
{
    // Empties drag_ before anything else, so the grip is let go on every path below and a call
    // made from here finds no drag in progress.
    const std::optional<Hit> drag = std::exchange(drag_, std::nullopt);
    if (!drag)
        return;
    switch (drag->grip) {
    case Grip::rotation: {
        const std::optional<ImageEditorTransformBoxOverlayContent> box = content(context);
        // The event's modifiers aren't passed on, because they only decide the snapping of changes
        // and ending the drag has none.
        rotationHandle(box ? box->screenBox : QRectF(), context).dragEnded();
        return;
    }
    case Grip::referencePoint: {
        const ImageEditorViewState& state = context.state;
        // The pivot never started moving, for instance because a pan was held throughout, so
        // there's nothing to end and no double click to act on.
        if (!state.isMovingTransformReferencePoint)
            return;
        // After a cancel the release point is ignored, but the drag is still ended and both flags
        // are cleared, ready for the next press.
        if (!state.isTransformReferencePointDragCancelled)
            setTransformReferencePoint(context.viewModel, context.imagePoint(event.viewPoint));
        endTransformReferencePointDrag(context.viewModel);
        context.editorView.updateState([](ImageEditorViewState& s) {
            s.isMovingTransformReferencePoint = false;
            s.isTransformReferencePointDragCancelled = false;
        });
        if (drag->isDoubleClick && !isPanningOrHand(context)) {
            // A double tap resets the pivot once the gesture is over, so the
            // drag's own last step does not set it again.
            ImageEditorViewModel* viewModel = &context.viewModel;
            // A delay of 0 runs the reset from the event loop after this handler has returned.
            // With the surface as context object, the call is dropped if the surface is destroyed
            // first.
            QTimer::singleShot(0, &context.surface, [viewModel] { resetTransformReferencePoint(*viewModel); });
        }
        return;
    }
    case Grip::resize:
        // Without an active handle the resize never began. Going on would make resizeChanged begin
        // one at the moment of release.
        if (!context.state.activeResizeHandle)
            return;
        // The release point is the drag's last step.
        resizeChanged(*drag->resizeHandle, event.viewPoint, context, event.modifiers);
        releaseLayerResize(context.viewModel);
        // Cleared last, since the final resizeChanged above would take an empty handle for a new
        // resize and begin again.
        context.editorView.updateState([](ImageEditorViewState& state) { state.activeResizeHandle.reset(); });
        return;
    }
}

void ImageEditorTransformBoxOverlay::pointerCancelled(const ImageEditorCanvasOverlayContext& context)
{
    const std::optional<Hit> drag = std::exchange(drag_, std::nullopt);
    if (!drag)
        return;
    // A held grip doesn't prove that its gesture began, so each case checks the view state first
    // and undoes nothing if it didn't. Rotation and resize share one cancel call; the pivot has
    // its own.
    switch (drag->grip) {
    case Grip::rotation:
        if (context.state.isRotatingLayer) {
            cancelLayerResizeOrRotate(context.viewModel);
            context.editorView.updateState([](ImageEditorViewState& state) { state.isRotatingLayer = false; });
        }
        return;
    case Grip::referencePoint:
        if (context.state.isMovingTransformReferencePoint) {
            cancelTransformReferencePointDrag(context.viewModel);
            context.editorView.updateState([](ImageEditorViewState& s) {
                s.isMovingTransformReferencePoint = false;
                s.isTransformReferencePointDragCancelled = false;
            });
        }
        return;
    case Grip::resize:
        if (context.state.activeResizeHandle) {
            cancelLayerResizeOrRotate(context.viewModel);
            context.editorView.updateState([](ImageEditorViewState& state) { state.activeResizeHandle.reset(); });
        }
        return;
    }
}

std::optional<QCursor> ImageEditorTransformBoxOverlay::cursorAt(QPointF viewPoint,
                                                                const ImageEditorCanvasOverlayContext& context) const
{
    // During a rotation the pointer may be far from the knob, so the cursor is settled before any
    // hit test.
    if (context.state.isRotatingLayer)
        return transformRotateCursor();
    // Tests against the box of the current pass, so the cursor agrees with what is painted and
    // moving the pointer needn't work out the box each time.
    const std::optional<ImageEditorTransformBoxOverlayContent>& box = shownContent(context);
    if (!box)
        return std::nullopt;
    const std::optional<Hit> hit = hitTest(viewPoint, *box, context);
    if (!hit)
        return std::nullopt;
    switch (hit->grip) {
    case Grip::rotation:
        return transformRotateCursor();
    case Grip::referencePoint:
        return QCursor(Qt::CrossCursor);
    case Grip::resize:
        return resizeCursor(*hit->resizeHandle);
    }
    return std::nullopt;
}

QString ImageEditorTransformBoxOverlay::helpTextAt(QPointF viewPoint,
                                                   const ImageEditorCanvasOverlayContext& context) const
{
    const std::optional<ImageEditorTransformBoxOverlayContent>& box = shownContent(context);
    if (!box)
        return {};
    // The same hit test as for the cursor, so text and cursor always speak of the same grip. Away
    // from the grips the result is an empty string.
    const std::optional<Hit> hit = hitTest(viewPoint, *box, context);
    if (!hit)
        return {};
    switch (hit->grip) {
    case Grip::rotation:
        return L10n::string(QStringLiteral("imageEditor.action.layerRotateHandle"));
    case Grip::referencePoint:
        return L10n::string(QStringLiteral("imageEditor.action.layerTransformReferencePoint"));
    case Grip::resize:
        return L10n::string(QStringLiteral("imageEditor.action.layerResizeHandle"));
    }
    return {};
}

} // namespace nilt
