#pragma once

#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

// The frame and name tag of the layer or group a move-tool click would
// pick under the pointer. Takes no pointer events.
class ImageEditorMoveToolHoverOverlay : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
};

} // namespace nilt
