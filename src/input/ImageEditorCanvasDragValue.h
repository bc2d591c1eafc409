#pragma once

#include <QPointF>
#include <QSizeF>

namespace nilt {

// One sample of the canvas drag gesture, in view points of the canvas view
// (origin top-left, y down). Every sample of a press carries the press's
// start location, so handlers never need to remember it themselves.
struct ImageEditorCanvasDragValue {
    QPointF location;
    QPointF startLocation;

    [[nodiscard]] QSizeF translation() const
    {
        return {location.x() - startLocation.x(), location.y() - startLocation.y()};
    }
};

} // namespace nilt
