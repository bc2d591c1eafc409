#pragma once

#include <QRectF>

#include <cstdint>
#include <functional>

class QPainter;

namespace nilt {

// The grips of the canvas's boxes keep their look from frame to frame: the
// marching ants redraw the canvas ten times a second, and drawing a grip's
// antialiased rim and fill again (in bands, so Qt keeps it on the window's
// thread) cost more than the rest of its overlay.

// Draws what `draw` paints (on the painter it is given) within `area` (the painter's coordinates) from a
// picture kept for `look` (whatever besides the shape's size sets its
// pixels: its colours) and for where `area` falls within a device pixel, so
// a grip at the same fraction of a pixel, wherever it is, is copied, not
// drawn again. The coverage is the same as a direct draw's; the picture is
// laid over the canvas once rather than the fill and the rim each in turn,
// which rounds each channel at most a level or two apart. Under a painter
// that turns or flips, `draw` paints directly.
void drawThroughKeptGripPicture(QPainter& painter, int kind, std::uint64_t look, const QRectF& area,
                                const std::function<void(QPainter&)>& draw);

// How many pictures were drawn rather than copied on this thread, for tests.
[[nodiscard]] std::int64_t keptGripPicturesDrawn();

} // namespace nilt
