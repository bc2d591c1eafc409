#pragma once

#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

// The outline of a brush too large for a cursor image, drawn around the
// hover point while the pointer shows a crosshair. Takes no pointer input.
class ImageEditorBrushRingOverlay final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
};

} // namespace nilt
