#pragma once

#include "document/ImageEditorTool.h"
#include "editor/Published.h"
#include "editor/paint/ImageEditorStylusEventSample.h"
#include "editor/pointer/ImageEditorCanvasLayerChoice.h"
#include "editor/pointer/ImageEditorCanvasPointerCaptureState.h"
#include "input/ImageEditorCanvasCursorChoice.h"
#include "input/ImageEditorActiveCanvasPointerTransaction.h"
#include "input/ImageEditorCanvasPressRouting.h"
#include "paint/ImageEditorStylusProximity.h"
#include "ui/canvas/ImageEditorCanvasLayerStack.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

#include <QList>
#include <QUrl>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDropEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QTabletEvent;
class QTimer;
class QWheelEvent;

namespace nilt {

class ImageEditorCanvasHostCallbacks;
class ImageEditorCanvasAccessibleHandles;
class ImageEditorView;
class ImageEditorZoomBar;

// A primary-button drag on the canvas that no handle took, in view points.
struct ImageEditorCanvasToolDrag {
    ImageEditorPrimaryToolPointerCaptureKind captureKind = ImageEditorPrimaryToolPointerCaptureKind::none;
    ImageEditorTool tool = ImageEditorTool::move;
    QPointF startViewPoint;
    QPointF viewPoint;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int clickCount = 1;
};

// Where the editing tools plug into the canvas input. A drag goes to the
// captured tool drag when the effective tool's capture kind is not none,
// else to the canvas drag gesture; the tool code sets these.
struct ImageEditorCanvasInputHooks {
    std::function<void(const ImageEditorCanvasToolDrag&)> toolDragBegan;
    std::function<void(const ImageEditorCanvasToolDrag&)> toolDragChanged;
    std::function<void(const ImageEditorCanvasToolDrag&)> toolDragEnded;
    std::function<void(const ImageEditorCanvasToolDrag&)> toolDragCancelled;
    // The layer chooser of a right press (or a Control press): the entries
    // under a view point, and the one the user picked. No entries: the
    // press goes on as if there were no chooser.
    std::function<std::vector<ImageEditorCanvasLayerChoice>(QPointF)> layerChooserRequested;
    std::function<void(const QUuid&)> layerChooserSelected;
    // Local files and plain text dropped at a view point.
    std::function<void(const QList<QUrl>&, QPointF)> urlsDropped;
    std::function<void(const QString&, QPointF)> textDropped;
};

// The canvas column of an editor window: the zoom bar row on top and, below
// it, the canvas surface that draws the layer stack and takes every pointer
// input for editing. The surface is the canvas coordinate space
// ("image-editor-canvas-space"): its size is the view size every overlay and
// mapping uses. The column clips its content to its bounds.
class ImageEditorCanvasView : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorCanvasView(ImageEditorView& editorView, QWidget* parent = nullptr);
    ~ImageEditorCanvasView() override;

    [[nodiscard]] ImageEditorView& editorView() const { return editorView_; }
    // The widget the canvas is drawn in ("image-editor-canvas").
    [[nodiscard]] QWidget* surface() const;
    [[nodiscard]] QSizeF viewSize() const;
    // The displayed canvas rect in surface coordinates.
    [[nodiscard]] QRectF displayedCanvasRect() const;
    [[nodiscard]] ImageEditorZoomBar* zoomBar() const { return zoomBar_; }
    [[nodiscard]] ImageEditorCanvasLayerStack& layerStack() { return layerStack_; }
    [[nodiscard]] ImageEditorCanvasInputHooks& inputHooks() { return hooks_; }

    // The tool the canvas works with now (the stylus eraser wins while near).
    [[nodiscard]] ImageEditorTool effectiveTool() const;
    // The accessibility value: canvas size, zoom percent and tool.
    [[nodiscard]] QString accessibilityValue() const;

    // The context the layer stack is drawn with for the current state.
    [[nodiscard]] ImageEditorCanvasOverlayContext overlayContext() const;
    // Draws one frame of the canvas surface into `painter` (origin at the
    // surface's top-left corner), as a repaint would.
    void renderCanvas(QPainter& painter);

    // --- canvas cursor (ImageEditorCanvasViewCursor.cpp) ---------------------
    // The cursor the canvas shows for the stored hover point and modifier
    // keys, without installing it.
    [[nodiscard]] QCursor canvasCursor() const;
    // Decides the cursor again for the stored hover point (only while the
    // pointer is over the canvas) and installs it.
    void refreshCanvasCursor();
    // Decides and installs the cursor for a view point.
    void updateCanvasCursor(QPointF viewPoint, Qt::KeyboardModifiers modifiers);
    // The decision last installed on the surface, and how many times the
    // surface's cursor was rebuilt from a decision.
    [[nodiscard]] const std::optional<ImageEditorCanvasCursorChoice>& installedCursorChoice() const
    {
        return installedCursorChoice_;
    }
    [[nodiscard]] int cursorInstallCount() const { return cursorInstallCount_; }

    // --- press routing ------------------------------------------------------
    // Where the press under way went (none between presses).
    [[nodiscard]] ImageEditorCanvasPressRoute pressRoute() const { return pressRoute_; }
    [[nodiscard]] ImageEditorCanvasHostCallbacks& hostCallbacks() const { return *host_; }
    // A fixed cursor, set by gestures and callbacks over the decided one.
    void setCanvasCursor(const QCursor& cursor);

private:
    class Surface;
    friend class Surface;

    // Surface events.
    void paintSurface(QPainter& painter);
    void surfaceResized();
    void surfaceShown();
    void surfaceHidden();
    void pointerPressed(QMouseEvent* event);
    void pointerMoved(QMouseEvent* event);
    void pointerReleased(QMouseEvent* event);
    void pointerLeft();
    void wheelTurned(QWheelEvent* event);
    bool nativeGesture(QNativeGestureEvent* event);
    void tabletMoved(QTabletEvent* event);
    void dropped(QDropEvent* event);
    // Opens the layer chooser for a press at `viewPoint`; false when the
    // press is not the chooser's (the host is busy or nothing is there).
    bool openLayerChooser(QPointF viewPoint, QPoint globalPoint);
    // The window or the application stopped being active mid-gesture.
    void interrupted();
    void setStylusProximity(ImageEditorStylusProximity proximity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stateDidChange();
    void modelDidChange();
    void refreshCursor(std::optional<QPointF> viewPoint);
    void reportViewportSize();
    void cancelPointerSequence();
    void reportCanvasDrag(bool ended);
    [[nodiscard]] bool canBeginMiddleMousePan() const;
    [[nodiscard]] ImageEditorStylusEventSample takeStylusSample();

    ImageEditorView& editorView_;
    ImageEditorCanvasLayerStack layerStack_;
    ImageEditorCanvasInputHooks hooks_;
    ImageEditorZoomBar* zoomBar_ = nullptr;
    Surface* surface_ = nullptr;
    QTimer* animationTimer_ = nullptr;
    // The painted handles' stand-ins for screen readers, made with the surface.
    std::unique_ptr<ImageEditorCanvasAccessibleHandles> accessibleHandles_;

    ImageEditorCanvasOverlay* pressedOverlay_ = nullptr;
    ImageEditorCanvasPointerEvent pressEvent_;
    ImageEditorCanvasToolDrag toolDrag_;
    QSizeF canvasDragViewSize_;

    // Press routing (the least of the capture host that the canvas callbacks
    // need): the route of the press under way, whether the canvas drag
    // gesture runs beside it, and the move-tool candidate's progress.
    std::unique_ptr<ImageEditorCanvasHostCallbacks> host_;
    ImageEditorCanvasPressRoute pressRoute_ = ImageEditorCanvasPressRoute::none;
    bool runsCanvasDrag_ = false;
    enum class ObjectMovePhase { idle, candidate, rejected, moving };
    ObjectMovePhase objectMovePhase_ = ObjectMovePhase::idle;
    QPointF objectMoveStart_;
    Qt::KeyboardModifiers objectMoveFlags_ = Qt::NoModifier;
    int objectMoveClickCount_ = 1;
    // The readings of the last tablet event, for the mouse event Qt makes of it.
    std::optional<ImageEditorStylusEventSample> pendingStylusSample_;
    std::optional<QPointF> pinchAnchor_;
    std::optional<QPointF> lastPanPoint_;
    double pinchScale_ = 1;

    // The captured tool drag this canvas runs, also held in the
    // application's one transaction slot while it runs.
    void beginToolTransaction(ImageEditorPrimaryToolPointerCaptureKind kind, QPointF point,
                              const ImageEditorStylusEventSample& stylus, QPointF windowPoint);
    // The brush or pencil stroke's preview: started at the press, grown and
    // repainted segment by segment, gone at the release or a cancel.
    void beginStrokePreview(QPointF viewPoint);
    void extendStrokePreview(QPointF viewPoint);
    void endStrokePreview();
    void parkStrokePreview();
    // The drag's point for a move or release of the canvas's window.
    [[nodiscard]] QPointF advanceToolTransaction(QMouseEvent* event, QPointF point);
    std::shared_ptr<ImageEditorActiveCanvasPointerTransaction> transaction_;

    // The canvas cursor: rebuilt only when the decision changes.
    void installCursorChoice(const ImageEditorCanvasCursorChoice& choice);
    std::optional<ImageEditorCanvasCursorChoice> installedCursorChoice_;
    QCursor installedCursor_;
    int cursorInstallCount_ = 0;

    // Pointer moves repaint only what follows the pointer when nothing else
    // on the canvas depends on it: the brush ring's old and new place. The
    // pointer readout the view model keeps draws nothing here, so a turn
    // whose only model writes were that readout repaints nothing.
    void repaintPointerFollowers();
    [[nodiscard]] bool onlyPointerFollowersDependOnHover() const;
    [[nodiscard]] QRect pointerFollowerRect() const;
    QRect paintedPointerFollowerRect_;
    int modelWritesThisTurn_ = 0;
    int pointerReadoutWritesThisTurn_ = 0;
    PublishedSubscription pointerReadoutSubscription_;

    // The values whose changes the canvas reacts to, as last seen.
    ImageEditorTool lastSelectedTool_ = ImageEditorTool::move;
    int lastSidebarTab_ = 0;
    bool lastShowsSamplingRing = true;
};

} // namespace nilt
