#pragma once

#include <algorithm>
#include <cstddef>

namespace nilt {

// Walks the square window of radius r (cut at the border) over rows
// [first, end) of a width × height image, snaking: left to right on one row,
// right to left on the next, one row down in between. `change(index, sign)`
// adds (+1) or removes (−1) the pixel at row-major `index`; `visit(x, y)`
// sees the window of (x, y). Each step moves one column or one row of the
// window, so the work per pixel is O(min(r, size)), and a window as large as
// the image costs O(1) per pixel once it stops moving.
template <typename Change, typename Visit>
void snakeWindow(int width, int height, int r, int first, int end, Change&& change, Visit&& visit)
{
    if (first >= end)
        return;
    const auto column = [&](int x, int top, int bottom, int sign) {
        if (x < 0 || x >= width)
            return;
        for (int row = top; row <= bottom; ++row)
            change(std::size_t(row) * std::size_t(width) + std::size_t(x), sign);
    };
    const auto row = [&](int y, int left, int right, int sign) {
        if (y < 0 || y >= height)
            return;
        for (int x = left; x <= right; ++x)
            change(std::size_t(y) * std::size_t(width) + std::size_t(x), sign);
    };
    int top = std::max(0, first - r);
    int bottom = std::min(height - 1, first + r);
    for (int x = 0; x <= std::min(width - 1, r); ++x)
        column(x, top, bottom, 1);
    int x = 0;
    for (int y = first; y < end; ++y) {
        if (y > first) {
            const int left = std::max(0, x - r);
            const int right = std::min(width - 1, x + r);
            if (y - r - 1 >= 0)
                row(y - r - 1, left, right, -1);
            if (y + r < height)
                row(y + r, left, right, 1);
            top = std::max(0, y - r);
            bottom = std::min(height - 1, y + r);
        }
        const bool rightwards = (y - first) % 2 == 0;
        for (int step = 0; step < width; ++step) {
            if (step > 0) {
                if (rightwards) {
                    ++x;
                    column(x - r - 1, top, bottom, -1);
                    column(x + r, top, bottom, 1);
                } else {
                    --x;
                    column(x + r + 1, top, bottom, -1);
                    column(x - r, top, bottom, 1);
                }
            }
            visit(x, y);
        }
    }
}

} // namespace nilt
