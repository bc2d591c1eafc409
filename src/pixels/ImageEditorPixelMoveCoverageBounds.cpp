/*
 * Finds the box around the non-zero bytes of a coverage mask and works out where that box lands
 * after a move. Both steps use half-open ranges, so the result of the first can be passed straight
 * to the second. Columns and rows are shifted independently by one helper.
 */
#include "pixels/ImageEditorPixelMoveCoverageBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nilt {
namespace {

// The shifted range, in doubles until clamped so a huge offset cannot
// overflow an int.
std::optional<ImageEditorPixelMoveCoverageBounds::Range> shiftedRange(ImageEditorPixelMoveCoverageBounds::Range range,
                                                                      double offset, int limit)
{
    // With a limit of 100, the range 10 to 20 moved by 2.5 becomes 11 to 24: 12.5 floors to 12 and
    // loses 1, 22.5 rounds up to 23 and gains 1. Moved by 200, both ends clamp to 100 and the
    // range is empty.
    const double lower = std::max(0.0, std::min(std::floor(range.lower + offset) - 1, double(limit)));
    const double upper = std::max(lower, std::min(std::ceil(range.upper + offset) + 1, double(limit)));
    if (!(upper > lower))
        return std::nullopt;
    return ImageEditorPixelMoveCoverageBounds::Range{int(lower), int(upper)};
}

} // namespace

std::optional<ImageEditorPixelMoveCoverageBounds>
ImageEditorPixelMoveCoverageBounds::ofMask(std::span<const uchar> coverage, int width, int height)
{
    if (width <= 0 || height <= 0 || std::int64_t(coverage.size()) < std::int64_t(width) * height)
        return std::nullopt;
    int minX = width, maxX = -1, minY = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        const uchar* row = coverage.data() + std::size_t(y) * std::size_t(width);
        const uchar* first = std::find_if(row, row + width, [](uchar c) { return c != 0; });
        if (first == row + width)
            continue;
        int last = width - 1;
        // This needs no lower bound check, because the row is known to hold a non-zero byte at
        // which the loop stops.
        while (row[last] == 0)
            --last;
        minX = std::min(minX, int(first - row));
        maxX = std::max(maxX, last);
        if (minY < 0)
            minY = y;
        maxY = y;
    }
    if (minY < 0)
        return std::nullopt;
    // The scan tracks inclusive maxima; adding 1 makes them half-open, so a single covered pixel
    // at column 5 gives 5 to 6.
    return ImageEditorPixelMoveCoverageBounds{{minX, maxX + 1}, {minY, maxY + 1}};
}

std::optional<ImageEditorPixelMoveCoverageBounds>
ImageEditorPixelMoveCoverageBounds::shifted(int width, int height, const ImageEditorPixelMoveCoverageBounds& bounds,
                                            double dx, double dy)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return std::nullopt;
    const auto columns = shiftedRange(bounds.columns, dx, width);
    const auto rows = shiftedRange(bounds.rows, dy, height);
    // A box pushed off the image along one axis touches no pixels, whatever the other axis gives.
    if (!columns || !rows)
        return std::nullopt;
    return ImageEditorPixelMoveCoverageBounds{*columns, *rows};
}

} // namespace nilt
