/*
 * Draws the move tool's selection box as a faint fill with a thin outline, then frames the target
 * objects over it. The box keeps the accent colour, while the frames take theirs from the
 * content's target colour. findContent supplies both sets of rectangles, so painting works out no
 * hits itself.
 */
#include "ui/canvas/overlays/ImageEditorObjectBoxSelectionOverlay.h"

#include "ui/canvas/overlays/ImageEditorOverlayPalette.h"
#include "workspace/ImageEditorTheme.h"

#include <QPainter>

namespace nilt {
namespace {

QColor targetColor(ImageEditorObjectBoxSelectionOverlayContent::TargetColor color)
{
    // The accent case leaves the switch for the final return, which also gives any unlisted value
    // a valid colour.
    switch (color) {
    case ImageEditorObjectBoxSelectionOverlayContent::TargetColor::red:
        return RGBAColor::systemRed().toQColor();
    case ImageEditorObjectBoxSelectionOverlayContent::TargetColor::purple:
        return ImageEditorOverlayPalette::systemPurple().toQColor();
    case ImageEditorObjectBoxSelectionOverlayContent::TargetColor::accent:
        break;
    }
    return ImageEditorTheme::qColor(ImageEditorTheme::accent());
}

} // namespace

std::optional<ImageEditorObjectBoxSelectionOverlayContent>
ImageEditorObjectBoxSelectionOverlay::findContent(const ImageEditorCanvasOverlayContext& context) const
{
    return ImageEditorObjectBoxSelectionOverlayContent::make(context.viewModel, context.state, context.viewSize);
}

void ImageEditorObjectBoxSelectionOverlay::paintContent(QPainter& painter,
                                                        const ImageEditorObjectBoxSelectionOverlayContent& content,
                                                        const ImageEditorCanvasOverlayContext&)
{
    painter.fillRect(content.boxRect, ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.12));
    painter.setPen(QPen(ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.96), 1));
    // The empty brush also holds for the target frames below; with a brush set, drawRect would
    // fill them and cover the objects.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(content.boxRect);
    painter.setPen(QPen(targetColor(content.targetColor), 1.5));
    for (const QRectF& rect : content.targetRects)
        painter.drawRect(rect);
}

} // namespace nilt
