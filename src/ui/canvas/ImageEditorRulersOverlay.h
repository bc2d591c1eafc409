#pragma once

#include "document/ImageEditorGuide.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

#include <optional>

namespace nilt {

// The document's rulers along the top and left edges of the canvas view,
// shown while the document's rulers are on (whatever the extras and the
// tool). Their marks follow the displayed canvas, so zooming and panning
// move them with it. Dragging out of a ruler makes a new guide where the
// drag ends on the canvas: the top ruler gives horizontal guides, the left
// one vertical guides.
class ImageEditorRulersOverlay final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
    bool pointerPressed(const ImageEditorCanvasPointerEvent& event,
                        const ImageEditorCanvasOverlayContext& context) override;
    void pointerDragged(const ImageEditorCanvasPointerEvent& event,
                        const ImageEditorCanvasOverlayContext& context) override;
    void pointerReleased(const ImageEditorCanvasPointerEvent& event,
                         const ImageEditorCanvasOverlayContext& context) override;
    void pointerCancelled(const ImageEditorCanvasOverlayContext& context) override;

private:
    std::optional<ImageEditorGuideOrientation> draggedOrientation_;
};

} // namespace nilt
