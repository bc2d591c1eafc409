#pragma once

#include "document/ImageEditorTool.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"

#include <QCursor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QWidget;

namespace nilt {

class ImageEditorView;
class ImageEditorViewModel;
struct ImageEditorViewState;

// What every item of the canvas layer stack is given on a redraw. All
// geometry is in view points of the canvas view ("image-editor-canvas-space":
// origin at its top-left corner, y down). The displayed canvas rect is
// computed once per redraw from the document's canvas size, the view size,
// the zoom and the pan offset, so overlays need not recompute it.
struct ImageEditorCanvasOverlayContext {
    ImageEditorView& editorView;
    ImageEditorViewModel& viewModel;
    const ImageEditorViewState& state;
    // The widget the stack is drawn into; overlays that need a real child
    // widget (a text editor) parent it here.
    QWidget& surface;
    QSizeF viewSize;
    QSizeF canvasSize;
    QRectF canvasRect;
    ImageEditorTool effectiveTool = ImageEditorTool::move;
    // The frame's time in seconds on MonotonicClock (the airbrush strokes'
    // clock), for overlays whose look follows the clock (dash phases, the
    // airbrush build-up).
    double frameTime = 0;
    // Which context this is: each one the canvas makes for a paint or an
    // event has its own number, so an overlay asked several times over one
    // (present? then paint, handles, animation) may keep what it worked out
    // from the document for the next ask. 0: a context of no pass, kept by
    // nobody.
    std::uint64_t pass = 0;

    [[nodiscard]] QPointF viewPoint(QPointF imagePoint) const
    {
        return ImageEditorCanvasGeometry::viewPoint(imagePoint, canvasRect, canvasSize);
    }
    [[nodiscard]] QRectF viewRect(const QRectF& imageRect) const
    {
        return ImageEditorCanvasGeometry::viewRect(imageRect, canvasRect, canvasSize);
    }
    [[nodiscard]] QPointF imagePoint(QPointF viewPoint) const
    {
        return ImageEditorCanvasGeometry::imagePoint(viewPoint, canvasRect, canvasSize);
    }
    [[nodiscard]] QPointF clampedImagePoint(QPointF viewPoint) const
    {
        return ImageEditorCanvasGeometry::clampedImagePoint(viewPoint, canvasRect, canvasSize);
    }
    [[nodiscard]] std::optional<QPointF> imagePointInside(QPointF viewPoint) const
    {
        return ImageEditorCanvasGeometry::imagePointInside(viewPoint, canvasRect, canvasSize);
    }
};

// A primary-button pointer event routed to an overlay's handle.
struct ImageEditorCanvasPointerEvent {
    QPointF viewPoint; // canvas view coordinates
    QPointF startViewPoint; // where the press happened
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int clickCount = 1;

    [[nodiscard]] QSizeF translation() const
    {
        return {viewPoint.x() - startViewPoint.x(), viewPoint.y() - startViewPoint.y()};
    }
};

// One entry of a handle's context menu.
struct ImageEditorCanvasContextMenuItem {
    QString title;
    QString symbol; // a symbol name for the icon, or empty
    bool isEnabled = true;
    bool isDestructive = false;
    std::function<void()> action;
};

// A painted handle as assistive technology sees it: an identifier, a
// spoken label (empty: the identifier's help text stands) and where it is.
struct ImageEditorCanvasAccessibleHandle {
    QString identifier;
    QString label;
    QRectF viewRect;

    friend bool operator==(const ImageEditorCanvasAccessibleHandle&,
                           const ImageEditorCanvasAccessibleHandle&) = default;
};

// One item of the canvas layer stack. Items are stateless views of the view
// model and the window's view state: they are asked to draw on every redraw
// and may keep only caches of geometry derived from that state (keyed by
// what it is derived from), never state of their own that the editor reads.
class ImageEditorCanvasOverlay {
public:
    virtual ~ImageEditorCanvasOverlay() = default;

    // Whether the item is in the stack for this redraw.
    [[nodiscard]] virtual bool isPresent(const ImageEditorCanvasOverlayContext&) const { return true; }

    // Draws in view coordinates. The painter arrives with no clip beyond the
    // view, antialiasing on, and is restored after each item.
    virtual void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) = 0;

    // An animated item answers the shortest interval between its redraws in
    // seconds while present (0.05 for the selection ants); a still item
    // answers nothing and is redrawn only when the state it reads changes.
    [[nodiscard]] virtual std::optional<double> animationInterval(const ImageEditorCanvasOverlayContext&) const
    {
        return std::nullopt;
    }

    // Handles. A primary-button press is offered to the present items from
    // the top of the stack down, before any tool gesture sees it; the item
    // that answers true owns the drag (a high-priority gesture) and gets its
    // moves and its release, or a cancel when the canvas is interrupted.
    // Items that take no part in hit testing keep the defaults.
    virtual bool pointerPressed(const ImageEditorCanvasPointerEvent&, const ImageEditorCanvasOverlayContext&)
    {
        return false;
    }
    virtual void pointerDragged(const ImageEditorCanvasPointerEvent&, const ImageEditorCanvasOverlayContext&) {}
    virtual void pointerReleased(const ImageEditorCanvasPointerEvent&, const ImageEditorCanvasOverlayContext&) {}
    virtual void pointerCancelled(const ImageEditorCanvasOverlayContext&) {}

    // Taps. A primary-button click that did not turn into a drag (it moved
    // at most 3 points) is also offered to the present items from the top
    // down, beside whatever gesture had the press: tap targets see it
    // without keeping the canvas drag from the tools. Answer true to take it.
    virtual bool pointerTapped(const ImageEditorCanvasPointerEvent&, const ImageEditorCanvasOverlayContext&)
    {
        return false;
    }

    // Over a handle: the cursor and the help text to show there.
    [[nodiscard]] virtual std::optional<QCursor> cursorAt(QPointF /*viewPoint*/,
                                                          const ImageEditorCanvasOverlayContext&) const
    {
        return std::nullopt;
    }
    [[nodiscard]] virtual QString helpTextAt(QPointF /*viewPoint*/, const ImageEditorCanvasOverlayContext&) const
    {
        return {};
    }

    // A context-menu request over a handle: its menu (possibly empty, which
    // shows nothing but keeps the request from the items below), or nothing
    // when the point is not the item's.
    [[nodiscard]] virtual std::optional<std::vector<ImageEditorCanvasContextMenuItem>>
    contextMenuAt(QPointF /*viewPoint*/, const ImageEditorCanvasOverlayContext&)
    {
        return std::nullopt;
    }

    // The handles the item draws now, for screen readers and UI tests.
    [[nodiscard]] virtual std::vector<ImageEditorCanvasAccessibleHandle>
    accessibleHandles(const ImageEditorCanvasOverlayContext&) const
    {
        return {};
    }
};

// An item drawn from content looked up afresh on every redraw: it is in the
// stack exactly while the lookup finds some, and draws what it found. The
// content type must be complete wherever a subclass is made.
template <typename Content>
class ImageEditorContentCanvasOverlay : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override
    {
        return findContent(context).has_value();
    }
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override
    {
        if (const std::optional<Content> content = findContent(context))
            paintContent(painter, *content, context);
    }

protected:
    [[nodiscard]] virtual std::optional<Content> findContent(const ImageEditorCanvasOverlayContext& context) const = 0;
    virtual void paintContent(QPainter& painter, const Content& content,
                              const ImageEditorCanvasOverlayContext& context) = 0;
};

} // namespace nilt
