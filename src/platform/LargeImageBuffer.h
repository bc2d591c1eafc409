#pragma once

#include <QImage>

namespace nilt {

// A deep copy of `image` for large layers. Copying a 4096 × 4096 layer is
// mostly the first-touch page faults of its new 64 MB buffer, one trap per
// page; this buffer's pages are made present in one call (and may be huge
// pages). Small images, and systems without that, copy as QImage::copy
// does. The bytes are the same either way.
[[nodiscard]] QImage largeImageCopy(const QImage& image);

} // namespace nilt
