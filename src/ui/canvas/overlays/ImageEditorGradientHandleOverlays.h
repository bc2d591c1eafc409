#pragma once

#include "canvas/ImageEditorGradientHandleOverlaysContent.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

// The editor of a selected shape's linear or radial gradient fill, shown
// with the move tool while extras are shown.
class ImageEditorShapeGradientHandlesOverlay final
    : public ImageEditorContentCanvasOverlay<ImageEditorShapeGradientHandlesContent> {
protected:
    [[nodiscard]] std::optional<ImageEditorShapeGradientHandlesContent>
    findContent(const ImageEditorCanvasOverlayContext& context) const override;
    void paintContent(QPainter& painter, const ImageEditorShapeGradientHandlesContent& content,
                      const ImageEditorCanvasOverlayContext& context) override;
};

// The editor of the selected layer's Gradient Overlay effect, shown on the
// tools tab with the move tool while extras are shown.
class ImageEditorGradientOverlayHandlesOverlay final
    : public ImageEditorContentCanvasOverlay<ImageEditorGradientOverlayHandlesContent> {
protected:
    [[nodiscard]] std::optional<ImageEditorGradientOverlayHandlesContent>
    findContent(const ImageEditorCanvasOverlayContext& context) const override;
    void paintContent(QPainter& painter, const ImageEditorGradientOverlayHandlesContent& content,
                      const ImageEditorCanvasOverlayContext& context) override;
};

} // namespace nilt
