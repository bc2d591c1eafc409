#pragma once

#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

struct ImageEditorPatchTransferGuide;

// While the patch tool drags a selection: the source outline (solid accent),
// the target outline (dashed white), an arrow from source to target, and the
// drag distance beside the moved selection. Takes no pointer events.
class ImageEditorPatchDragOverlay : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
};

void drawPatchTransferGuide(QPainter& painter, const ImageEditorPatchTransferGuide& guide,
                            const ImageEditorCanvasOverlayContext& context);

} // namespace nilt
