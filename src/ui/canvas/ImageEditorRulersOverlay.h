#pragma once

#include "document/ImageEditorGuide.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

#include <optional>

namespace nilt {

// The rulers: a band along the top and one along the left edge of the
// displayed canvas, counting document pixels from its top-left corner with
// a step that follows the zoom. Shown while the document's rulers are on,
// whatever the extras and the tool. Dragging out of a band previews a guide
// under the pointer; releasing on the canvas adds it (the top band makes
// vertical guides, the left band horizontal ones), releasing anywhere else
// adds nothing.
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

// Draws the bands, their borders, ticks and numbers around `canvasRect`.
void drawRulers(QPainter& painter, const QRectF& canvasRect, QSizeF canvasSize);

} // namespace nilt
