#include "ui/canvas/overlays/ImageEditorGradientHandleOverlays.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorGradientOverlayCanvasGeometry.h"
#include "ui/canvas/overlays/ImageEditorGradientCanvasHandles.h"

#include <utility>

namespace nilt {
namespace {

// The fill's end colours, swapped for a reversed fill; grey without one.
std::pair<QColor, QColor> shapeGradientHandleColors(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    const std::optional<ImageEditorShapeContent> shape = layer ? layer->shapeContent() : std::nullopt;
    if (!shape || !shape->fillGradient)
        return {QColor(Qt::gray), QColor(Qt::gray)};
    const ImageEditorGradientFillContent gradient = normalized(*shape->fillGradient);
    const ImageEditorGradientEndpointColors colors =
        endpointColors(gradient, viewModel.colors.foregroundColor.get(), viewModel.colors.backgroundColor.get());
    if (gradient.reverse)
        return {colors.end.toQColor(), colors.start.toQColor()};
    return {colors.start.toQColor(), colors.end.toQColor()};
}

bool isSelectedLayerEditable(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    return layer && !document.isLayerLockedInHierarchy(*layer);
}

} // namespace

std::optional<ImageEditorShapeGradientHandlesContent>
ImageEditorShapeGradientHandlesOverlay::findContent(const ImageEditorCanvasOverlayContext& context) const
{
    return ImageEditorGradientHandleOverlaysGeometry::shapeGradientHandles(context.viewModel, context.effectiveTool,
                                                                          context.canvasRect);
}

void ImageEditorShapeGradientHandlesOverlay::paintContent(QPainter& painter,
                                                          const ImageEditorShapeGradientHandlesContent& content,
                                                          const ImageEditorCanvasOverlayContext& context)
{
    const auto [first, last] = shapeGradientHandleColors(context.viewModel);
    const bool editable = isSelectedLayerEditable(context.viewModel);
    if (content.linear)
        drawShapeLinearGradientHandles(painter, content.linear->start, content.linear->end, first, last, editable);
    if (content.radial) {
        drawShapeRadialGradientHandles(painter, content.radial->boundary, content.radial->center,
                                       content.radial->radius, first, last, editable);
    }
}

std::optional<ImageEditorGradientOverlayHandlesContent>
ImageEditorGradientOverlayHandlesOverlay::findContent(const ImageEditorCanvasOverlayContext& context) const
{
    return ImageEditorGradientHandleOverlaysGeometry::gradientOverlayHandles(context.viewModel, context.effectiveTool,
                                                                            context.canvasRect);
}

void ImageEditorGradientOverlayHandlesOverlay::paintContent(QPainter& painter,
                                                            const ImageEditorGradientOverlayHandlesContent& content,
                                                            const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorDocument& document = context.viewModel.document.get();
    const std::optional<ImageEditorLayer> target = gradientOverlayCanvasTargetLayer(context.viewModel);
    const bool editable = target && !document.isLayerLockedInHierarchy(*target);
    drawGradientOverlayCanvasHandles(painter, content.axisStart, content.axisEnd, content.center, editable);
}

} // namespace nilt
