#pragma once

#include <QPointF>
#include <QSizeF>
#include <Qt>

namespace nilt {

// One sample of the canvas drag gesture, in view points of the canvas view
// (origin top-left, y down). Every sample of a press carries the press's
// start location, so handlers never need to remember it themselves.
struct ImageEditorCanvasDragValue {
    QPointF location;
    QPointF startLocation;
    // The keys held when the sample was taken: the live flags the drag
    // handlers decide with, as opposed to the canvas's last recorded ones.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // Of the press that began the drag: 2 for a double click.
    int clickCount = 1;

    [[nodiscard]] QSizeF translation() const
    {
        return {location.x() - startLocation.x(), location.y() - startLocation.y()};
    }
};

} // namespace nilt
