#pragma once

#include "platform/WorkingFormat.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <optional>

// Large working bitmaps whose memory is kept for the next one of the same
// size. A composite returns a new canvas on every call; on systems where
// fresh pages are slow to fault in, making one costs more than compositing
// ten layers onto it, so the memory of canvases that are gone is reused.
namespace nilt::CanvasBufferPool {

// A cleared (transparent) working bitmap of `pixels`, or nothing beyond the
// image limits or when memory runs out. Its memory returns to the pool when
// the last image sharing it is gone; small bitmaps are not pooled.
std::optional<QImage> clearedBitmap(QSize pixels);

// The same bitmap with its bytes left as they are, in `format` (of 32 bits
// a pixel): for a caller that writes every pixel itself before anything
// reads one.
std::optional<QImage> uninitializedBitmap(QSize pixels, QImage::Format format = workingFormat);

// How many blocks the pool no longer kept have been handed back to the
// system on the letting-go thread, for tests.
[[nodiscard]] std::int64_t blocksFreedApart();
// Bytes of the spare buffers kept for the next canvas of their size.
[[nodiscard]] std::int64_t spareBytes();

} // namespace nilt::CanvasBufferPool
