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
// not finite or beyond the image limits, or memory is refused (but see
// RefusedBitmapsThrow).
std::optional<QImage> makeWorkingBitmap(QSizeF points);
std::optional<QImage> makeWorkingBitmap(QSize pixels);

// A cleared working image of a point size (point size kept, pixels rounded).
std::optional<PlatformImage> makeWorkingImage(QSizeF points);

// While one lives, a working bitmap of a size the limits allow that memory
// refuses on this thread throws std::bad_alloc rather than giving nothing:
// for work where a picture left out is a wrong picture, not one that can go
// without. A composite opens one: a clip, a mask or a layer that came out
// as nothing drew the layers unclipped, unmasked or missing, with no word.
class RefusedBitmapsThrow {
public:
    RefusedBitmapsThrow();
    ~RefusedBitmapsThrow();
    RefusedBitmapsThrow(const RefusedBitmapsThrow&) = delete;
    RefusedBitmapsThrow& operator=(const RefusedBitmapsThrow&) = delete;
    [[nodiscard]] static bool here();
};

// The bitmap converted to the working format (a no-op when it already is).
QImage toWorkingFormat(const QImage& image);

} // namespace nilt
