#pragma once

#include "canvas/ImageEditorMaskPreviewOverlayContent.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

// The tinted mask image over the rendered document: a smart filter's mask
// over its layer while it is edited, else the layer-mask rubylith or the
// quick-mask overlay over the canvas. Mask pixels stay hard blocks at any
// zoom. Takes no pointer events.
class ImageEditorMaskPreviewOverlay : public ImageEditorContentCanvasOverlay<ImageEditorMaskPreviewOverlayContent> {
protected:
    [[nodiscard]] std::optional<ImageEditorMaskPreviewOverlayContent>
    findContent(const ImageEditorCanvasOverlayContext& context) const override;
    void paintContent(QPainter& painter, const ImageEditorMaskPreviewOverlayContent& content,
                      const ImageEditorCanvasOverlayContext& context) override;
};

} // namespace nilt
