#include "document/selection/ImageEditorSelectionMaskImage.h"

#include "pixels/ImageEditorImageProcessing.h"
#include "platform/ConversionsOnThisThread.h"
#include "platform/PlatformImage.h"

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
        // Clear, written as Source of a clear colour, which gives the same
        // pixels and which Qt keeps on the calling thread where it can.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillPath(path, Qt::transparent);
    } else {
        painter.fillPath(path, Qt::white);
    }
}

std::optional<PlatformImage> selectionMaskImage(const ImageEditorSelection& selection, QSizeF canvasSize,
                                                double flipHeight)
{
    if (!(canvasSize.width() > 0) || !(canvasSize.height() > 0))
        return std::nullopt;
    std::optional<PlatformImage> image = makeWorkingImage(canvasSize);
    if (!image)
        return std::nullopt;
    // Made on the window's thread as a stroke in a selection lands: Qt
    // splits a fill over a working-format image across its pool in any
    // composition, and one over an image of its own format in SourceOver,
    // but keeps a Source fill of that format on the calling thread. The
    // cleared bitmap is drawn as one of Qt's format (clear is clear in
    // both), where Source gives the pixels of SourceOver, and its pixels
    // reordered into the working format in place.
    QImage& bitmap = image->bitmap;
    const QImage::Format working = bitmap.format();
    QImage drawn(bitmap.bits(), bitmap.width(), bitmap.height(), bitmap.bytesPerLine(),
                 QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&drawn);
        painter.scale(drawn.width() / canvasSize.width(), drawn.height() / canvasSize.height());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        drawSelectionMask(painter, QRectF(QPointF(0, 0), canvasSize), selection, canvasSize, flipHeight);
    }
    convertOnThisThread(drawn, working);
    if (drawn.constBits() != bitmap.constBits()) {
        // Converted into a copy, short of memory for a band in place.
        if (drawn.isNull() || drawn.format() != working)
            return std::nullopt;
        bitmap = std::move(drawn);
    }
    return image;
}

} // namespace nilt::ImageEditorImageProcessing
