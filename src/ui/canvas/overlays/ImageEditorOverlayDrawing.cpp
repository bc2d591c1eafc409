#include "ui/canvas/overlays/ImageEditorOverlayDrawing.h"

#include "platform/PainterRowBands.h"

#include <QImage>
#include <QPainter>

namespace nilt {

void drawStretchedImageVisiblePart(QPainter& painter, const QRectF& target, const QImage& image,
                                   const QRectF& visibleArea)
{
    if (image.isNull() || target.width() <= 0 || target.height() <= 0)
        return;
    const QRectF shown = target.intersected(visibleArea);
    if (shown.width() <= 0 || shown.height() <= 0)
        return;
    const double sx = image.width() / target.width();
    const double sy = image.height() / target.height();
    const QRectF source((shown.x() - target.x()) * sx, (shown.y() - target.y()) * sy, shown.width() * sx,
                        shown.height() * sy);
    // As large as the view at times. A row: the image, and an antialiased
    // edge each side.
    paintInRowBands(painter, shown, 3, [&] { painter.drawImage(shown, image, source); });
}

} // namespace nilt
