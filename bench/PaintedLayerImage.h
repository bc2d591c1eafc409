#pragma once

#include "platform/WorkingFormat.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <random>

namespace nilt::bench {

// A 4096 x 4096 working image with what painted layers hold, and compress
// like: smooth gradients, sensor noise and a band of partial transparency
// fading out to fully clear. Built once.
inline const QImage& paintedLayerImage()
{
    static const QImage image = [] {
        constexpr int side = 4096;
        QImage result(side, side, QImage::Format_RGBA8888_Premultiplied);
        std::mt19937 random(42);
        for (int y = 0; y < side; ++y) {
            uchar* row = result.scanLine(y);
            for (int x = 0; x < side; ++x) {
                const int noise = int(random() % 7) - 3;
                const int alpha = x < side * 3 / 4 ? 255 : std::max(0, 255 - (x - side * 3 / 4) * 255 / (side / 8));
                const int straight[3] = {std::clamp(x * 255 / side + noise, 0, 255),
                                         std::clamp(y * 255 / side + noise, 0, 255),
                                         std::clamp((x + y) * 255 / (2 * side) + noise, 0, 255)};
                for (int c = 0; c < 3; ++c)
                    row[x * 4 + c] = uchar((straight[c] * alpha + 127) / 255);
                row[x * 4 + 3] = uchar(alpha);
            }
        }
        return result;
    }();
    return image;
}

// An opaque `side` x `side` working image of smooth colour ramps under a
// little noise: neither flat (which any scaler or filter handles fast) nor
// incompressible, as a photograph's rows are.
inline QImage rampsWithNoise(int side)
{
    QImage image(side, side, workingFormat);
    std::minstd_rand random(7);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const auto noise = std::uint32_t(random() & 15);
            const std::uint32_t r = (x * 255 / side + noise) & 255;
            const std::uint32_t g = (y * 255 / side + noise) & 255;
            const std::uint32_t b = ((x + y) * 127 / side) & 255;
            row[x] = r | (g << 8) | (b << 16) | 0xFF000000u; // RGBA8888 in memory order
        }
    }
    return image;
}

} // namespace nilt::bench
