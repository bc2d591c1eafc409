#include "canvas/ImageEditorCanvasDisplayImageCache.h"

#include <algorithm>
#include <cstdint>

namespace nilt {
namespace {

bool isPremultiplied32(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGBA8888_Premultiplied;
}

} // namespace

const QImage& ImageEditorCanvasDisplayImageCache::image(const QImage& source, int level)
{
    if (source.isNull()) {
        clear();
        static const QImage none;
        return none;
    }
    if (reduced_.empty() || key_ != source.cacheKey()) {
        clear();
        key_ = source.cacheKey();
        // Level 0 is the source itself, never held here: a bitmap the cache
        // shared could not be written in place by its owner.
        reduced_.emplace_back();
    }
    const auto levelImage = [&](std::size_t index) -> const QImage& { return index == 0 ? source : reduced_[index]; };
    while (int(reduced_.size()) <= level) {
        const QImage& last = levelImage(reduced_.size() - 1);
        if (last.width() <= 1 && last.height() <= 1)
            break;
        reduced_.push_back(halved(last));
    }
    const auto index = std::size_t(std::clamp(level, 0, int(reduced_.size()) - 1));
    if (display_.size() < reduced_.size())
        display_.resize(reduced_.size());
    QImage& shown = display_[index];
    if (shown.isNull()) {
        const QImage& reduced = levelImage(index);
        shown = reduced.format() == QImage::Format_ARGB32_Premultiplied
                    ? reduced
                    : reduced.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return shown;
}

void ImageEditorCanvasDisplayImageCache::clear()
{
    reduced_.clear();
    display_.clear();
    key_ = 0;
}

QImage ImageEditorCanvasDisplayImageCache::halved(const QImage& image)
{
    const QImage source =
        isPremultiplied32(image.format()) ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = source.width();
    const int height = source.height();
    if (width <= 0 || height <= 0)
        return {};
    const int halfWidth = std::max(1, (width + 1) / 2);
    const int halfHeight = std::max(1, (height + 1) / 2);
    QImage result(halfWidth, halfHeight, source.format());
    if (result.isNull())
        return {};
    for (int y = 0; y < halfHeight; ++y) {
        const auto* row0 = reinterpret_cast<const std::uint32_t*>(source.constScanLine(2 * y));
        const auto* row1 = reinterpret_cast<const std::uint32_t*>(source.constScanLine(std::min(2 * y + 1, height - 1)));
        auto* out = reinterpret_cast<std::uint32_t*>(result.scanLine(y));
        for (int x = 0; x < halfWidth; ++x) {
            const int x0 = 2 * x;
            const int x1 = std::min(x0 + 1, width - 1);
            const std::uint32_t a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
            // Two bytes at a time in 16-bit lanes: a sum of four bytes fits in 10 bits.
            const std::uint32_t low = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu)
                                    + 0x00020002u;
            const std::uint32_t high = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu)
                                     + ((c >> 8) & 0x00FF00FFu) + ((d >> 8) & 0x00FF00FFu) + 0x00020002u;
            out[x] = ((low >> 2) & 0x00FF00FFu) | (((high >> 2) & 0x00FF00FFu) << 8);
        }
    }
    return result;
}

} // namespace nilt
