#pragma once

#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

// The move tool's rubber-band box (always accent blue) and, in the colour
// of its mode, the objects it would act on if released now. Takes no
// pointer events.
class ImageEditorObjectBoxSelectionOverlay : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
};

} // namespace nilt
