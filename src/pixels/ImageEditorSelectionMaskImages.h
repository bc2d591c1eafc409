#pragma once

#include "platform/PlatformImage.h"

#include <QSizeF>

#include <cstdint>
#include <optional>
#include <span>

namespace nilt {

// A mask as a coverage image: max(1, width) x max(1, height) pixels, each
// premultiplied white at the byte's coverage (v, v, v, v), point size equal
// to the pixel size. Nothing when the byte count differs or the image would
// be beyond the image limits.
std::optional<PlatformImage> grayscaleImage(qint64 width, qint64 height, std::span<const std::uint8_t> bytes);

// The same, with every byte v replaced by 255 - v first when `inverted`, and
// redrawn stretched (copy) to `targetSize` unless it already has exactly that
// point size.
std::optional<PlatformImage> grayscaleImageFitted(qint64 width, qint64 height, std::span<const std::uint8_t> bytes,
                                                  bool inverted, QSizeF targetSize);

} // namespace nilt
