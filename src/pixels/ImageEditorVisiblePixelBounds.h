#pragma once

#include "platform/PlatformImage.h"

#include <QImage>
#include <QRect>
#include <QRectF>

#include <cstdint>
#include <optional>

namespace nilt {

// The smallest pixel rectangle holding every pixel whose alpha is above 0;
// nothing for a null or wholly transparent image. Reads the alpha bytes row
// by row in place (premultiplied or straight RGBA8888, ARGB32 and their
// premultiplied forms); other formats are converted once.
[[nodiscard]] std::optional<QRect> visiblePixelBounds(const QImage& image);

// The same bounds in the image's points (y from the top row): a 2x image's
// single pixel at column 10, row 4 is (5, 2, 0.5, 0.5). Nothing without a
// bitmap or a visible pixel.
[[nodiscard]] std::optional<QRectF> visiblePixelBounds(const PlatformImage& image);
// The same from `pixels`, what visiblePixelBounds(image.bitmap) gave: for a
// caller that keeps the pixel bounds and needs both.
[[nodiscard]] std::optional<QRectF> visiblePixelBounds(const PlatformImage& image, const std::optional<QRect>& pixels);

// The bitmap bytes the calling thread has scanned for visible pixels so
// far, for tests that pin what a turn of the window's thread reads.
[[nodiscard]] std::int64_t visiblePixelBytesScannedOnThisThread();

} // namespace nilt
