#pragma once

#include "canvas/ImageEditorSampledBrushOverlaysContent.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

#include <QImage>

namespace nilt {

// The clone stamp's ghost of its source pixels under the pointer, placed
// where painting would put them: shifted by the clone offset, flipped,
// scaled and rotated by the source slot, clipped to the target layer (and
// the brush when asked), at the overlay opacity and blend mode. Takes no
// pointer events.
class ImageEditorCloneStampSourceOverlay
    : public ImageEditorContentCanvasOverlay<ImageEditorCloneStampSourceOverlayContent> {
protected:
    [[nodiscard]] std::optional<ImageEditorCloneStampSourceOverlayContent>
    findContent(const ImageEditorCanvasOverlayContext& context) const override;
    void paintContent(QPainter& painter, const ImageEditorCloneStampSourceOverlayContent& content,
                      const ImageEditorCanvasOverlayContext& context) override;

private:
    // Inverting a canvas-size image is costly: kept per source image.
    QImage invertedSource_;
    qint64 invertedSourceKey_ = 0;
};

// The source marks of the clone stamp and the healing brush: the footprint
// as the brush reads the source, a tick for the source rotation, a small
// crosshair, and during a stroke a dashed connector to the brush.
class ImageEditorSampledBrushSourceIndicator
    : public ImageEditorContentCanvasOverlay<ImageEditorSampledBrushSourceIndicatorContent> {
protected:
    [[nodiscard]] std::optional<ImageEditorSampledBrushSourceIndicatorContent>
    findContent(const ImageEditorCanvasOverlayContext& context) const override;
    void paintContent(QPainter& painter, const ImageEditorSampledBrushSourceIndicatorContent& content,
                      const ImageEditorCanvasOverlayContext& context) override;
};

} // namespace nilt
