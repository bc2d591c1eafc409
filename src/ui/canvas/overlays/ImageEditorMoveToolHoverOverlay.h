#pragma once

#include "canvas/ImageEditorMoveToolOverlaysContent.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

// The frame and name tag of the layer or group a move-tool click would
// pick under the pointer. Takes no pointer events.
class ImageEditorMoveToolHoverOverlay : public ImageEditorContentCanvasOverlay<ImageEditorMoveToolHoverOverlayContent> {
protected:
    [[nodiscard]] std::optional<ImageEditorMoveToolHoverOverlayContent>
    findContent(const ImageEditorCanvasOverlayContext& context) const override;
    void paintContent(QPainter& painter, const ImageEditorMoveToolHoverOverlayContent& content,
                      const ImageEditorCanvasOverlayContext& context) override;
};

} // namespace nilt
