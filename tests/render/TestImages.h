/*
 * Builds small bitmaps from literal RGBA bytes and reads single pixels back as the same four-byte
 * type, so tests can compare and print them directly.
 */
#pragma once

// Small fixtures for pixel tests: images from rows of RGBA bytes.

#include "platform/PlatformImage.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nilt::testimages {

using Pixel = std::array<uint8_t, 4>;

// The width must not be 0, and pixels beyond the last full row are dropped: 5 pixels at width 2
// make 2 rows.
inline PlatformImage imageOf(int width, const std::vector<Pixel>& pixels, QSizeF pointSize = {})
{
    const int height = int(pixels.size()) / width;
    QImage bitmap(width, height, workingFormat);
    for (int y = 0; y < height; ++y)
        std::memcpy(bitmap.scanLine(y), pixels.data() + y * width, size_t(width) * 4);
    return PlatformImage(pointSize.isEmpty() ? QSizeF(width, height) : pointSize, bitmap);
}

inline PlatformImage filled(int width, int height, Pixel pixel)
{
    return imageOf(width, std::vector<Pixel>(size_t(width) * height, pixel));
}

inline Pixel pixelAt(const PlatformImage& image, int x, int y)
{
    // Converting first lets the byte offsets below hold for bitmaps in other formats.
    const QImage bitmap = toWorkingFormat(image.bitmap);
    Pixel p;
    std::memcpy(p.data(), bitmap.constScanLine(y) + 4 * x, 4);
    return p;
}

inline std::string describe(const Pixel& p)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]).toStdString();
}

} // namespace nilt::testimages
