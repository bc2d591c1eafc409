#include "pixels/ImageEditorMaskImageHelpers.h"

#include "pixels/ImageEditorImageProcessing.h"
#include "platform/ImageLimits.h"

#include <algorithm>
#include <cstring>

namespace nilt {

std::optional<PlatformImage> imageApplyingMask(const PlatformImage& image, const PlatformImage& mask)
{
    const QRectF whole(QPointF(0, 0), image.size);
    return ImageEditorImageProcessing::renderedImage(image.size, [&](QPainter& painter, const QRectF& rect) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        ImageEditorImageProcessing::drawImage(painter, rect.height(), image, whole);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        ImageEditorImageProcessing::drawImage(painter, rect.height(), mask, whole);
    });
}

std::optional<PlatformImage> offsetImage(const PlatformImage& image, double dx, double dy)
{
    return ImageEditorImageProcessing::renderedImage(image.size, [&](QPainter& painter, const QRectF& rect) {
        ImageEditorImageProcessing::drawImage(painter, rect.height(), image, QRectF(QPointF(dx, dy), image.size));
    });
}

PlatformImage opaqueGrayImage(qint64 width, qint64 height, std::span<const uint8_t> bytes, QSizeF pointSize)
{
    const PlatformImage empty(pointSize, QImage());
    // The byte count is compared in 64 bits after the limits, so the product
    // cannot overflow.
    if (!ImageLimits::allows(width, height) || qint64(bytes.size()) != width * height)
        return empty;
    QImage bitmap(int(width), int(height), workingFormat);
    if (bitmap.isNull())
        return empty;
    for (int y = 0; y < int(height); ++y) {
        uint8_t* row = bitmap.scanLine(y);
        const uint8_t* values = bytes.data() + qint64(y) * width;
        for (int x = 0; x < int(width); ++x) {
            row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = values[x];
            row[4 * x + 3] = 255;
        }
    }
    return PlatformImage(pointSize, std::move(bitmap));
}

PlatformImage aspectFitThumbnail(double width, double height, const PlatformImage& image)
{
    const QSizeF box(width, height);
    const double scale = std::min(width / std::max(1.0, image.size.width()), height / std::max(1.0, image.size.height()));
    const QSizeF drawn(image.size.width() * scale, image.size.height() * scale);
    if (auto thumbnail = ImageEditorImageProcessing::centeredImage(image, box, box, drawn))
        return *thumbnail;
    return PlatformImage(box, QImage());
}

} // namespace nilt
