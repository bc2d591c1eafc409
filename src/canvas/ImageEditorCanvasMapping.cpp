/*
 * Works out where the canvas lies in the view afresh on each call, from the document's canvas
 * size, zoom and pan offset, and passes that rect to the shared geometry functions. Nothing is
 * stored here, so a result holds only until one of those values or the view size changes.
 */
#include "canvas/ImageEditorCanvasMapping.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

QRectF displayedCanvasRect(const ImageEditorViewModel& viewModel, QSizeF viewSize)
{
    return ImageEditorCanvasGeometry::canvasRect(viewModel.document.get().canvasSize, viewSize,
                                                 viewModel.tool.zoom.get(), viewModel.tool.canvasOffset.get());
}

std::optional<QPointF> imagePointInsideCanvas(const ImageEditorViewModel& viewModel, QPointF viewPoint, QSizeF viewSize)
{
    return ImageEditorCanvasGeometry::imagePointInside(viewPoint, displayedCanvasRect(viewModel, viewSize),
                                                       viewModel.document.get().canvasSize);
}

QPointF mapPointThroughCanvasRect(const ImageEditorViewModel& viewModel,
                                  ImageEditorCanvasGeometry::PointMapping mapping, QPointF point, QSizeF viewSize)
{
    // The function passed in sets the direction: with viewPoint, `point` is an image point, with
    // imagePoint or clampedImagePoint a view point.
    return mapping(point, displayedCanvasRect(viewModel, viewSize), viewModel.document.get().canvasSize);
}

QRectF mapRectThroughCanvasRect(const ImageEditorViewModel& viewModel, const QRectF& imageRect, QSizeF viewSize)
{
    return ImageEditorCanvasGeometry::viewRect(imageRect, displayedCanvasRect(viewModel, viewSize),
                                               viewModel.document.get().canvasSize);
}

} // namespace nilt
