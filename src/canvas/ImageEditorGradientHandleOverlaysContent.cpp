#include "canvas/ImageEditorGradientHandleOverlaysContent.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "paint/ImageEditorGradientOverlayCanvasGeometry.h"
#include "vector/ImageEditorShapeGradientGeometry.h"

namespace nilt {

std::optional<ImageEditorShapeGradientHandlesContent>
ImageEditorGradientHandleOverlaysGeometry::shapeGradientHandles(const ImageEditorViewModel& viewModel,
                                                                ImageEditorTool effectiveTool, const QRectF& canvasRect)
{
    if (effectiveTool != ImageEditorTool::move || !viewModel.document.get().areExtrasVisible)
        return std::nullopt;
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    const auto view = [&](QPointF p) { return ImageEditorCanvasGeometry::viewPoint(p, canvasRect, canvasSize); };
    ImageEditorShapeGradientHandlesContent content;
    if (const auto points = shapeGradientHandlePoints(viewModel))
        content.linear = ImageEditorShapeGradientHandlesContent::Linear{view(points->start), view(points->end)};
    if (const auto radial = shapeRadialGradientCanvasGeometry(viewModel)) {
        content.radial = ImageEditorShapeGradientHandlesContent::Radial{
            view(radial->center), view(radial->radius),
            ImageEditorCanvasGeometry::viewRect(radial->boundaryRect, canvasRect, canvasSize)};
    }
    if (!content.linear && !content.radial)
        return std::nullopt;
    return content;
}

std::optional<ImageEditorGradientOverlayHandlesContent>
ImageEditorGradientHandleOverlaysGeometry::gradientOverlayHandles(const ImageEditorViewModel& viewModel,
                                                                  ImageEditorTool effectiveTool,
                                                                  const QRectF& canvasRect)
{
    if (viewModel.workspace.selectedLeftSidebarTab.get() != NiltLeftSidebarTab::tools
        || effectiveTool != ImageEditorTool::move || !viewModel.document.get().areExtrasVisible)
        return std::nullopt;
    const std::optional<ImageEditorGradientOverlayCanvasGeometry> geometry = gradientOverlayCanvasGeometry(viewModel);
    if (!geometry)
        return std::nullopt;
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    const auto view = [&](QPointF p) { return ImageEditorCanvasGeometry::viewPoint(p, canvasRect, canvasSize); };
    return ImageEditorGradientOverlayHandlesContent{view(geometry->axisStart), view(geometry->axisEndpoint),
                                                   view(geometry->center)};
}

} // namespace nilt
