#pragma once

#include "canvas/ImageEditorPatchDragOverlayContent.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

// While the patch tool drags a selection: the source outline (solid accent),
// the target outline (dashed white), an arrow from source to target, and the
// drag distance beside the moved selection. Takes no pointer events.
class ImageEditorPatchDragOverlay : public ImageEditorContentCanvasOverlay<ImageEditorPatchDragOverlayContent> {
protected:
    [[nodiscard]] std::optional<ImageEditorPatchDragOverlayContent>
    findContent(const ImageEditorCanvasOverlayContext& context) const override;
    void paintContent(QPainter& painter, const ImageEditorPatchDragOverlayContent& content,
                      const ImageEditorCanvasOverlayContext& context) override;
};

void drawPatchTransferGuide(QPainter& painter, const ImageEditorPatchTransferGuide& guide,
                            const ImageEditorCanvasOverlayContext& context);

} // namespace nilt
