#pragma once

#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "canvas/ImageEditorDocumentGridPicture.h"
#include "document/ImageEditorGuide.h"
#include "editor/pointer/ImageEditorSpacingGuide.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

#include <QImage>
#include <QPixmap>
#include <QUuid>

#include <optional>

namespace nilt {

// The items of the canvas layer stack below and between the overlays of the
// editing tools: what shows the document itself, its guides and markers.

// The bottom of the stack: the workspace grey, 12-point checkerboard
// squares over the displayed rect (keeping their size at every zoom), and
// the canvas display image stretched into that rect with its drop shadow.
// Only the image pixels that land in the view are drawn, from a copy halved
// as often as the zoom allows, into a view-sized buffer that a repaint
// copies: a composite changed in part (a stroke, its undo) is drawn again
// in the buffer where it changed alone, and a repaint for anything else
// draws none of it again.
class ImageEditorCanvasDocumentImageLayer final : public ImageEditorCanvasOverlay {
public:
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;

    // The cache, for tests and benchmarks.
    [[nodiscard]] ImageEditorCanvasDisplayImageCache& cache() { return cache_; }
    // The device pixels drawn into the buffer since it was made, for tests.
    [[nodiscard]] qint64 bufferPixelsDrawn() const { return bufferPixelsDrawn_; }
    // The buffers made for it so far, for tests.
    [[nodiscard]] int buffersMade() const { return buffersMade_; }
    // The device pixels filled with the workspace grey so far, for tests.
    [[nodiscard]] qint64 backdropPixelsFilled() const { return backdropPixelsFilled_; }

private:
    // What the buffer was drawn for: any change but the image's pixels
    // draws it again whole.
    struct BufferLook {
        QSize pixels;
        qreal ratio = 0;
        QRectF canvasRect;
        QSize imagePixels;
        int level = 0;
        qint64 imageKey = 0;

        friend bool operator==(const BufferLook&, const BufferLook&) = default;
    };

    // Draws the look into `painter` (the buffer's), within what its clip allows.
    void drawLook(QPainter& painter, const ImageEditorCanvasOverlayContext& context, const QImage& image);
    // While the composite is refused: the picture the buffer holds, moved
    // and scaled to the view as it is now.
    void paintDrawnPictureInAMovedView(QPainter& painter, const ImageEditorCanvasOverlayContext& context);
    void paintCheckerboard(QPainter& painter, const QRectF& rect, const QRectF& view, qreal ratio);
    void paintShadow(QPainter& painter, const QRectF& rect, const QRectF& view);

    ImageEditorCanvasDisplayImageCache cache_;
    QImage shadowTile_;
    QPixmap checkerTile_;
    qreal checkerTileRatio_ = 0;
    QImage buffer_;
    BufferLook bufferLook_;
    // Whether the last paint's picture of the composite was refused memory.
    bool pictureRefused_ = false;
    qint64 bufferPixelsDrawn_ = 0;
    int buffersMade_ = 0;
    qint64 backdropPixelsFilled_ = 0;
};

// The patch tool's live result, only while the patch tool is effective.
class ImageEditorCanvasPatchPreviewLayer final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
};

// The document grid over the displayed canvas, with extras and the grid on:
// every fourth line stronger, the last line of each axis on the canvas edge.
// Drawn from a picture of it in device pixels, made again only when the
// view, the zoom or the grid changes.
class ImageEditorCanvasGridLayer final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;

    // How many times the picture was made, for tests.
    [[nodiscard]] int picturesMade() const { return picturesMade_; }

private:
    struct Look {
        QSize pixels;
        qreal ratio = 0;
        QRectF canvasRect;
        QSizeF canvasSize;
        double step = 0;

        friend bool operator==(const Look&, const Look&) = default;
    };

    ImageEditorDocumentGridPicture::Picture picture_;
    Look pictureLook_;
    int picturesMade_ = 0;
};

// Back to front: the document guides (with extras and guides shown), the
// guide being dragged, the smart alignment guides of a move, and the
// measured spacing guides with their distance labels: a snapping move's, or
// with Option held over the canvas the distances from the selection to what
// lies under the pointer.
class ImageEditorCanvasGuidesLayer final : public ImageEditorCanvasOverlay {
public:
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
};

// The distance label of one spacing guide, kept inside the canvas.
void drawSpacingGuideLabel(QPainter& painter, const ImageEditorSpacingGuide& guide,
                           const ImageEditorCanvasOverlayContext& context);

// A 12-point strip over each document guide while guides are shown and
// unlocked. Dragging it moves the guide live, by whole pixels held to the
// canvas, as one undo step; a drag that leaves it where it was leaves no
// history.
class ImageEditorCanvasGuideHandlesLayer final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter&, const ImageEditorCanvasOverlayContext&) override {}
    bool pointerPressed(const ImageEditorCanvasPointerEvent& event,
                        const ImageEditorCanvasOverlayContext& context) override;
    void pointerDragged(const ImageEditorCanvasPointerEvent& event,
                        const ImageEditorCanvasOverlayContext& context) override;
    void pointerReleased(const ImageEditorCanvasPointerEvent& event,
                         const ImageEditorCanvasOverlayContext& context) override;
    void pointerCancelled(const ImageEditorCanvasOverlayContext& context) override;
    [[nodiscard]] std::optional<QCursor> cursorAt(QPointF viewPoint,
                                                  const ImageEditorCanvasOverlayContext& context) const override;

private:
    struct DraggedGuide {
        QUuid id;
        ImageEditorGuideOrientation orientation;
    };
    void endDrag(const ImageEditorCanvasOverlayContext& context);

    std::optional<DraggedGuide> dragged_;
};

// With the move tool, a click on a slice or hotspot selects it (hotspots,
// drawn above the slices, win where both lie). Draws nothing.
class ImageEditorCanvasDeliveryObjectTapTargetsLayer final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter&, const ImageEditorCanvasOverlayContext&) override {}
    bool pointerTapped(const ImageEditorCanvasPointerEvent& event,
                       const ImageEditorCanvasOverlayContext& context) override;
};

// One numbered marker per colour sampler point.
class ImageEditorCanvasColorSamplerMarkersLayer final : public ImageEditorCanvasOverlay {
public:
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
};

// The eyedropper's ring: the sampled colour beside the one it would replace.
class ImageEditorCanvasSamplingRingLayer final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
};

} // namespace nilt
