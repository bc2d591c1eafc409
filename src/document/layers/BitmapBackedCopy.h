#pragma once

#include "platform/PlatformImage.h"

namespace nilt {

// A copy of `image` redrawn into a working bitmap of its own point size
// (1 × 1 when a side is not positive), for pixel work that needs a bitmap
// of the image's size. The given image itself when no bitmap can be made.
PlatformImage bitmapBackedCopy(const PlatformImage& image);

} // namespace nilt
