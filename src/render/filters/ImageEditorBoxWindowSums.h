#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace nilt {

// Sums of R, G and B over the square window of radius r around each pixel of
// one row, the window cut at the image border. Column sums slide down one row
// at a time and a prefix over them gives any window, so the cost per pixel
// does not depend on r and the memory is a few rows. The sums are exact
// integers: any order of adding gives the same means.
class BoxWindowSums {
public:
    BoxWindowSums(const uint8_t* rgba, int width, int height, int radius)
        : rgba_(rgba),
          width_(width),
          height_(height),
          radius_(radius),
          columns_(size_t(width) * 3, 0),
          prefix_(size_t(width + 1) * 3, 0)
    {}

    // Positions the window on row y (the first call, or any row).
    void moveTo(int y)
    {
        std::fill(columns_.begin(), columns_.end(), 0);
        top_ = std::max(0, y - radius_);
        bottom_ = std::min(height_ - 1, y + radius_);
        for (int row = top_; row <= bottom_; ++row)
            addRow(row, 1);
        y_ = y;
        buildPrefix();
    }

    // Moves the window one row down.
    void next()
    {
        const int y = y_ + 1;
        const int top = std::max(0, y - radius_);
        const int bottom = std::min(height_ - 1, y + radius_);
        if (top > top_)
            addRow(top_, -1);
        if (bottom > bottom_)
            addRow(bottom, 1);
        top_ = top;
        bottom_ = bottom;
        y_ = y;
        buildPrefix();
    }

    int64_t sum(int channel, int x) const
    {
        const int x0 = std::max(0, x - radius_);
        const int x1 = std::min(width_ - 1, x + radius_);
        const int64_t* p = prefix_.data() + size_t(channel) * size_t(width_ + 1);
        return p[x1 + 1] - p[x0];
    }

    int count(int x) const
    {
        const int x0 = std::max(0, x - radius_);
        const int x1 = std::min(width_ - 1, x + radius_);
        return (x1 - x0 + 1) * (bottom_ - top_ + 1);
    }

private:
    void addRow(int row, int sign)
    {
        const uint8_t* p = rgba_ + size_t(row) * size_t(width_) * 4;
        int64_t* r = columns_.data();
        int64_t* g = r + width_;
        int64_t* b = g + width_;
        for (int x = 0; x < width_; ++x, p += 4) {
            r[x] += sign * p[0];
            g[x] += sign * p[1];
            b[x] += sign * p[2];
        }
    }

    void buildPrefix()
    {
        for (int c = 0; c < 3; ++c) {
            const int64_t* col = columns_.data() + size_t(c) * size_t(width_);
            int64_t* p = prefix_.data() + size_t(c) * size_t(width_ + 1);
            p[0] = 0;
            for (int x = 0; x < width_; ++x)
                p[x + 1] = p[x] + col[x];
        }
    }

    const uint8_t* rgba_;
    int width_;
    int height_;
    int radius_;
    int top_ = 0;
    int bottom_ = -1;
    int y_ = 0;
    std::vector<int64_t> columns_;
    std::vector<int64_t> prefix_;
};

} // namespace nilt
