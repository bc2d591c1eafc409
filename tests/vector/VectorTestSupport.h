/*
 * Reads the alpha of single pixels and derives from it the box that drawn content covers, so tests
 * can check where something was painted. The pixel reads assume four bytes per pixel with alpha in
 * the last one.
 */
#pragma once

#include "platform/PlatformImage.h"

#include <QImage>
#include <QRect>

#include <optional>

namespace nilt::test {

// Byte 3 of a pixel is its alpha in RGBA8888, and in ARGB32 on little-endian machines. Coordinates
// are not checked and must lie inside the image.
inline int alphaAt(const QImage& image, int x, int y) { return image.constScanLine(y)[4 * x + 3]; }

inline int alphaAt(const PlatformImage& image, int x, int y) { return alphaAt(image.bitmap, x, y); }

// The bounding box of the pixels with any alpha, or nothing when none has.
inline std::optional<QRect> inkBounds(const QImage& image)
{
    // The bounds start inside out, so the first inked pixel sets all four. If there is none, right
    // stays at -1, which is how the empty case is told apart below.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (alphaAt(image, x, y) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return std::nullopt;
    // A QRect made from two points includes both corners, so a single inked pixel at (3, 4) gives
    // a box of 1 × 1.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace nilt::test
