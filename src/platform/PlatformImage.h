#pragma once

#include "platform/WorkingFormat.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

#include <optional>

namespace nilt {

// An image as the editor's operations see it: a size in points and, unless
// the image is only a size, one bitmap. Working bitmaps are
// RGBA8888_Premultiplied, top row first. QImage is implicitly shared, so
// copying a PlatformImage never copies pixels.
struct PlatformImage {
    QSizeF size{0, 0}; // QSizeF() would be -1 by -1
    QImage bitmap;

    PlatformImage() = default;
    PlatformImage(QSizeF pointSize, QImage image) : size(pointSize), bitmap(std::move(image)) {}
    // A bitmap whose point size equals its pixel size.
    explicit PlatformImage(QImage image) : size(image.size()), bitmap(std::move(image)) {}

    bool hasBitmap() const { return !bitmap.isNull(); }
    bool isEmpty() const { return bitmap.isNull() && size.isEmpty(); }

    // The pixel size of the bitmap, or of the point size when there is none.
    QSize pixelSize() const;

    // Two images are the same when they share the bitmap and size; pixel
    // equality is a separate, explicit question.
    friend bool operator==(const PlatformImage& a, const PlatformImage& b)
    {
        return a.size == b.size && a.bitmap.cacheKey() == b.bitmap.cacheKey();
    }
};

// The pixel size for a point size: each side rounded half away from zero,
// at least 1. Nothing when a side is not finite or too large to be an int.
std::optional<QSize> pixelSizeForPoints(QSizeF points);

// A cleared working bitmap for a point size, or nothing when the size is
// not finite or beyond the image limits.
std::optional<QImage> makeWorkingBitmap(QSizeF points);
std::optional<QImage> makeWorkingBitmap(QSize pixels);

// A cleared working image of a point size (point size kept, pixels rounded).
std::optional<PlatformImage> makeWorkingImage(QSizeF points);

// The bitmap converted to the working format (a no-op when it already is).
QImage toWorkingFormat(const QImage& image);

} // namespace nilt
