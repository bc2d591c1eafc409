#pragma once

#include "platform/PlatformImage.h"

namespace nilt {

// A copy of `image` redrawn into a working bitmap of its own point size
// (1 × 1 when a side is not positive), for pixel work that needs a bitmap
// of the image's size. The given image itself when it is such a bitmap
// already (a redraw would give the same bytes; a writer of the shared
// bitmap copies it), or when no bitmap can be made.
PlatformImage bitmapBackedCopy(const PlatformImage& image);

// Whether `image` has the bytes bitmapBackedCopy would give it: a working
// bitmap of its point size at one pixel per pixel, whatever colour space
// it is tagged with.
bool hasBitmapBackedBytes(const PlatformImage& image);

} // namespace nilt
