#include "document/selection/ImageEditorSelectionMaskImage.h"

#include "pixels/ImageEditorImageProcessing.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace nilt::ImageEditorImageProcessing {

void drawSelectionMask(QPainter& painter, const QRectF& rect, const ImageEditorSelection& selection, QSizeF canvasSize,
                       double flipHeight, bool paintsBackground)
{
    // Into the bottom-left drawing space, as every helper here draws.
    painter.translate(0, rect.height());
    painter.scale(1, -1);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path = selection.path();
    path.setFillRule(Qt::WindingFill);
    if (selection.isInverted && paintsBackground)
        painter.fillRect(QRectF(QPointF(0, 0), canvasSize), Qt::white);
    // The outline is in document coordinates (y down).
    painter.translate(0, flipHeight);
    painter.scale(1, -1);
    if (selection.isInverted) {
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillPath(path, Qt::transparent);
    } else {
        painter.fillPath(path, Qt::white);
    }
}

std::optional<PlatformImage> selectionMaskImage(const ImageEditorSelection& selection, QSizeF canvasSize,
                                                double flipHeight)
{
    return renderedImage(canvasSize, [&](QPainter& painter, const QRectF& rect) {
        drawSelectionMask(painter, rect, selection, canvasSize, flipHeight);
    });
}

} // namespace nilt::ImageEditorImageProcessing
