#pragma once

#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

#include <QImage>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

// A mask as a coverage image: max(1, width) x max(1, height) pixels, each
// premultiplied white at the byte's coverage (v, v, v, v), point size equal
// to the pixel size. Nothing when the byte count differs or the image would
// be beyond the image limits.
std::optional<PlatformImage> grayscaleImage(qint64 width, qint64 height, std::span<const std::uint8_t> bytes);

// Whether every pixel of `bitmap`, a working bitmap, is as grayscaleImage
// makes them: its four bytes alike. The bitmaps grayscaleImage made and
// those noted below are known by their cache key, which a write changes,
// and are not read; another is read whole (a 4096 x 4096 mask's 64 MiB), and
// known once found so. Any thread.
[[nodiscard]] bool isGrayscaleBitmap(const QImage& bitmap);
// Whether it is known so, without reading it.
[[nodiscard]] bool isKnownGrayscaleBitmap(const QImage& bitmap);
// Notes `bitmap` as grayscale, as its maker knows it is (a mask made white,
// a grayscale one written where only grayscale pixels went), so that the
// question above reads nothing.
void noteGrayscaleBitmap(const QImage& bitmap);
// The pixels isGrayscaleBitmap read on the application object's thread, in
// the process.
[[nodiscard]] std::int64_t grayscalePixelsReadOnMainThread();

// The same, with every byte v replaced by 255 - v first when `inverted`, and
// redrawn stretched (copy) to `targetSize` unless it already has exactly that
// point size.
std::optional<PlatformImage> grayscaleImageFitted(qint64 width, qint64 height, std::span<const std::uint8_t> bytes,
                                                  bool inverted, QSizeF targetSize);

// A mask as an opaque preview: white where the byte at y x w + x exists and
// is not 0, black elsewhere (the bytes may be fewer or more than the
// pixels). Nothing when the bitmap cannot be made.
std::optional<PlatformImage> blackAndWhiteImage(qint64 width, qint64 height, std::span<const std::uint8_t> bytes);

// Appends the colour unless one already listed lies within 0.01 of it
// (Euclidean, over red, green and blue).
void appendDistinctColor(const RGBAColor& color, std::vector<RGBAColor>& colors);

// Up to 48 distinct opaque colours of the selected pixels whose alpha is
// above 8, spread evenly over them in scan order (first and last always).
// `pixels` is a premultiplied RGBA buffer on the mask's grid with
// `bytesPerRow`; a buffer too short for the mask gives no colours rather
// than a read past its end.
std::vector<RGBAColor> selectedPixelColorSamples(qint64 width, qint64 height, std::span<const std::uint8_t> mask,
                                                 std::span<const std::uint8_t> pixels, qint64 bytesPerRow);

} // namespace nilt
