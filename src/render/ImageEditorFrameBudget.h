#pragma once

#include <QSizeF>
#include <QtGlobal>

namespace nilt {

// About 4 megapixels of layers composite, or of a canvas are read through
// once, within a frame on one core: past that, what the window's thread
// would do in one turn is left to a worker or done in parts.
inline constexpr qint64 pixelsWorkedInAFrame = qint64(1) << 22;

inline bool canvasTakesOverAFrame(QSizeF canvas)
{
    return canvas.width() * canvas.height() > double(pixelsWorkedInAFrame);
}

} // namespace nilt
