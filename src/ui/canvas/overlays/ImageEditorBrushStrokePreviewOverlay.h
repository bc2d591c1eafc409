#pragma once

#include "document/ImageEditorTool.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The brush or pencil stroke under way, drawn over the canvas in the
// foreground colour until the release commits it into the layer. The
// canvas feeds it the stroke's points and repaints only the neighbourhood
// of each new segment.
class ImageEditorBrushStrokePreviewOverlay final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;

    // A press of `tool` at a canvas point; tools without a preview clear it.
    void begin(ImageEditorTool tool, QPointF canvasPoint);
    // The view rectangle the segment to a new point covers, widened by the
    // brush: what the canvas repaints. Empty without a stroke under way.
    [[nodiscard]] QRect append(QPointF canvasPoint, const ImageEditorViewModel& viewModel, const QRectF& canvasRect,
                               QSizeF canvasSize);
    // The stroke ended or was cancelled; true when a preview was showing.
    bool end();
    // The stroke released to land later (after a layer's turn being made):
    // its preview stays as it was drawn until it has landed and the canvas
    // shows it. True when a preview was showing.
    bool park(const ImageEditorViewModel& viewModel);

private:
    struct Stroke {
        ImageEditorTool tool = ImageEditorTool::brush;
        std::vector<QPointF> points;
        QColor ink;
        // Canvas points.
        double diameter = 1;
    };
    static void paintStroke(QPainter& painter, const ImageEditorCanvasOverlayContext& context, const Stroke& stroke);
    // Whether the parked strokes still show: until what the canvas shows
    // of the document has them.
    [[nodiscard]] bool parkedShows(ImageEditorViewModel& viewModel) const;

    ImageEditorTool tool_ = ImageEditorTool::brush;
    // Canvas points, kept for the whole stroke so a move only appends.
    std::vector<QPointF> points_;
    std::vector<Stroke> parked_;
};

} // namespace nilt
