#include "pixels/ImageEditorVisiblePixelBounds.h"

#include <algorithm>
#include <cstring>

namespace nilt {
namespace {

// The byte offset of alpha within a pixel of a 32-bit format.
std::optional<int> alphaOffset(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return 3;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QRect> visiblePixelBounds(const QImage& source)
{
    if (source.isNull())
        return std::nullopt;
    if (!source.hasAlphaChannel())
        return source.rect();
    QImage converted;
    std::optional<int> offset = alphaOffset(source.format());
    if (!offset) {
        converted = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        offset = 3;
    }
    const QImage& image = converted.isNull() ? source : converted;
    const int width = image.width();
    int minX = width, maxX = -1, minY = -1, maxY = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y) + *offset;
        int first = -1;
        for (int x = 0; x < width; ++x) {
            if (row[4 * x] != 0) {
                first = x;
                break;
            }
        }
        if (first < 0)
            continue;
        // Only the part of the row outside the bounds so far can widen them.
        int last = first;
        for (int x = width - 1; x > std::max(first, maxX); --x) {
            if (row[4 * x] != 0) {
                last = x;
                break;
            }
        }
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        if (minY < 0)
            minY = y;
        maxY = y;
    }
    if (minY < 0)
        return std::nullopt;
    return QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

std::optional<QRectF> visiblePixelBounds(const PlatformImage& image)
{
    if (!image.hasBitmap() || image.bitmap.width() == 0 || image.bitmap.height() == 0)
        return std::nullopt;
    const std::optional<QRect> pixels = visiblePixelBounds(image.bitmap);
    if (!pixels)
        return std::nullopt;
    const double sx = image.size.width() / image.bitmap.width();
    const double sy = image.size.height() / image.bitmap.height();
    return QRectF(pixels->x() * sx, pixels->y() * sy, pixels->width() * sx, pixels->height() * sy);
}

} // namespace nilt
