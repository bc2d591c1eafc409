#include "canvas/ImageEditorCanvasDisplayImageCache.h"

#include "platform/ParallelRows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace nilt {
namespace {

bool isPremultiplied32(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGBA8888_Premultiplied;
}

QSize halvedSize(QSize size) { return {std::max(1, (size.width() + 1) / 2), std::max(1, (size.height() + 1) / 2)}; }

// The pixels of `target` in `rect` as 2 × 2 averages of `source` (a
// premultiplied 32-bit image twice its size, rounded up).
void halveInto(const QImage& source, QImage& target, const QRect& rect)
{
    const int width = source.width();
    const int height = source.height();
    const QRect within = rect.intersected(target.rect());
    if (within.isEmpty())
        return;
    // Detached once here: the bands write their rows through the pointer.
    uchar* const bits = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    // Rows in bands on helper threads: a 4096 × 4096 canvas halves 64 MiB.
    parallelRows(within.height(), 64, [&](int first, int end) {
        for (int y = within.top() + first; y < within.top() + end; ++y) {
            const auto* row0 = reinterpret_cast<const std::uint32_t*>(source.constScanLine(2 * y));
            const auto* row1 =
                reinterpret_cast<const std::uint32_t*>(source.constScanLine(std::min(2 * y + 1, height - 1)));
            auto* out = reinterpret_cast<std::uint32_t*>(bits + y * bytesPerLine);
            for (int x = within.left(); x <= within.right(); ++x) {
                const int x0 = 2 * x;
                const int x1 = std::min(x0 + 1, width - 1);
                const std::uint32_t a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
                // Two bytes at a time in 16-bit lanes: a sum of four bytes fits in 10 bits.
                const std::uint32_t low =
                    (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu) + 0x00020002u;
                const std::uint32_t high = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu)
                                           + ((c >> 8) & 0x00FF00FFu) + ((d >> 8) & 0x00FF00FFu) + 0x00020002u;
                out[x] = ((low >> 2) & 0x00FF00FFu) | (((high >> 2) & 0x00FF00FFu) << 8);
            }
        }
    });
}

} // namespace

const QImage& ImageEditorCanvasDisplayImageCache::image(const QImage& source, int level,
                                                        std::span<const SourceChange> changes)
{
    if (source.isNull()) {
        clear();
        static const QImage none;
        return none;
    }
    if (!reduced_.empty() && key_ != source.cacheKey() && isPremultiplied32(source.format()) && reduced_.size() > 1
        && reduced_[1].size() == halvedSize(source.size())) {
        const auto first = std::ranges::find(changes, key_, &SourceChange::fromKey);
        const auto last = std::ranges::find(first, changes.end(), source.cacheKey(), &SourceChange::toKey);
        bool unbroken = last != changes.end();
        for (auto step = first; unbroken && step != last; ++step)
            unbroken = step->toKey == (step + 1)->fromKey;
        if (unbroken) {
            update(source, std::span(first, last + 1));
            key_ = source.cacheKey();
        }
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

void ImageEditorCanvasDisplayImageCache::update(const QImage& source, std::span<const SourceChange> changes)
{
    std::vector<QRect> changed;
    for (const SourceChange& change : changes) {
        for (const QRect& rect : change.rects) {
            if (const QRect within = rect.intersected(source.rect()); !within.isEmpty())
                changed.push_back(within);
        }
    }
    for (std::size_t level = 0; level < reduced_.size(); ++level) {
        const QImage& from = level == 0 ? source : reduced_[level];
        if (level > 0) {
            // A screen copy that is the level itself would be copied by the write.
            if (level < display_.size() && display_[level].constBits() == reduced_[level].constBits())
                display_[level] = QImage();
            for (QRect& rect : changed) {
                rect = QRect(QPoint(rect.left() / 2, rect.top() / 2), QPoint(rect.right() / 2, rect.bottom() / 2));
                halveInto(level == 1 ? source : reduced_[level - 1], reduced_[level], rect);
            }
        }
        if (level >= display_.size() || display_[level].isNull())
            continue;
        QImage& shown = display_[level];
        if (from.format() == QImage::Format_ARGB32_Premultiplied) {
            shown = from;
            continue;
        }
        for (const QRect& rect : changed) {
            const QImage part = from.copy(rect).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < rect.height(); ++y)
                std::memcpy(shown.scanLine(rect.top() + y) + qsizetype(rect.left()) * 4, part.constScanLine(y),
                            std::size_t(rect.width()) * 4);
        }
    }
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
    if (source.width() <= 0 || source.height() <= 0)
        return {};
    QImage result(halvedSize(source.size()), source.format());
    if (result.isNull())
        return {};
    halveInto(source, result, result.rect());
    return result;
}

} // namespace nilt
