/*
 * Paints a mask image over the canvas from content built out of the view model and view size,
 * drawing just the part inside the view.
 */
#include "ui/canvas/overlays/ImageEditorMaskPreviewOverlay.h"

#include "ui/canvas/overlays/ImageEditorOverlayDrawing.h"

#include <QPainter>

namespace nilt {

std::optional<ImageEditorMaskPreviewOverlayContent>
ImageEditorMaskPreviewOverlay::findContent(const ImageEditorCanvasOverlayContext& context) const
{
    return ImageEditorMaskPreviewOverlayContent::make(context.viewModel, context.viewSize);
}

void ImageEditorMaskPreviewOverlay::paintContent(QPainter& painter, const ImageEditorMaskPreviewOverlayContent& content,
                                                 const ImageEditorCanvasOverlayContext& context)
{
    if (!content.image.hasBitmap())
        return;
    // Without smoothing, a mask pixel enlarged eight times stays an even 8 by 8 block instead of
    // fading into its neighbours.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    drawStretchedImageVisiblePart(painter, content.viewRect, content.image.bitmap,
                                  QRectF(QPointF(0, 0), context.viewSize));
}

} // namespace nilt
