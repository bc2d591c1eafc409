#pragma once

#include "editor/paint/ImageEditorStylusEventSample.h"
#include "editor/pointer/ImageEditorCanvasLifecycleInterruption.h"
#include "editor/pointer/ImageEditorCanvasPointerCaptureState.h"
#include "paint/ImageEditorStylusProximity.h"
#include "pointer/ImageEditorMoveToolHitTesting.h"

#include <QByteArray>
#include <QCursor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <Qt>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace nilt {

class ImageEditorView;

// What the canvas does when its pointer capture reports a press, a move, a
// release or a cancel, and when something is dropped on it, pinched or
// hovered. Each callback checks its guard and calls the editor view's
// gesture operations; `viewSize` is the canvas view size at the call. The
// canvas view decides which callback a pointer event becomes.
class ImageEditorCanvasHostCallbacks {
public:
    // The cursor it sets is its own canvas's, not whichever canvas the view
    // lays out: the canvas hands in how to refresh and set it.
    struct CanvasCursor {
        std::function<void()> refresh;
        std::function<void(const QCursor&)> set;
    };
    ImageEditorCanvasHostCallbacks(ImageEditorView& view, CanvasCursor canvasCursor)
        : view_(view),
          canvasCursor_(std::move(canvasCursor))
    {}

    // --- layer chooser (right click) ----------------------------------------------
    // Everything under the pointer; empty while a drag, pan or object move
    // holds the canvas, or off the canvas.
    std::vector<ImageEditorCanvasLayerChoice> onLayerChooserRequested(QPointF viewPoint, QSizeF viewSize);
    void onLayerChooserSelected(const QUuid& id);

    // --- sequence, hover and stylus -------------------------------------------
    void onCanvasPointerSequenceBegan();
    // The window or the application stopped being active, or the canvas went.
    void onCanvasLifecycleInterrupted(ImageEditorCanvasLifecycleInterruption interruption);
    void onZoom(double magnification, QPointF anchor, QSizeF viewSize);
    void onMouseMoved(QPointF viewPoint, const ImageEditorStylusEventSample& sample, QSizeF viewSize);
    void onStylusProximityChanged(ImageEditorStylusProximity proximity);
    [[nodiscard]] bool canBeginPrimaryOrRangeToolCapture() const;

    // --- middle-button pan ----------------------------------------------------
    [[nodiscard]] bool canBeginMiddleMousePan() const;
    void onMiddleMousePanBegan();
    void onMiddleMousePanChanged(QSizeF delta);
    void onMiddleMousePanEnded();

    // --- marquee and gradient -------------------------------------------------
    bool onRangeToolDragBegan(QPointF viewPoint, Qt::KeyboardModifiers modifiers, QSizeF viewSize);
    void onRangeToolDragChanged(QPointF viewPoint, QSizeF viewSize);
    void onRangeToolDragEnded(QPointF viewPoint, Qt::KeyboardModifiers modifiers, QSizeF viewSize);
    void onRangeToolDragCancelled();

    // --- painting, text and shapes ---------------------------------------------
    bool onPrimaryToolDragBegan(QPointF viewPoint, QSizeF viewSize);
    void onPrimaryToolDragChanged(QPointF viewPoint, const ImageEditorStylusEventSample& sample, QSizeF viewSize);
    void onPrimaryToolDragEnded(QPointF viewPoint, const std::vector<ImageEditorPrimaryPointerSample>& samples,
                                const ImageEditorStylusEventSample& releaseSample, QSizeF viewSize);
    void onPrimaryToolDragCancelled();

    // --- move tool -------------------------------------------------------------
    bool onObjectMoveCandidateBegan(QPointF viewPoint, Qt::KeyboardModifiers modifiers, int clickCount,
                                    QSizeF viewSize);
    bool onObjectMoveActivated(QPointF viewPoint, Qt::KeyboardModifiers modifiers, QSizeF viewSize);
    void onObjectMoveClicked(QPointF viewPoint, Qt::KeyboardModifiers modifiers, int clickCount, QSizeF viewSize);
    void onObjectMoveChanged(QSizeF translation, QSizeF viewSize, Qt::KeyboardModifiers flags);
    void onObjectMoveEnded();
    void onObjectMoveCancelled();

    // --- drops, pinch and hover --------------------------------------------------
    // Each answers whether the drop was accepted.
    bool onDropStrings(const QStringList& strings, QPointF viewPoint, QSizeF viewSize);
    bool onDropURLs(const QList<QUrl>& urls, QPointF viewPoint, QSizeF viewSize);
    bool onDropRichText(const std::optional<QByteArray>& html, const std::optional<QByteArray>& rtf, QPointF viewPoint,
                        QSizeF viewSize);
    void onMagnifyChanged(std::optional<QPointF> startLocation, double magnification, QSizeF viewSize);
    void onMagnifyEnded();
    void onHover(bool isHovering, std::optional<QPointF> viewPoint, QSizeF viewSize);

private:
    ImageEditorView& view_;
    CanvasCursor canvasCursor_;
};

} // namespace nilt
