#pragma once

#include <cstdint>

class QImage;

namespace nilt {

// Bytes of pixels the history alone keeps, in the process: the tiles it
// copied and the whole bitmaps and buffers its retained documents point
// into that nothing else holds any more. Walks everything retained: for
// measuring, not for every edit.
[[nodiscard]] std::int64_t retainedBytes();

// Makes the history stop holding `bitmap` itself where that costs only the
// tiles an edit changed: the retained version that is this bitmap, known to
// differ from the version before it in a noted rectangle, keeps those tiles
// and shares the rest with that version. A writer that then holds the only
// reference (QImage::isDetached) may write into the bitmap in place; the
// history keeps the bytes it had. A bitmap retained without such a version
// stays held (tiling it would copy all of it).
void releaseRetainedBitmap(const QImage& bitmap);

} // namespace nilt
