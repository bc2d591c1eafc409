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
#include "canvas/ImageEditorZoomOperations.h"
#include "platform/L10n.h"
#include "platform/MonotonicClock.h"
#include "pointer/ImageEditorObjectDragEventPolicy.h"
#include "pointer/ImageEditorPointerEventPolicies.h"
#include "pointer/ImageEditorPrimaryToolPointerCapture.h"
#include "ui/canvas/ImageEditorZoomBar.h"
#include "ui/canvas/overlays/ImageEditorBrushStrokePreviewOverlay.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/canvas/ImageEditorCanvasHostCallbacks.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/ImageEditorWindowMemoryShortage.h"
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
double frameTimeNow() { return MonotonicClock::seconds(); }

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
    // A gesture's press, move or landing (or a paint) short of memory ends
    // in its message here, before Qt's event code it would unwind through
    // without its cleanups; a press, a move or a paint is run again as the
    // history's oldest steps go. A release is not: it takes its press's
    // drag as it begins, and run again it would land nothing and say
    // nothing. Its stroke's landing lets the history go itself.
    bool event(QEvent* event) override
    {
        bool handled = false;
        const auto run = [&] { handled = handle(event); };
        if (event->type() == QEvent::MouseButtonRelease ? ImageEditorWindowMemoryShortage::caughtOnce(this, run)
                                                        : ImageEditorWindowMemoryShortage::caught(this, run))
            return true;
        return handled;
    }
    bool handle(QEvent* event)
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
    : QWidget(parent),
      editorView_(editorView)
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

QWidget* ImageEditorCanvasView::surface() const { return surface_; }

QSizeF ImageEditorCanvasView::viewSize() const { return QSizeF(surface_->size()); }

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

namespace {

// Numbers the overlay contexts the canvases make, on the window's thread.
std::uint64_t overlayPasses = 0;

} // namespace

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
        .pass = ++overlayPasses,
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

void ImageEditorCanvasView::reportViewportSize() { updateCanvasViewportSize(editorView_.viewModel(), viewSize()); }

void ImageEditorCanvasView::surfaceResized() { reportViewportSize(); }

void ImageEditorCanvasView::surfaceShown() { reportViewportSize(); }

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

void ImageEditorCanvasView::setCanvasCursor(const QCursor& cursor) { surface_->setCursor(cursor); }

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
        const ImageEditorStylusProximity next =
            ImageEditorStylusInput::nextProximity(current, ImageEditorStylusInput::proximity(tablet->pointerType()),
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
        accepted =
            host_->onDropRichText(bytes(QStringLiteral("text/html")), bytes(QStringLiteral("text/rtf")), point, size);
    }
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace nilt
