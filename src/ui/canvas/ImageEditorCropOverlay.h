#pragma once

#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

// While a crop is pending: the shield over the canvas outside the crop box,
// then the box with its guides and handles. It draws only; dragging the box
// and its handles belongs to the canvas gestures.
class ImageEditorCropOverlay final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
};

} // namespace nilt
