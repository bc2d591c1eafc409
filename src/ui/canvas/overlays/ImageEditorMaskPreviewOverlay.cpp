#include "ui/canvas/overlays/ImageEditorMaskPreviewOverlay.h"

#include "canvas/ImageEditorMaskPreviewOverlayContent.h"

#include "ui/canvas/overlays/ImageEditorOverlayDrawing.h"

#include <QPainter>

namespace nilt {

bool ImageEditorMaskPreviewOverlay::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    return ImageEditorMaskPreviewOverlayContent::make(context.viewModel, context.viewSize).has_value();
}

void ImageEditorMaskPreviewOverlay::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const auto content = ImageEditorMaskPreviewOverlayContent::make(context.viewModel, context.viewSize);
    if (!content || !content->image.hasBitmap())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    drawStretchedImageVisiblePart(painter, content->viewRect, content->image.bitmap,
                                  QRectF(QPointF(0, 0), context.viewSize));
}

} // namespace nilt
