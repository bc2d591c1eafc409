#pragma once

#include "canvas/ImageEditorMoveToolOverlaysContent.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

// The move tool's rubber-band box (always accent blue) and, in the colour
// of its mode, the objects it would act on if released now. Takes no
// pointer events.
class ImageEditorObjectBoxSelectionOverlay
    : public ImageEditorContentCanvasOverlay<ImageEditorObjectBoxSelectionOverlayContent> {
protected:
    [[nodiscard]] std::optional<ImageEditorObjectBoxSelectionOverlayContent>
    findContent(const ImageEditorCanvasOverlayContext& context) const override;
    void paintContent(QPainter& painter, const ImageEditorObjectBoxSelectionOverlayContent& content,
                      const ImageEditorCanvasOverlayContext& context) override;
};

} // namespace nilt
