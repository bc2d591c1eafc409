#pragma once

#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

// The transform commands of the selected layers, offered by a right-click
// inside their transform box with the move tool. Draws nothing.
class ImageEditorLayerTransformContextMenuOverlay final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter&, const ImageEditorCanvasOverlayContext&) override {}
    [[nodiscard]] std::optional<std::vector<ImageEditorCanvasContextMenuItem>>
    contextMenuAt(QPointF viewPoint, const ImageEditorCanvasOverlayContext& context) override;
};

} // namespace nilt
