/*
 * Turns point sizes into pixel sizes and those into cleared bitmaps, a size that cannot be used
 * ending the chain with an empty optional. A per-thread depth decides whether a refused allocation
 * is thrown or returned as nothing.
 */
#include "platform/PlatformImage.h"

#include "platform/ImageLimits.h"
#include "platform/LargeImageBuffer.h"
#include "platform/Numeric.h"
#include "platform/StraightAlpha.h"

#include <algorithm>
#include <new>

namespace nilt {

namespace {

// A depth rather than a flag, so that when scopes nest, the end of the inner one leaves the outer
// in force.
thread_local int refusedBitmapsThrowDepth = 0;

} // namespace

RefusedBitmapsThrow::RefusedBitmapsThrow() { ++refusedBitmapsThrowDepth; }

RefusedBitmapsThrow::~RefusedBitmapsThrow() { --refusedBitmapsThrowDepth; }

bool RefusedBitmapsThrow::here() { return refusedBitmapsThrowDepth > 0; }

QSize PlatformImage::pixelSize() const
{
    if (hasBitmap())
        return bitmap.size();
    return pixelSizeForPoints(size).value_or(QSize());
}

std::optional<QSize> pixelSizeForPoints(QSizeF points)
{
    const auto width = checkedRounded<int>(points.width());
    const auto height = checkedRounded<int>(points.height());
    if (!width || !height)
        return std::nullopt;
    // 10.5 by 0.2 points gives 11 by 1 pixels; zero and negative sides also become 1.
    return QSize(std::max(*width, 1), std::max(*height, 1));
}

std::optional<QImage> makeWorkingBitmap(QSize pixels)
{
    if (!ImageLimits::allows(pixels.width(), pixels.height()))
        return std::nullopt;
    // Transparent is every byte zero.
    QImage image = clearedLargeImage(pixels, workingFormat);
    // A size beyond the limits has already returned nothing, so it never throws here, even under a
    // RefusedBitmapsThrow.
    if (image.isNull()) {
        if (RefusedBitmapsThrow::here())
            throw std::bad_alloc();
        return std::nullopt;
    }
    return image;
}

std::optional<QImage> makeWorkingBitmap(QSizeF points)
{
    const auto pixels = pixelSizeForPoints(points);
    if (!pixels)
        return std::nullopt;
    return makeWorkingBitmap(*pixels);
}

std::optional<PlatformImage> makeWorkingImage(QSizeF points)
{
    auto bitmap = makeWorkingBitmap(points);
    if (!bitmap)
        return std::nullopt;
    return PlatformImage(points, std::move(*bitmap));
}

QImage toWorkingFormat(const QImage& image)
{
    // The image returned here shares its pixels with the argument until one of them is written.
    if (image.isNull() || image.format() == workingFormat)
        return image;
    // Straight sources go through our own premultiply so a later PNG round
    // trip gives back the same bytes.
    return toPremultipliedRgba8888(image);
}

} // namespace nilt
