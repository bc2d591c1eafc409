#pragma once

#include "platform/PlatformImage.h"

#include <QRect>

#include <cstdint>
#include <optional>
#include <span>

namespace nilt {

// Whether two images hold the same pixels at the same size, compared in the
// working format, so two encodings of one picture are equal. Edits use it to
// record nothing when they changed nothing.
[[nodiscard]] bool haveSamePixels(const PlatformImage& a, const PlatformImage& b);

// The pixels where two bitmaps of one size and one format (of whole bytes a
// pixel) differ, as their bounding rectangle: empty when they are equal,
// nothing when they cannot be compared byte for byte. It costs what
// haveSamePixels costs when they are equal, and tells the history where an
// edit wrote.
[[nodiscard]] std::optional<QRect> differingPixelBounds(const QImage& a, const QImage& b);
// The same for two masks of `width` × `height` bytes, one a pixel: nothing
// when either is not of that size.
[[nodiscard]] std::optional<QRect> differingByteBounds(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                                                       qint64 width, qint64 height);

} // namespace nilt
