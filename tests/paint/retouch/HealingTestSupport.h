/*
 * Supplies the healing tests with pixel buffers that are painted by a function and read back by
 * coordinates, and with repeatable random images. The constructor and randomPixels both go through
 * paint, which calls set for each pixel.
 */
#pragma once

#include <QPointF>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace nilt::test {

using Rgba = std::array<int, 4>; // premultiplied bytes

// A pixel buffer (R G B A premultiplied, rows from the top) painted by a
// function of the pixel.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    Pixels(int w, int h, Rgba fill = {0, 0, 0, 0}) : width(w), height(h), bytes(std::size_t(w) * std::size_t(h) * 4)
    {
        paint([&](int, int) { return fill; });
    }

    void paint(const std::function<Rgba(int x, int y)>& colour)
    {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                set(x, y, colour(x, y));
        }
    }
    // Nothing is range-checked: x and y must lie inside the buffer, and values outside 0 to 255
    // wrap.
    void set(int x, int y, Rgba c)
    {
        for (int i = 0; i < 4; ++i)
            bytes[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(i)] =
                std::uint8_t(c[std::size_t(i)]);
    }
    Rgba at(int x, int y) const
    {
        const std::uint8_t* p = bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

inline Pixels randomPixels(int w, int h, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    Pixels pixels(w, h);
    pixels.paint([&](int, int) {
        // Alpha is drawn first so that each colour can be scaled to at most alpha, as
        // premultiplied data requires: 200 with alpha 128 becomes 100.
        const int a = byte(random);
        return Rgba{byte(random) * a / 255, byte(random) * a / 255, byte(random) * a / 255, a};
    });
    return pixels;
}

} // namespace nilt::test
