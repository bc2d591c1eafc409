#pragma once

#include <QImage>

#include <memory>

namespace nilt {

// A new bitmap whose bytes are left as they come, for a caller that writes
// every row at once. From `ownedFromBytes` of pixels up it sits in memory
// of its own (in huge pages when large, as `prepareLargeBufferPages`
// says), and `alive` is set to expire when the last copy of the bitmap lets
// that memory go; below, it is a plain QImage and `alive` is left as it is. Either way it is an ordinary image:
// written while shared, it is copied.
[[nodiscard]] QImage freshBitmap(int width, int height, QImage::Format format, qsizetype ownedFromBytes,
                                 std::weak_ptr<const void>& alive);

} // namespace nilt
