#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include <cstdint>
#include <optional>

namespace nilt {

// The bitmap QPainter makes when it draws `source` (a working bitmap) into
// `target` (the painter's coordinates) of a cleared working bitmap of
// `deviceSize`, under `world`, smoothly (bilinear) and without antialiased
// edges: the same bytes, for a source of well-formed premultiplied pixels.
// Made here in row bands on our helper threads, at the calling thread's
// priority, where the raster engine would spread the fill over Qt's pool at
// the window's. Only for a turn that is neither upright nor upside down
// (scaled alike both ways or a hair apart, as rounded bounds scale it),
// within the fixed-point reach of the raster engine's fast path: nothing
// otherwise, for the caller to paint it.
[[nodiscard]] std::optional<QImage> smoothlyTurnedBitmap(const QImage& source, QSize deviceSize,
                                                         const QTransform& world, const QRectF& target);

// How many bitmaps smoothlyTurnedBitmap has made, in every thread.
[[nodiscard]] std::int64_t smoothlyTurnedBitmapsMade();

} // namespace nilt
