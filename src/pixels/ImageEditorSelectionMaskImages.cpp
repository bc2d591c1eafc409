#include "pixels/ImageEditorSelectionMaskImages.h"

#include "platform/ImageLimits.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace nilt {

std::optional<PlatformImage> grayscaleImage(qint64 width, qint64 height, std::span<const std::uint8_t> bytes)
{
    const qint64 w = std::max<qint64>(1, width);
    const qint64 h = std::max<qint64>(1, height);
    qint64 count = 0;
    if (__builtin_mul_overflow(w, h, &count) || std::uint64_t(count) != bytes.size())
        return std::nullopt;
    if (!ImageLimits::allows(w, h))
        return std::nullopt;
    auto bitmap = makeWorkingBitmap(QSize(int(w), int(h)));
    if (!bitmap)
        return std::nullopt;
    for (qint64 y = 0; y < h; ++y) {
        const std::uint8_t* source = bytes.data() + y * w;
        uchar* target = bitmap->scanLine(int(y));
        for (qint64 x = 0; x < w; ++x)
            std::fill_n(target + 4 * x, 4, source[x]);
    }
    return PlatformImage(std::move(*bitmap));
}

std::optional<PlatformImage> grayscaleImageFitted(qint64 width, qint64 height, std::span<const std::uint8_t> bytes,
                                                  bool inverted, QSizeF targetSize)
{
    std::optional<PlatformImage> image;
    if (inverted) {
        std::vector<std::uint8_t> flipped(bytes.begin(), bytes.end());
        for (std::uint8_t& byte : flipped)
            byte = std::uint8_t(255 - byte);
        image = grayscaleImage(width, height, flipped);
    } else {
        image = grayscaleImage(width, height, bytes);
    }
    if (!image || image->size == targetSize)
        return image;
    if (!(targetSize.width() > 0) || !(targetSize.height() > 0))
        return std::nullopt;
    auto fitted = makeWorkingImage(targetSize);
    if (!fitted)
        return std::nullopt;
    QPainter painter(&fitted->bitmap);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(fitted->bitmap.size())), image->bitmap);
    painter.end();
    return fitted;
}

} // namespace nilt
