#include "ui/canvas/ImageEditorCanvasView.h"

#include "canvas/ImageEditorCanvasDisplayGeometry.h"
#include "canvas/ImageEditorCanvasMapping.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "input/ImageEditorCanvasDragValue.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "panels/ImageEditorZoomOperations.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorPrimaryToolPointerCapture.h"
#include "ui/canvas/ImageEditorZoomBar.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QDateTime>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTabletEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace nilt {
namespace {

// Seconds from 1970-01-01 to 2001-01-01 (UTC): the overlays' clock origin.
constexpr double referenceDateOffset = 978307200.0;

double frameTimeNow()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - referenceDateOffset;
}

// The press carried on to where the pointer is now, with the keys held now.
ImageEditorCanvasPointerEvent pressMovedTo(const ImageEditorCanvasPointerEvent& press, QPointF point,
                                           Qt::KeyboardModifiers modifiers)
{
    ImageEditorCanvasPointerEvent moved = press;
    moved.viewPoint = point;
    moved.modifiers = modifiers;
    return moved;
}

// Pen pressure and tilt only matter to the painting and retouch tools.
bool usesStylusDynamics(ImageEditorTool tool)
{
    switch (tool) {
    case ImageEditorTool::brush:
    case ImageEditorTool::pencil:
    case ImageEditorTool::historyBrush:
    case ImageEditorTool::eraser:
    case ImageEditorTool::cloneStamp:
    case ImageEditorTool::dodge:
    case ImageEditorTool::burn:
    case ImageEditorTool::sponge:
    case ImageEditorTool::blur:
    case ImageEditorTool::sharpen:
    case ImageEditorTool::smudge:
    case ImageEditorTool::healingBrush:
        return true;
    default:
        return false;
    }
}

// Option or Command on the system the editor was designed on.
bool hasZoomModifier(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testAnyFlags(Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
}

} // namespace

// The drawing and input widget of the canvas. It keeps nothing: every event
// goes to the canvas view.
class ImageEditorCanvasView::Surface final : public QWidget {
public:
    Surface(ImageEditorCanvasView& owner, QWidget* parent) : QWidget(parent), owner_(owner)
    {
        setObjectName(QStringLiteral("image-editor-canvas"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setAcceptDrops(true);
        setFocusPolicy(Qt::ClickFocus);
        setAccessibleName(L10n::string(QStringLiteral("imageEditor.accessibility.canvas")));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(1, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        owner_.paintSurface(painter);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        owner_.surfaceResized();
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        owner_.surfaceShown();
    }
    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        owner_.surfaceHidden();
    }
    void mousePressEvent(QMouseEvent* event) override { owner_.pointerPressed(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { owner_.pointerPressed(event); }
    void mouseMoveEvent(QMouseEvent* event) override { owner_.pointerMoved(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { owner_.pointerReleased(event); }
    void leaveEvent(QEvent* event) override
    {
        QWidget::leaveEvent(event);
        owner_.pointerLeft();
    }
    void wheelEvent(QWheelEvent* event) override { owner_.wheelTurned(event); }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::NativeGesture && owner_.nativeGesture(static_cast<QNativeGestureEvent*>(event)))
            return true;
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QString text = owner_.layerStack_.helpTextAt(help->pos(), owner_.overlayContext());
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), text, this);
            return true;
        }
        return QWidget::event(event);
    }
    void tabletEvent(QTabletEvent* event) override
    {
        owner_.tabletMoved(event);
        // Not accepted: Qt then also delivers the matching mouse event.
        event->ignore();
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && !isActiveWindow())
            owner_.interrupted();
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasUrls() || event->mimeData()->hasText() || event->mimeData()->hasHtml())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override { owner_.dropped(event); }

private:
    ImageEditorCanvasView& owner_;
};

ImageEditorCanvasView::ImageEditorCanvasView(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent)
    , editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-canvas-column"));
    setMinimumWidth(0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    zoomBar_ = new ImageEditorZoomBar(editorView_, this);
    column->addWidget(zoomBar_);
    surface_ = new Surface(*this, this);
    column->addWidget(surface_, 1);

    animationTimer_ = new QTimer(this);
    animationTimer_->setSingleShot(true);
    connect(animationTimer_, &QTimer::timeout, surface_, qOverload<>(&QWidget::update));

    ImageEditorViewModel& viewModel = editorView_.viewModel();
    lastSelectedTool_ = viewModel.tool.selectedTool.get();
    lastSidebarTab_ = int(viewModel.workspace.selectedLeftSidebarTab.get());
    lastShowsSamplingRing = viewModel.colors.eyedropperShowsSamplingRing.get();
    // The view model reports its changes once per event-loop turn.
    connect(&viewModel, &ObservableObject::groupsChanged, this, [this] { modelDidChange(); });
    connect(&editorView_, &ImageEditorView::stateChanged, this, [this] { stateDidChange(); });
    surface_->setAccessibleDescription(accessibilityValue());
    // Stylus proximity goes to the application, not to a widget.
    qApp->installEventFilter(this);
}

ImageEditorCanvasView::~ImageEditorCanvasView()
{
    // The surface reports leaving the screen (and the pointer leaving it) to
    // this view, so it hides and goes while this view is whole, not from
    // QWidget's destructor after this one has run. A surface already off the
    // screen (the whole editor view going) has nothing left to report.
    if (surface_->isVisible())
        surface_->hide();
    delete surface_;
    surface_ = nullptr;
}

QWidget* ImageEditorCanvasView::surface() const
{
    return surface_;
}

QSizeF ImageEditorCanvasView::viewSize() const
{
    return QSizeF(surface_->size());
}

QRectF ImageEditorCanvasView::displayedCanvasRect() const
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    return ImageEditorCanvasGeometry::canvasRect(viewModel.document.get().canvasSize, viewSize(),
                                                 viewModel.tool.zoom.get(), viewModel.tool.canvasOffset.get());
}

ImageEditorTool ImageEditorCanvasView::effectiveTool() const
{
    return ImageEditorStylusToolOverride::effectiveTool(editorView_.viewModel(), editorView_.state().stylusProximity);
}

QString ImageEditorCanvasView::accessibilityValue() const
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    return ImageEditorCanvasDisplayGeometry::accessibilityValue(viewModel.document.get().canvasSize,
                                                                viewModel.tool.zoom.get(), effectiveTool());
}

ImageEditorCanvasOverlayContext ImageEditorCanvasView::overlayContext() const
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    return ImageEditorCanvasOverlayContext{
        .editorView = editorView_,
        .viewModel = viewModel,
        .state = std::as_const(editorView_).state(),
        .surface = *surface_,
        .viewSize = viewSize(),
        .canvasSize = viewModel.document.get().canvasSize,
        .canvasRect = displayedCanvasRect(),
        .effectiveTool = effectiveTool(),
        .frameTime = frameTimeNow(),
    };
}

void ImageEditorCanvasView::renderCanvas(QPainter& painter)
{
    const ImageEditorCanvasOverlayContext context = overlayContext();
    painter.setClipRect(QRectF(QPointF(0, 0), context.viewSize));
    layerStack_.paint(painter, context);
}

void ImageEditorCanvasView::paintSurface(QPainter& painter)
{
    const ImageEditorCanvasOverlayContext context = overlayContext();
    layerStack_.paint(painter, context);
    // Animated overlays ask for their next frame; still ones wait for a change.
    if (const std::optional<double> interval = layerStack_.animationInterval(context))
        animationTimer_->start(std::max(1, int(std::lround(*interval * 1000))));
    else
        animationTimer_->stop();
}

// --- state changes --------------------------------------------------------------

void ImageEditorCanvasView::modelDidChange()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorTool tool = viewModel.tool.selectedTool.get();
    const int tab = int(viewModel.workspace.selectedLeftSidebarTab.get());
    const bool showsRing = viewModel.colors.eyedropperShowsSamplingRing.get();
    const bool toolChanged = tool != lastSelectedTool_;
    const bool tabChanged = tab != lastSidebarTab_;
    const bool ringTurnedOff = lastShowsSamplingRing && !showsRing;
    lastSelectedTool_ = tool;
    lastSidebarTab_ = tab;
    lastShowsSamplingRing = showsRing;
    if (toolChanged || tabChanged) {
        // A handle drag of the old tool cannot go on under the new one.
        editorView_.cancelGradientOverlayMidpointDrag();
        editorView_.cancelGradientOverlayStopDrag();
        editorView_.cancelGradientOverlayAxisDrag();
        editorView_.cancelGradientOverlayCenterDrag();
    }
    if (toolChanged || tabChanged || ringTurnedOff) {
        editorView_.updateState([&](ImageEditorViewState& state) {
            if (toolChanged || tabChanged)
                state.objectSelectionBoxDrag.reset();
            if (tabChanged || ringTurnedOff)
                state.eyedropperSamplingRing.reset();
        });
    }
    zoomBar_->sync();
    surface_->setAccessibleDescription(accessibilityValue());
    refreshCursor(editorView_.state().hoverViewPoint);
    surface_->update();
}

void ImageEditorCanvasView::stateDidChange()
{
    zoomBar_->sync();
    surface_->update();
}

// --- size and lifecycle -------------------------------------------------------------

void ImageEditorCanvasView::reportViewportSize()
{
    updateCanvasViewportSize(editorView_.viewModel(), viewSize());
}

void ImageEditorCanvasView::surfaceResized()
{
    reportViewportSize();
}

void ImageEditorCanvasView::surfaceShown()
{
    reportViewportSize();
}

void ImageEditorCanvasView::surfaceHidden()
{
    // Nothing transient survives the canvas leaving the screen.
    cancelPointerSequence();
    animationTimer_->stop();
    editorView_.updateState([](ImageEditorViewState& state) {
        state.objectSelectionBoxDrag.reset();
        state.eyedropperSamplingRing.reset();
        state.activeGuideDrag.reset();
        state.isCanvasPanGestureActive = false;
        state.isPointerInsideCanvas = false;
        state.hoverViewPoint.reset();
    });
}

// --- pointer input -------------------------------------------------------------------

bool ImageEditorCanvasView::canBeginMiddleMousePan() const
{
    return !isCanvasGestureActive(editorView_.viewModel(), editorView_.state())
        && !editorView_.state().isCanvasPanGestureActive;
}

void ImageEditorCanvasView::cancelPointerSequence()
{
    const DragOwner owner = std::exchange(dragOwner_, DragOwner::none);
    ImageEditorCanvasOverlay* overlay = std::exchange(pressedOverlay_, nullptr);
    if (owner == DragOwner::overlay && overlay)
        overlay->pointerCancelled(overlayContext());
    if (owner == DragOwner::tool && hooks_.toolDragCancelled)
        hooks_.toolDragCancelled(toolDrag_);
    if (owner == DragOwner::pan || isMiddleButtonPan_) {
        isMiddleButtonPan_ = false;
        lastPanPoint_.reset();
        editorView_.viewModel().canvasPointerCaptureState->isMiddleMousePanActive = false;
        editorView_.updateState([](ImageEditorViewState& state) { state.isCanvasPanGestureActive = false; });
    }
}

void ImageEditorCanvasView::reportCanvasDrag(bool ended)
{
    // Presses the pointer capture does not take belong to the canvas drag
    // gesture, which sees every sample from the press on.
    if (toolDrag_.captureKind != ImageEditorPrimaryToolPointerCaptureKind::none)
        return;
    const ImageEditorCanvasDragValue value{toolDrag_.viewPoint, toolDrag_.startViewPoint, toolDrag_.modifiers,
                                           toolDrag_.clickCount};
    if (ended)
        editorView_.handleCanvasDragEnded(value, canvasDragViewSize_);
    else
        editorView_.handleCanvasDragChanged(value, canvasDragViewSize_);
}

void ImageEditorCanvasView::pointerPressed(QMouseEvent* event)
{
    const QPointF point = event->position();
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    if (event->button() == Qt::MiddleButton) {
        if (isMiddleButtonPan_)
            cancelPointerSequence();
        if (dragOwner_ != DragOwner::none || !canBeginMiddleMousePan()) {
            event->ignore();
            return;
        }
        isMiddleButtonPan_ = true;
        lastPanPoint_ = point;
        viewModel.canvasPointerCaptureState->isMiddleMousePanActive = true;
        editorView_.updateState([](ImageEditorViewState& state) { state.isCanvasPanGestureActive = true; });
        surface_->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (dragOwner_ != DragOwner::none)
        cancelPointerSequence();
    // A new pointer sequence: nothing of the last one's box selection stays.
    viewModel.canvasPointerCaptureState->isSwiftUICanvasGestureActive = false;
    editorView_.updateState([](ImageEditorViewState& state) { state.objectSelectionBoxDrag.reset(); });
    if (!editorView_.state().canvasTextEditingOrigin)
        surface_->setFocus(Qt::MouseFocusReason);

    pressEvent_ = ImageEditorCanvasPointerEvent{point, point, event->modifiers(),
                                                event->type() == QEvent::MouseButtonDblClick ? 2 : 1};
    const ImageEditorCanvasOverlayContext context = overlayContext();
    if (ImageEditorCanvasOverlay* overlay = layerStack_.takePress(pressEvent_, context)) {
        pressedOverlay_ = overlay;
        dragOwner_ = DragOwner::overlay;
        event->accept();
        return;
    }
    const ImageEditorViewState& state = editorView_.state();
    if (state.isSpacebarPanning || context.effectiveTool == ImageEditorTool::hand) {
        dragOwner_ = DragOwner::pan;
        lastPanPoint_ = point;
        editorView_.updateState([](ImageEditorViewState& s) { s.isCanvasPanGestureActive = true; });
        surface_->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    toolDrag_ = ImageEditorCanvasToolDrag{
        .captureKind = ImageEditorPrimaryToolPointerCapture::kind(viewModel.workspace.selectedLeftSidebarTab.get(),
                                                                  context.effectiveTool,
                                                                  state.canvasTextEditingOrigin.has_value()),
        .tool = context.effectiveTool,
        .startViewPoint = point,
        .viewPoint = point,
        .modifiers = event->modifiers(),
        .clickCount = pressEvent_.clickCount,
    };
    dragOwner_ = DragOwner::tool;
    canvasDragViewSize_ = viewSize();
    if (hooks_.toolDragBegan)
        hooks_.toolDragBegan(toolDrag_);
    reportCanvasDrag(false);
    event->accept();
}

void ImageEditorCanvasView::pointerMoved(QMouseEvent* event)
{
    const QPointF point = event->position();
    if (isMiddleButtonPan_ || dragOwner_ == DragOwner::pan) {
        if (lastPanPoint_) {
            const QPointF delta = point - *lastPanPoint_;
            if (delta.x() != 0 || delta.y() != 0)
                panCanvas(editorView_.viewModel(), delta.x(), delta.y());
        }
        lastPanPoint_ = point;
        event->accept();
        return;
    }
    switch (dragOwner_) {
    case DragOwner::overlay:
        if (pressedOverlay_)
            pressedOverlay_->pointerDragged(pressMovedTo(pressEvent_, point, event->modifiers()), overlayContext());
        break;
    case DragOwner::tool:
        toolDrag_.viewPoint = point;
        toolDrag_.modifiers = event->modifiers();
        if (hooks_.toolDragChanged)
            hooks_.toolDragChanged(toolDrag_);
        reportCanvasDrag(false);
        break;
    case DragOwner::none:
    case DragOwner::pan:
        break;
    }
    updateHover(point, event->modifiers());
    event->accept();
}

void ImageEditorCanvasView::pointerReleased(QMouseEvent* event)
{
    const QPointF point = event->position();
    if (event->button() == Qt::MiddleButton) {
        if (isMiddleButtonPan_)
            cancelPointerSequence();
        refreshCursor(point);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const DragOwner owner = std::exchange(dragOwner_, DragOwner::none);
    // A click that stayed put is a tap as well, beside the gesture that had it.
    const QPointF moved = point - pressEvent_.startViewPoint;
    if (owner == DragOwner::tool && std::hypot(moved.x(), moved.y()) <= 3)
        layerStack_.tap(pressMovedTo(pressEvent_, point, event->modifiers()), overlayContext());
    switch (owner) {
    case DragOwner::overlay:
        if (ImageEditorCanvasOverlay* overlay = std::exchange(pressedOverlay_, nullptr))
            overlay->pointerReleased(pressMovedTo(pressEvent_, point, event->modifiers()), overlayContext());
        break;
    case DragOwner::pan:
        lastPanPoint_.reset();
        editorView_.updateState([](ImageEditorViewState& state) { state.isCanvasPanGestureActive = false; });
        break;
    case DragOwner::tool:
        toolDrag_.viewPoint = point;
        toolDrag_.modifiers = event->modifiers();
        if (hooks_.toolDragEnded)
            hooks_.toolDragEnded(toolDrag_);
        reportCanvasDrag(true);
        break;
    case DragOwner::none:
        break;
    }
    refreshCursor(point);
    event->accept();
}

void ImageEditorCanvasView::pointerLeft()
{
    editorView_.updateState([](ImageEditorViewState& state) {
        state.isPointerInsideCanvas = false;
        state.hoverViewPoint.reset();
        state.activeBrushPressure.reset();
        state.activeBrushTilt.reset();
    });
    updatePointerLocation(editorView_.viewModel(), std::nullopt);
    if (dragOwner_ == DragOwner::none && !isMiddleButtonPan_)
        surface_->setCursor(Qt::ArrowCursor);
}

void ImageEditorCanvasView::updateHover(QPointF viewPoint, Qt::KeyboardModifiers modifiers)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const bool keepsStylus = usesStylusDynamics(viewModel.tool.selectedTool.get());
    editorView_.updateState([&](ImageEditorViewState& state) {
        state.isPointerInsideCanvas = true;
        state.hoverViewPoint = viewPoint;
        state.canvasModifierFlags = modifiers;
        if (!keepsStylus) {
            state.activeBrushPressure.reset();
            state.activeBrushTilt.reset();
        }
    });
    updatePointerLocation(viewModel, imagePointInsideCanvas(viewModel, viewPoint, viewSize()));
    refreshCursor(viewPoint);
}

void ImageEditorCanvasView::refreshCursor(std::optional<QPointF> viewPoint)
{
    if (isMiddleButtonPan_ || dragOwner_ == DragOwner::pan) {
        surface_->setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (dragOwner_ != DragOwner::none)
        return;
    if (viewPoint) {
        if (const std::optional<QCursor> cursor = layerStack_.cursorAt(*viewPoint, overlayContext())) {
            surface_->setCursor(*cursor);
            return;
        }
    }
    const bool pans = editorView_.state().isSpacebarPanning || effectiveTool() == ImageEditorTool::hand;
    surface_->setCursor(pans ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void ImageEditorCanvasView::wheelTurned(QWheelEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (!hasZoomModifier(modifiers)) {
        event->ignore();
        return;
    }
    // A notch of a line wheel counts as 6, a touchpad's pixel delta as it
    // comes. Qt turns Alt+wheel into a horizontal scroll; take it back.
    double delta = 0;
    if (!event->pixelDelta().isNull())
        delta = event->pixelDelta().y() != 0 ? event->pixelDelta().y()
                                              : (modifiers & Qt::AltModifier ? event->pixelDelta().x() : 0);
    else
        delta = (event->angleDelta().y() != 0 ? event->angleDelta().y()
                                               : (modifiers & Qt::AltModifier ? event->angleDelta().x() : 0))
              / 120.0 * 6;
    event->accept();
    if (delta == 0)
        return;
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    magnifyCanvas(viewModel, std::exp(0.01 * delta), event->position(), viewSize());
    endCanvasMagnify(viewModel);
}

bool ImageEditorCanvasView::nativeGesture(QNativeGestureEvent* event)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
        pinchScale_ = 1;
        return true;
    case Qt::ZoomNativeGesture: {
        pinchScale_ *= 1 + event->value();
        const QSizeF size = viewSize();
        magnifyCanvas(viewModel, pinchScale_, QPointF(size.width() / 2, size.height() / 2), size);
        return true;
    }
    case Qt::EndNativeGesture:
        pinchScale_ = 1;
        endCanvasMagnify(viewModel);
        return true;
    default:
        return false;
    }
}

bool ImageEditorCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::TabletEnterProximity) {
        const auto* tablet = static_cast<QTabletEvent*>(event);
        setStylusProximity(tablet->pointerType() == QPointingDevice::PointerType::Eraser
                               ? ImageEditorStylusProximity::eraser
                               : ImageEditorStylusProximity::pen);
    } else if (event->type() == QEvent::TabletLeaveProximity) {
        setStylusProximity(ImageEditorStylusProximity::none);
    }
    return QWidget::eventFilter(watched, event);
}

void ImageEditorCanvasView::setStylusProximity(ImageEditorStylusProximity proximity)
{
    editorView_.updateState([proximity](ImageEditorViewState& state) {
        state.stylusProximity = proximity;
        state.activeBrushPressure.reset();
        state.activeBrushTilt.reset();
    });
    surface_->setAccessibleDescription(accessibilityValue());
    refreshCursor(editorView_.state().hoverViewPoint);
}

void ImageEditorCanvasView::tabletMoved(QTabletEvent* event)
{
    const ImageEditorTool selected = editorView_.viewModel().tool.selectedTool.get();
    if (!usesStylusDynamics(selected))
        return;
    const double pressure = event->pressure();
    const ImageEditorStylusTilt tilt{event->xTilt(), event->yTilt()};
    editorView_.updateState([&](ImageEditorViewState& state) {
        state.activeBrushPressure = pressure;
        state.activeBrushTilt = tilt;
    });
}

void ImageEditorCanvasView::interrupted()
{
    editorView_.viewModel().canvasPointerCaptureState->isSwiftUICanvasGestureActive = false;
    editorView_.updateState([](ImageEditorViewState& state) {
        state.objectSelectionBoxDrag.reset();
        state.eyedropperSamplingRing.reset();
        state.marqueeDragIntent.reset();
        state.dragStart.reset();
        state.dragEnd.reset();
    });
    // The drag in progress ends as cancelled; a pending crop or text edit stays.
    cancelPointerSequence();
}

void ImageEditorCanvasView::dropped(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const QPointF point = event->position();
    if (data->hasUrls() && hooks_.urlsDropped) {
        hooks_.urlsDropped(data->urls(), point);
        event->acceptProposedAction();
    } else if (data->hasText() && hooks_.textDropped) {
        hooks_.textDropped(data->text(), point);
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

} // namespace nilt
