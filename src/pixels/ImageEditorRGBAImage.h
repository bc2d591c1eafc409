#pragma once

#include "platform/PlatformImage.h"

#include <QSizeF>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

// The two crossings between an image and the byte buffers the pixel kernels
// work on: width × height × 4 bytes, R G B A, colour premultiplied by alpha,
// rows from the top.
namespace ImageEditorRGBAImage {

// The image drawn at width × height into a zeroed buffer, without
// interpolation. Nothing for a size that is not positive or beyond the image
// limits, or an image without a bitmap.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> premultipliedBytes(const PlatformImage& image, int width,
                                                                          int height);

// An image of `pointSize` holding a copy of `bytes`. Nothing when the size is
// not positive or beyond the image limits, or the buffer's length is not
// width × height × 4.
[[nodiscard]] std::optional<PlatformImage> image(int width, int height, std::span<const std::uint8_t> bytes,
                                                 QSizeF pointSize);

} // namespace ImageEditorRGBAImage

} // namespace nilt
