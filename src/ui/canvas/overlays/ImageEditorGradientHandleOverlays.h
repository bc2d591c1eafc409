#pragma once

#include "canvas/ImageEditorGradientHandleOverlaysContent.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

#include <optional>

namespace nilt {

// The editor of a selected shape's linear or radial gradient fill, shown
// with the move tool while extras are shown. Its handles take their drags
// before any tool; the axis takes double clicks only.
class ImageEditorShapeGradientHandlesOverlay final
    : public ImageEditorContentCanvasOverlay<ImageEditorShapeGradientHandlesContent> {
public:
    bool pointerPressed(const ImageEditorCanvasPointerEvent& event,
                        const ImageEditorCanvasOverlayContext& context) override;
    void pointerDragged(const ImageEditorCanvasPointerEvent& event,
                        const ImageEditorCanvasOverlayContext& context) override;
    void pointerReleased(const ImageEditorCanvasPointerEvent& event,
                         const ImageEditorCanvasOverlayContext& context) override;
    void pointerCancelled(const ImageEditorCanvasOverlayContext& context) override;
    [[nodiscard]] QString helpTextAt(QPointF viewPoint, const ImageEditorCanvasOverlayContext& context) const override;
    [[nodiscard]] std::vector<ImageEditorCanvasAccessibleHandle>
    accessibleHandles(const ImageEditorCanvasOverlayContext& context) const override;

protected:
    [[nodiscard]] std::optional<ImageEditorShapeGradientHandlesContent>
    findContent(const ImageEditorCanvasOverlayContext& context) const override;
    void paintContent(QPainter& painter, const ImageEditorShapeGradientHandlesContent& content,
                      const ImageEditorCanvasOverlayContext& context) override;

private:
    // The handle that owns the pointer from press to release.
    std::optional<ImageEditorShapeGradientHandleTarget> drag_;
};

// The editor of the selected layer's Gradient Overlay effect, shown on the
// tools tab with the move tool while extras are shown. Its handles take
// their drags before any tool; the axis takes double clicks only.
class ImageEditorGradientOverlayHandlesOverlay final
    : public ImageEditorContentCanvasOverlay<ImageEditorGradientOverlayHandlesContent> {
public:
    bool pointerPressed(const ImageEditorCanvasPointerEvent& event,
                        const ImageEditorCanvasOverlayContext& context) override;
    void pointerDragged(const ImageEditorCanvasPointerEvent& event,
                        const ImageEditorCanvasOverlayContext& context) override;
    void pointerReleased(const ImageEditorCanvasPointerEvent& event,
                         const ImageEditorCanvasOverlayContext& context) override;
    void pointerCancelled(const ImageEditorCanvasOverlayContext& context) override;
    [[nodiscard]] QString helpTextAt(QPointF viewPoint, const ImageEditorCanvasOverlayContext& context) const override;
    // A stop's menu removes it (empty for the ends); a midpoint's resets it.
    [[nodiscard]] std::optional<std::vector<ImageEditorCanvasContextMenuItem>>
    contextMenuAt(QPointF viewPoint, const ImageEditorCanvasOverlayContext& context) override;
    [[nodiscard]] std::vector<ImageEditorCanvasAccessibleHandle>
    accessibleHandles(const ImageEditorCanvasOverlayContext& context) const override;

protected:
    [[nodiscard]] std::optional<ImageEditorGradientOverlayHandlesContent>
    findContent(const ImageEditorCanvasOverlayContext& context) const override;
    void paintContent(QPainter& painter, const ImageEditorGradientOverlayHandlesContent& content,
                      const ImageEditorCanvasOverlayContext& context) override;

private:
    // The handle that owns the pointer from press to release, with the axis
    // it was built with.
    struct Drag {
        ImageEditorGradientOverlayHandleTarget target;
        QPointF axisStart;
        QPointF axisEnd;
    };
    std::optional<Drag> drag_;
};

} // namespace nilt
