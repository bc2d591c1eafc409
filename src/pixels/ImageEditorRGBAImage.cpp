/*
 * Copies pixels row by row between a PlatformImage and a packed buffer in which row y starts at y
 * × width × 4. Both directions check the size before any byte arithmetic or allocation, and report
 * failure as an empty optional.
 */
#include "pixels/ImageEditorRGBAImage.h"

#include "platform/ConversionsOnThisThread.h"
#include "platform/ImageLimits.h"

#include <cstring>

namespace nilt::ImageEditorRGBAImage {

std::optional<std::vector<std::uint8_t>> premultipliedBytes(const PlatformImage& image, int width, int height)
{
    if (width < 1 || height < 1 || !ImageLimits::allows(width, height) || !image.hasBitmap())
        return std::nullopt;
    QImage source = image.bitmap;
    if (source.size() != QSize(width, height))
        source = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The row copies below rely on this format, four bytes a pixel in R, G, B, A order.
    source = convertedOnThisThread(source, QImage::Format_RGBA8888_Premultiplied);
    if (source.isNull())
        return std::nullopt;
    const auto rowBytes = std::size_t(width) * 4;
    std::vector<std::uint8_t> bytes(rowBytes * std::size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(bytes.data() + rowBytes * std::size_t(y), source.constScanLine(y), rowBytes);
    return bytes;
}

std::optional<PlatformImage> image(int width, int height, std::span<const std::uint8_t> bytes, QSizeF pointSize)
{
    if (width < 1 || height < 1 || !ImageLimits::allows(width, height))
        return std::nullopt;
    const auto rowBytes = std::size_t(width) * 4;
    // The exact length keeps the row copies within the span: 3 × 2 pixels need 24 bytes, and the
    // last row takes bytes 12 to 23.
    if (bytes.size() != rowBytes * std::size_t(height))
        return std::nullopt;
    QImage bitmap(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return std::nullopt;
    for (int y = 0; y < height; ++y)
        std::memcpy(bitmap.scanLine(y), bytes.data() + rowBytes * std::size_t(y), rowBytes);
    return PlatformImage(pointSize, std::move(bitmap));
}

} // namespace nilt::ImageEditorRGBAImage
