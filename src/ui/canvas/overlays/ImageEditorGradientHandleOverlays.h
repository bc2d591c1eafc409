#pragma once

#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

// The editor of a selected shape's linear or radial gradient fill, shown
// with the move tool while extras are shown.
class ImageEditorShapeGradientHandlesOverlay final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
};

// The editor of the selected layer's Gradient Overlay effect, shown on the
// tools tab with the move tool while extras are shown.
class ImageEditorGradientOverlayHandlesOverlay final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
};

} // namespace nilt
