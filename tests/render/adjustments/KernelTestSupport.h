/*
 * Builds working-format bitmaps from premultiplied pixel lists or a seed, and reads, validates and
 * compares them byte by byte. Nothing here converts formats, so the readers expect bitmaps in the
 * same four-byte RGBA layout the builders produce.
 */
#pragma once

#include "platform/PlatformImage.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace nilt::test {

using Pixel = std::array<int, 4>; // premultiplied R, G, B, A bytes

// A working bitmap of `width` columns filled row by row from `pixels`.
inline QImage imageOf(int width, const std::vector<Pixel>& pixels)
{
    const int height = int(pixels.size()) / width;
    QImage image(width, height, workingFormat);
    for (int i = 0; i < int(pixels.size()); ++i) {
        uchar* p = image.scanLine(i / width) + 4 * (i % width);
        // Values are cut to a byte, so 256 would be stored as 0.
        for (int c = 0; c < 4; ++c)
            p[c] = uchar(pixels[std::size_t(i)][std::size_t(c)]);
    }
    return image;
}

inline PlatformImage platformImageOf(int width, const std::vector<Pixel>& pixels)
{
    return PlatformImage(imageOf(width, pixels));
}

inline Pixel pixelAt(const QImage& image, int x, int y)
{
    const uchar* p = image.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

inline std::vector<Pixel> pixelsOf(const QImage& image)
{
    std::vector<Pixel> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(pixelAt(image, x, y));
    }
    return pixels;
}

// Valid premultiplied pixels: opaque, transparent and in between.
inline QImage randomImage(int width, int height, unsigned seed, bool opaque = false)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    QImage image(width, height, workingFormat);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uchar* p = image.scanLine(y) + 4 * x;
            int a = opaque ? 255 : byte(random);
            // A quarter of the drawn alphas are pushed to the extremes, so fully clear and opaque
            // pixels are common: 8 becomes 0 and 12 becomes 255.
            if (!opaque && a % 4 == 0)
                a = (a % 8 == 0) ? 0 : 255;
            // The division rounds down, so no colour exceeds its alpha: 200 at alpha 100 gives 78.
            // A clear pixel gets 0 without a draw.
            for (int c = 0; c < 3; ++c)
                p[c] = uchar(a == 0 ? 0 : byte(random) * a / 255);
            p[3] = uchar(a);
        }
    }
    return image;
}

// The image with every pixel's colour bytes at most its alpha byte.
inline bool isValidPremultiplied(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const uchar* p = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3])
                return false;
        }
    }
    return true;
}

// Sizes come from a, so b must be at least as large; alpha bytes count too, and an empty a gives
// 0.
inline int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width() * 4; ++x)
            largest = std::max(largest, std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])));
    }
    return largest;
}

} // namespace nilt::test
