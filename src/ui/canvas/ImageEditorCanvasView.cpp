#include "ui/canvas/ImageEditorCanvasView.h"

#include "ui/canvas/ImageEditorCanvasAccessibleHandles.h"

#include "canvas/ImageEditorCanvasDisplayGeometry.h"
#include "canvas/ImageEditorCanvasMapping.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "input/ImageEditorCanvasDragValue.h"
#include "input/ImageEditorCanvasGestureResets.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "paint/engine/ImageEditorStylusInput.h"
#include "panels/ImageEditorZoomOperations.h"
#include "platform/L10n.h"
#include "platform/MonotonicClock.h"
#include "pointer/ImageEditorObjectDragEventPolicy.h"
#include "pointer/ImageEditorPointerEventPolicies.h"
#include "pointer/ImageEditorPrimaryToolPointerCapture.h"
#include "ui/canvas/ImageEditorZoomBar.h"
#include "ui/canvas/overlays/ImageEditorBrushStrokePreviewOverlay.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/input/canvas/ImageEditorCanvasHostCallbacks.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTabletEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace nilt {
namespace {

// The overlays' clock is the airbrush's: a dwell measured against the
// stroke's own times needs the same clock, and dash phases only need one
// that moves on.
double frameTimeNow()
{
    return MonotonicClock::seconds();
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

// Alt or Ctrl, the Option and Command of the key table. Meta stands for
// Control there, which leaves the wheel to scroll.
bool hasZoomModifier(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testAnyFlags(Qt::AltModifier | Qt::ControlModifier);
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
    // The on-canvas handles' context menus.
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        const auto items = owner_.layerStack_.contextMenuAt(event->pos(), owner_.overlayContext());
        if (!items) {
            if (event->reason() == QContextMenuEvent::Mouse
                && owner_.openLayerChooser(event->pos(), event->globalPos())) {
                event->accept();
                return;
            }
            QWidget::contextMenuEvent(event);
            return;
        }
        event->accept();
        if (items->empty())
            return;
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("image-editor-canvas-handle-menu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const ImageEditorCanvasContextMenuItem& item : *items) {
            QAction* action = item.symbol.isEmpty() ? menu->addAction(item.title)
                                                    : menu->addAction(niltSymbolIcon(item.symbol), item.title);
            action->setEnabled(item.isEnabled);
            connect(action, &QAction::triggered, this, item.action);
        }
        menu->popup(event->globalPos());
    }
    bool event(QEvent* event) override
    {
        // Every widget of a window that stops being the active one hears
        // this, where the activation change reaches only the window itself.
        if (event->type() == QEvent::WindowDeactivate)
            owner_.interrupted();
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
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        const QMimeData* data = event->mimeData();
        if (data->hasUrls() || data->hasText() || data->hasHtml() || data->hasFormat(QStringLiteral("text/rtf")))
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
    host_ = std::make_unique<ImageEditorCanvasHostCallbacks>(
        editorView_, ImageEditorCanvasHostCallbacks::CanvasCursor{
                         .refresh = [this] { refreshCanvasCursor(); },
                         .set = [this](const QCursor& cursor) { setCanvasCursor(cursor); },
                     });
    lastShowsSamplingRing = viewModel.colors.eyedropperShowsSamplingRing.get();
    // The view model reports its changes once per event-loop turn.
    connect(&viewModel, &ObservableObject::groupsChanged, this, [this] { modelDidChange(); });
    connect(&viewModel, &ObservableObject::objectWillChange, this, [this] { ++modelWritesThisTurn_; });
    pointerReadoutSubscription_ =
        viewModel.workspace.pointerCanvasPoint.subscribe([this](const auto&) { ++pointerReadoutWritesThisTurn_; });
    pointerReadoutWritesThisTurn_ = 0;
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
    if (!accessibleHandles_)
        accessibleHandles_ = std::make_unique<ImageEditorCanvasAccessibleHandles>(*surface_);
    accessibleHandles_->sync(layerStack_.accessibleHandles(context));
    paintedPointerFollowerRect_ = pointerFollowerRect();
    // Animated overlays ask for their next frame; still ones wait for a change.
    if (const std::optional<double> interval = layerStack_.animationInterval(context))
        animationTimer_->start(std::max(1, int(std::lround(*interval * 1000))));
    else
        animationTimer_->stop();
}

// --- state changes --------------------------------------------------------------

void ImageEditorCanvasView::modelDidChange()
{
    const bool onlyPointerReadout = modelWritesThisTurn_ > 0 && modelWritesThisTurn_ == pointerReadoutWritesThisTurn_;
    modelWritesThisTurn_ = 0;
    pointerReadoutWritesThisTurn_ = 0;
    if (onlyPointerReadout)
        return;
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorTool tool = viewModel.tool.selectedTool.get();
    const NiltLeftSidebarTab tab = viewModel.workspace.selectedLeftSidebarTab.get();
    const bool showsRing = viewModel.colors.eyedropperShowsSamplingRing.get();
    const bool toolChanged = tool != lastSelectedTool_;
    const bool tabChanged = int(tab) != lastSidebarTab_;
    const bool ringTurnedOff = lastShowsSamplingRing && !showsRing;
    lastSelectedTool_ = tool;
    lastSidebarTab_ = int(tab);
    lastShowsSamplingRing = showsRing;
    const QSizeF size = viewSize();
    if (toolChanged)
        editorView_.handleCanvasToolChange(tool, size);
    if (tabChanged)
        editorView_.handleLeftSidebarTabChange(tab, size);
    if (toolChanged || tabChanged) {
        // A handle drag or a pixel move of the old tool cannot go on under
        // the new one.
        editorView_.cancelGradientOverlayMidpointDrag();
        editorView_.cancelGradientOverlayStopDrag();
        editorView_.cancelGradientOverlayAxisDrag();
        editorView_.cancelGradientOverlayCenterDrag();
        editorView_.commitPendingPixelSelectionMove();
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
    if (editorView_.isHoverOnlyStateChange()) {
        repaintPointerFollowers();
        return;
    }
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
    editorView_.resetCanvasGestureState();
    editorView_.updateState([](ImageEditorViewState& state) {
        state.activeGuideDrag.reset();
        state.isCanvasPanGestureActive = false;
        state.hoverViewPoint.reset();
    });
}

// --- cursor ------------------------------------------------------------------------------

void ImageEditorCanvasView::setCanvasCursor(const QCursor& cursor)
{
    surface_->setCursor(cursor);
}

void ImageEditorCanvasView::refreshCursor(std::optional<QPointF> viewPoint)
{
    using Route = ImageEditorCanvasPressRoute;
    const ImageEditorViewState& state = editorView_.state();
    if (pressRoute_ == Route::middleMousePan || state.isCanvasPanGestureActive) {
        surface_->setCursor(Qt::ClosedHandCursor);
        return;
    }
    // The handle being dragged keeps its own cursor.
    if (pressRoute_ == Route::handle || pressRoute_ == Route::layerResize)
        return;
    if (viewPoint && pressRoute_ == Route::none) {
        if (const std::optional<QCursor> cursor = layerStack_.cursorAt(*viewPoint, overlayContext())) {
            installedCursorChoice_.reset();
            surface_->setCursor(*cursor);
            return;
        }
    }
    if (viewPoint)
        updateCanvasCursor(*viewPoint, state.canvasModifierFlags);
    else
        refreshCanvasCursor();
}

// --- press routing -----------------------------------------------------------------------

bool ImageEditorCanvasView::canBeginMiddleMousePan() const
{
    return pressRoute_ == ImageEditorCanvasPressRoute::none && host_->canBeginMiddleMousePan();
}

ImageEditorStylusEventSample ImageEditorCanvasView::takeStylusSample()
{
    return std::exchange(pendingStylusSample_, std::nullopt).value_or(ImageEditorStylusEventSample{});
}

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

void ImageEditorCanvasView::cancelPointerSequence()
{
    using Route = ImageEditorCanvasPressRoute;
    // The drag leaves the application's slot; the cancellation below is the
    // one its transaction stands for, so it is not called a second time.
    if (auto& running = ImageEditorActiveCanvasPointerTransaction::current(); running && running == transaction_)
        running.reset();
    transaction_.reset();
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
    case Route::primaryToolCapture:
        capture.reset();
        endStrokePreview();
        host_->onPrimaryToolDragCancelled();
        break;
    case Route::rangeToolCapture:
        capture.reset();
        host_->onRangeToolDragCancelled();
        break;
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
    const bool wasToolDrag = route == Route::primaryToolCapture || route == Route::rangeToolCapture
        || route == Route::objectMoveCapture || route == Route::canvasDrag;
    if (wasToolDrag && hooks_.toolDragCancelled)
        hooks_.toolDragCancelled(toolDrag_);
}

void ImageEditorCanvasView::pointerPressed(QMouseEvent* event)
{
    using Route = ImageEditorCanvasPressRoute;
    const QPointF point = event->position();
    const QSizeF size = viewSize();
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    ImageEditorCanvasPointerCaptureState& capture = *viewModel.canvasPointerCaptureState;
    const ImageEditorStylusEventSample stylus = takeStylusSample();

    if (event->button() == Qt::MiddleButton) {
        if (pressRoute_ == Route::middleMousePan)
            cancelPointerSequence();
        ImageEditorCanvasPressFacts facts;
        facts.button = Qt::MiddleButton;
        facts.canBeginMiddleMousePan = canBeginMiddleMousePan();
        if (ImageEditorCanvasPressRouting::route(facts) != Route::middleMousePan) {
            event->ignore();
            return;
        }
        pressRoute_ = Route::middleMousePan;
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
    if (pressRoute_ != Route::none)
        cancelPointerSequence();
    // A tool drag that another window's canvas still runs (its release went
    // elsewhere) is cancelled by this press.
    ImageEditorActiveCanvasPointerTransaction::cancelCurrent();
    if (!editorView_.state().canvasTextEditingOrigin)
        surface_->setFocus(Qt::MouseFocusReason);

    pressEvent_ = ImageEditorCanvasPointerEvent{point, point, event->modifiers(),
                                                event->type() == QEvent::MouseButtonDblClick ? 2 : 1};
    const ImageEditorCanvasOverlayContext context = overlayContext();
    ImageEditorCanvasPressFacts facts;
    facts.button = Qt::LeftButton;
    // Handles first: they have priority over every tool gesture.
    pressedOverlay_ = layerStack_.takePress(pressEvent_, context);
    facts.handleTookPress = pressedOverlay_ != nullptr;
    facts.handleBeganLayerResize = facts.handleTookPress
        && (editorView_.state().activeResizeHandle.has_value() || capture.isLayerResizing);
    const ImageEditorViewState& state = editorView_.state();
    facts.captureKind = ImageEditorPrimaryToolPointerCapture::kind(viewModel.workspace.selectedLeftSidebarTab.get(),
                                                                   context.effectiveTool,
                                                                   state.canvasTextEditingOrigin.has_value());
    // Option turns the brush and the pencil into an eyedropper for the press:
    // the drag gesture samples, nothing is painted.
    const bool samplesColor = event->modifiers().testFlag(Qt::AltModifier)
        && (context.effectiveTool == ImageEditorTool::brush || context.effectiveTool == ImageEditorTool::pencil);
    if (samplesColor)
        facts.captureKind = ImageEditorPrimaryToolPointerCaptureKind::none;
    facts.canBeginPrimaryOrRangeToolCapture = host_->canBeginPrimaryOrRangeToolCapture();
    facts.isOverCanvas = editorView_.imagePointInsideCanvas(point, size).has_value();
    const bool reachesHost = !facts.handleTookPress
        && (facts.captureKind == ImageEditorPrimaryToolPointerCaptureKind::none
            || facts.canBeginPrimaryOrRangeToolCapture);
    if (reachesHost) {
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
        if (host_->onPrimaryToolDragBegan(point, size)) {
            beginStrokePreview(point);
            capture.activeKind = ImageEditorPrimaryToolPointerCaptureKind::primaryTool;
            capture.lastPrimaryToolPoint = point;
            capture.primaryToolSamples = {{point, stylus.pressure, stylus.tilt}};
            beginToolTransaction(capture.activeKind, point, stylus, event->scenePosition());
        } else {
            route = Route::canvasDrag;
        }
    } else if (route == Route::rangeToolCapture) {
        if (host_->onRangeToolDragBegan(point, event->modifiers(), size)) {
            capture.activeKind = ImageEditorPrimaryToolPointerCaptureKind::rangeTool;
            capture.lastRangeToolPoint = point;
            beginToolTransaction(capture.activeKind, point, {}, event->scenePosition());
        } else {
            route = Route::canvasDrag;
        }
    } else if (route == Route::objectMoveCapture) {
        objectMovePhase_ = ObjectMovePhase::candidate;
        objectMoveStart_ = point;
        objectMoveFlags_ = event->modifiers();
        objectMoveClickCount_ = pressEvent_.clickCount;
        capture.isObjectMoveCandidateActive = true;
    }
    pressRoute_ = route;
    runsCanvasDrag_ = ImageEditorCanvasPressRouting::runsCanvasDragGesture(route);
    toolDrag_ = ImageEditorCanvasToolDrag{
        .captureKind = runsCanvasDrag_ ? ImageEditorPrimaryToolPointerCaptureKind::none : facts.captureKind,
        .tool = context.effectiveTool,
        .startViewPoint = point,
        .viewPoint = point,
        .modifiers = event->modifiers(),
        .clickCount = pressEvent_.clickCount,
    };
    canvasDragViewSize_ = size;
    const bool isToolDrag = route != Route::handle && route != Route::layerResize;
    if (isToolDrag && hooks_.toolDragBegan)
        hooks_.toolDragBegan(toolDrag_);
    // A drag of minimum distance 0 reports the press as its first sample.
    reportCanvasDrag(false);
    event->accept();
}

void ImageEditorCanvasView::pointerMoved(QMouseEvent* event)
{
    using Route = ImageEditorCanvasPressRoute;
    const QPointF point = event->position();
    const QSizeF size = viewSize();
    const ImageEditorStylusEventSample stylus = takeStylusSample();
    ImageEditorCanvasPointerCaptureState& capture = *editorView_.viewModel().canvasPointerCaptureState;
    editorView_.setCanvasModifierFlags(event->modifiers());
    toolDrag_.viewPoint = point;
    toolDrag_.modifiers = event->modifiers();
    switch (pressRoute_) {
    case Route::middleMousePan:
        if (lastPanPoint_) {
            const QPointF delta = point - *lastPanPoint_;
            if (delta.x() != 0 || delta.y() != 0)
                host_->onMiddleMousePanChanged(QSizeF(delta.x(), delta.y()));
        }
        lastPanPoint_ = point;
        event->accept();
        return;
    case Route::handle:
    case Route::layerResize:
        if (pressedOverlay_)
            pressedOverlay_->pointerDragged(pressMovedTo(pressEvent_, point, event->modifiers()), overlayContext());
        break;
    case Route::primaryToolCapture: {
        const QPointF dragPoint = advanceToolTransaction(event, point);
        capture.lastPrimaryToolPoint = dragPoint;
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
        const QPointF moved = point - objectMoveStart_;
        if (objectMovePhase_ == ObjectMovePhase::candidate
            && ImageEditorObjectDragEventPolicy::hasReachedActivationDistance(objectMoveStart_, point)) {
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
    host_->onMouseMoved(point, stylus, size);
    event->accept();
}

void ImageEditorCanvasView::pointerReleased(QMouseEvent* event)
{
    using Route = ImageEditorCanvasPressRoute;
    const QPointF point = event->position();
    const QSizeF size = viewSize();
    ImageEditorCanvasPointerCaptureState& capture = *editorView_.viewModel().canvasPointerCaptureState;
    if (event->button() == Qt::MiddleButton) {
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
    const Route route = std::exchange(pressRoute_, Route::none);
    toolDrag_.viewPoint = point;
    toolDrag_.modifiers = event->modifiers();
    // A click that stayed put is a tap as well, beside the gesture that had it.
    const QPointF moved = point - pressEvent_.startViewPoint;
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
        if (auto& running = ImageEditorActiveCanvasPointerTransaction::current(); running == transaction)
            running.reset();
        // The drag ends where the pointer was last seen in its own window,
        // never at a point of another.
        const QPointF endPoint = transaction ? transaction->advance(surface_->window(), event->scenePosition())
                                                   .value_or(transaction->lastPoint())
                                             : point;
        if (route == Route::primaryToolCapture) {
            std::vector<ImageEditorPrimaryPointerSample> samples =
                transaction ? transaction->samples() : capture.primaryToolSamples;
            samples.push_back({endPoint, stylus.pressure, stylus.tilt});
            host_->onPrimaryToolDragEnded(endPoint, samples, stylus, size);
            endStrokePreview();
        } else {
            host_->onRangeToolDragEnded(endPoint, event->modifiers(), size);
        }
        if (transaction)
            transaction->finish();
        else
            capture.reset();
        break;
    }
    case Route::objectMoveCapture: {
        const ObjectMovePhase phase = std::exchange(objectMovePhase_, ObjectMovePhase::idle);
        capture.isObjectMoveCandidateActive = false;
        const bool isMoving = phase == ObjectMovePhase::moving;
        if (isMoving) {
            // The release is the move's last step.
            const QPointF moved = point - objectMoveStart_;
            host_->onObjectMoveChanged(QSizeF(moved.x(), moved.y()), size, event->modifiers());
        }
        const auto decision = ImageEditorObjectDragEventPolicy::releaseDecision(
            true, true, isMoving, phase == ObjectMovePhase::rejected);
        if (decision.shouldFinishMove)
            host_->onObjectMoveEnded();
        else if (decision.shouldCommitClick && !tapTaken)
            host_->onObjectMoveClicked(objectMoveStart_, objectMoveFlags_, objectMoveClickCount_, size);
        break;
    }
    case Route::middleMousePan:
    case Route::canvasDrag:
    case Route::none:
        break;
    }
    if (isToolDrag && hooks_.toolDragEnded)
        hooks_.toolDragEnded(toolDrag_);
    if (tapTaken && runsCanvasDrag_) {
        capture.isCanvasDragActive = false;
        editorView_.updateState([](ImageEditorViewState& s) { ImageEditorCanvasGestureResets::applyCommonReset(s); });
    } else {
        reportCanvasDrag(true);
    }
    runsCanvasDrag_ = false;
    refreshCursor(point);
    event->accept();
}

bool ImageEditorCanvasView::openLayerChooser(QPointF viewPoint, QPoint globalPoint)
{
    using Route = ImageEditorCanvasPressRoute;
    // Not while a pan, an object move or a captured tool drag runs.
    const bool isBusy = pressRoute_ == Route::middleMousePan
        || (pressRoute_ == Route::objectMoveCapture && objectMovePhase_ == ObjectMovePhase::moving)
        || ImageEditorActiveCanvasPointerTransaction::current() != nullptr;
    if (isBusy || !QRectF(surface_->rect()).contains(viewPoint))
        return false;
    // The window's host answers unless a caller put its own hooks in.
    const std::vector<ImageEditorCanvasLayerChoice> choices = hooks_.layerChooserRequested
        ? hooks_.layerChooserRequested(viewPoint)
        : host_->onLayerChooserRequested(viewPoint, viewSize());
    if (choices.empty())
        return false;
    auto* menu = new QMenu(surface_);
    menu->setObjectName(QStringLiteral("image-editor-canvas-layer-chooser"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const ImageEditorCanvasLayerChoice& choice : choices) {
        QAction* action = menu->addAction(choice.title);
        action->setCheckable(true);
        action->setChecked(choice.isSelected);
        action->setData(choice.id.toString(QUuid::WithoutBraces));
        connect(action, &QAction::triggered, this, [this, action] {
            // The entry names its layer by text, read back strictly.
            const QUuid id = QUuid::fromString(action->data().toString());
            if (id.isNull())
                return;
            if (hooks_.layerChooserSelected)
                hooks_.layerChooserSelected(id);
            else
                host_->onLayerChooserSelected(id);
        });
    }
    menu->popup(globalPoint);
    return true;
}

void ImageEditorCanvasView::beginToolTransaction(ImageEditorPrimaryToolPointerCaptureKind kind, QPointF point,
                                                 const ImageEditorStylusEventSample& stylus, QPointF windowPoint)
{
    ImageEditorActiveCanvasPointerTransaction::Callbacks callbacks;
    callbacks.onCancelled = [canvas = QPointer<ImageEditorCanvasView>(this)] {
        if (canvas)
            canvas->cancelPointerSequence();
    };
    transaction_ = std::make_shared<ImageEditorActiveCanvasPointerTransaction>(
        kind, surface_->window(), editorView_.viewModel().canvasPointerCaptureState, point, stylus, windowPoint,
        std::move(callbacks));
    ImageEditorActiveCanvasPointerTransaction::current() = transaction_;
}

// --- the brush stroke's preview ----------------------------------------------------

void ImageEditorCanvasView::beginStrokePreview(QPointF viewPoint)
{
    auto* preview = layerStack_.find<ImageEditorBrushStrokePreviewOverlay>();
    if (!preview)
        return;
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorDocument& document = viewModel.document.get();
    // Shown only where the stroke lands in the layer's pixels in the
    // foreground colour: a quick mask or a mask takes it in grey tones, and
    // a stroke with no layer to paint commits nothing.
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    const bool paintsPixels = layer && !layer->isGroup() && !layer->isLocked && !layer->locksPixels
        && !viewModel.selectionSettings.isQuickMaskMode.get() && !viewModel.readouts.isEditingLayerMask.get()
        && !viewModel.readouts.editingSmartFilterMaskID.get();
    const ImageEditorTool tool = viewModel.canvasPointerCaptureState->activeTool.value_or(effectiveTool());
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
    const QRect dirty = preview->append(ImageEditorCanvasGeometry::imagePoint(viewPoint, canvasRect, canvasSize),
                                        viewModel, canvasRect, canvasSize);
    if (!dirty.isEmpty())
        surface_->update(dirty);
}

void ImageEditorCanvasView::endStrokePreview()
{
    auto* preview = layerStack_.find<ImageEditorBrushStrokePreviewOverlay>();
    if (preview && preview->end())
        surface_->update();
}

QPointF ImageEditorCanvasView::advanceToolTransaction(QMouseEvent* event, QPointF point)
{
    if (!transaction_)
        return point;
    // The drag follows the pointer by window deltas, so it goes on when the
    // pointer leaves the canvas; a move of another window changes nothing.
    return transaction_->advance(surface_->window(), event->scenePosition()).value_or(transaction_->lastPoint());
}

void ImageEditorCanvasView::pointerLeft()
{
    host_->onHover(false, std::nullopt, viewSize());
    // A drag under way keeps the cursor its gesture chose.
    if (pressRoute_ != ImageEditorCanvasPressRoute::none)
        refreshCursor(std::nullopt);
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
    // A sideways scroll zooms nothing and goes on to whoever scrolls.
    if (delta == 0) {
        event->ignore();
        return;
    }
    event->accept();
    host_->onZoom(std::exp(0.01 * delta), event->position(), viewSize());
}

bool ImageEditorCanvasView::nativeGesture(QNativeGestureEvent* event)
{
    switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
        pinchScale_ = 1;
        pinchAnchor_ = event->position();
        return true;
    case Qt::ZoomNativeGesture:
        // The pinch zooms about where it began, under the fingers.
        if (!pinchAnchor_)
            pinchAnchor_ = event->position();
        pinchScale_ *= 1 + event->value();
        host_->onMagnifyChanged(pinchAnchor_, pinchScale_, viewSize());
        return true;
    case Qt::EndNativeGesture:
        pinchScale_ = 1;
        pinchAnchor_.reset();
        host_->onMagnifyEnded();
        return true;
    default:
        return false;
    }
}

bool ImageEditorCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::TabletEnterProximity || event->type() == QEvent::TabletLeaveProximity) {
        const auto* tablet = static_cast<QTabletEvent*>(event);
        const ImageEditorStylusProximity current = editorView_.state().stylusProximity;
        const ImageEditorStylusProximity next = ImageEditorStylusInput::nextProximity(
            current, ImageEditorStylusInput::proximity(tablet->pointerType()),
            event->type() == QEvent::TabletEnterProximity);
        if (next != current)
            setStylusProximity(next);
    }
    return QWidget::eventFilter(watched, event);
}

void ImageEditorCanvasView::setStylusProximity(ImageEditorStylusProximity proximity)
{
    host_->onStylusProximityChanged(proximity);
    surface_->setAccessibleDescription(accessibilityValue());
}

void ImageEditorCanvasView::tabletMoved(QTabletEvent* event)
{
    // Qt delivers the matching mouse event next; it carries these readings.
    pendingStylusSample_ = ImageEditorStylusEventSample::fromEvent(event);
}

void ImageEditorCanvasView::interrupted()
{
    // The drag in progress ends as cancelled (a pending crop or text edit
    // stays), then the host hears why.
    cancelPointerSequence();
    const bool applicationLeft = QGuiApplication::applicationState() != Qt::ApplicationActive;
    host_->onCanvasLifecycleInterrupted(applicationLeft ? ImageEditorCanvasLifecycleInterruption::applicationDeactivated
                                                        : ImageEditorCanvasLifecycleInterruption::windowDeactivated);
}

void ImageEditorCanvasView::dropped(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const QPointF point = event->position();
    const QSizeF size = viewSize();
    // Strings, then URLs, then rich text: the first handler that takes the
    // drop ends it. A file manager's drop also carries the paths as text,
    // which no string route takes.
    bool accepted = false;
    if (data->hasText()) {
        if (hooks_.textDropped)
            hooks_.textDropped(data->text(), point);
        accepted = host_->onDropStrings({data->text()}, point, size);
    }
    if (!accepted && data->hasUrls()) {
        if (hooks_.urlsDropped)
            hooks_.urlsDropped(data->urls(), point);
        accepted = host_->onDropURLs(data->urls(), point, size);
    }
    if (!accepted && (data->hasFormat(QStringLiteral("text/html")) || data->hasFormat(QStringLiteral("text/rtf")))) {
        const auto bytes = [data](const QString& type) -> std::optional<QByteArray> {
            if (!data->hasFormat(type))
                return std::nullopt;
            return data->data(type);
        };
        accepted = host_->onDropRichText(bytes(QStringLiteral("text/html")), bytes(QStringLiteral("text/rtf")), point,
                                         size);
    }
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace nilt
