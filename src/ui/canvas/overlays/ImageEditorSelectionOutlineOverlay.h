#pragma once

#include "canvas/ImageEditorSelectionOutlineOverlayContent.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

#include <QPointF>

#include <vector>

namespace nilt {

// Marching ants along the selection's outline, or along the lasso being
// drawn, redrawn at most 20 times a second with a phase taken from the wall
// clock. Takes no pointer events.
class ImageEditorSelectionOutlineOverlay
    : public ImageEditorContentCanvasOverlay<ImageEditorSelectionOutlineOverlayContent> {
public:
    [[nodiscard]] std::optional<double>
    animationInterval(const ImageEditorCanvasOverlayContext& context) const override;

protected:
    [[nodiscard]] std::optional<ImageEditorSelectionOutlineOverlayContent>
    findContent(const ImageEditorCanvasOverlayContext& context) const override;
    void paintContent(QPainter& painter, const ImageEditorSelectionOutlineOverlayContent& content,
                      const ImageEditorCanvasOverlayContext& context) override;

private:
    // The outline mapped to the view, kept while neither the contours nor the
    // displayed canvas change: between redraws of the ants only the phase moves.
    const std::vector<std::vector<QPointF>>& viewPolylines(const std::vector<std::vector<QPointF>>& contours,
                                                           const ImageEditorCanvasOverlayContext& context);

    std::vector<std::vector<QPointF>> cachedContours_;
    QRectF cachedCanvasRect_;
    QSizeF cachedCanvasSize_;
    QSizeF cachedViewSize_;
    std::vector<std::vector<QPointF>> cachedPolylines_;
    bool hasCache_ = false;
};

// White then accent dashes of 5 with gaps of 4, the accent half a pattern
// behind, along polylines in view points.
void drawMarchingAnts(QPainter& painter, const std::vector<std::vector<QPointF>>& viewPolylines, double phase);

} // namespace nilt
