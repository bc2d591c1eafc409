/*
 * Finds the box around the selected bytes of a mask. Each row is scanned inward from both ends,
 * stopping at the first selected byte met on either side, and pixelBounds merges the spans that
 * RowScanner finds.
 */
#include "document/selection/ImageEditorSelectionMaskBounds.h"

#include <algorithm>
#include <cstring>

namespace nilt::ImageEditorSelectionMaskBounds {
namespace {

// Unselected runs are skipped eight bytes at a time from both ends of a row.
struct RowScanner {
    std::uint8_t unselected;
    std::uint64_t unselectedWord;

    bool isSelected(std::uint8_t byte) const { return byte != unselected; }

    bool wordIsUnselected(const std::uint8_t* bytes) const
    {
        // Copied rather than read through a cast pointer, since a row may start at any address.
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        return word == unselectedWord;
    }

    // The first selected column, or `width` when there is none.
    qint64 first(const std::uint8_t* row, qint64 width) const
    {
        qint64 x = 0;
        while (x + 8 <= width && wordIsUnselected(row + x))
            x += 8;
        while (x < width && !isSelected(row[x]))
            ++x;
        return x;
    }

    // The last selected column at or after `from` (which is selected).
    qint64 last(const std::uint8_t* row, qint64 width, qint64 from) const
    {
        qint64 end = width;
        // Strictly beyond `from`, so the known selected column is not skipped. With width 20 and
        // just column 3 selected, `end` goes 20, 12, 4 and the result is 3.
        while (end - 8 > from && wordIsUnselected(row + end - 8))
            end -= 8;
        while (end - 1 > from && !isSelected(row[end - 1]))
            --end;
        return end - 1;
    }
};

} // namespace

std::optional<PixelBounds> pixelBounds(std::span<const std::uint8_t> alpha, qint64 width, qint64 height, bool inverted)
{
    qint64 count = 0;
    if (width <= 0 || height <= 0 || __builtin_mul_overflow(width, height, &count)
        || std::uint64_t(count) != alpha.size())
        return std::nullopt;
    // The word is the unselected byte repeated eight times, so both fields must change together.
    const RowScanner scanner{inverted ? std::uint8_t(255) : std::uint8_t(0),
                             inverted ? ~std::uint64_t(0) : std::uint64_t(0)};
    std::optional<PixelBounds> bounds;
    for (qint64 y = 0; y < height; ++y) {
        const std::uint8_t* row = alpha.data() + y * width;
        const qint64 first = scanner.first(row, width);
        if (first == width)
            continue;
        const qint64 last = scanner.last(row, width, first);
        if (!bounds) {
            bounds = PixelBounds{first, y, last, y};
        } else {
            bounds->minX = std::min(bounds->minX, first);
            bounds->maxX = std::max(bounds->maxX, last);
            // Rows come in ascending order, so the latest one is the maximum and minY stays as
            // first set.
            bounds->maxY = y;
        }
    }
    return bounds;
}

} // namespace nilt::ImageEditorSelectionMaskBounds
