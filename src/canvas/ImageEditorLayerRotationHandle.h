#pragma once

#include <QPointF>
#include <QRectF>

#include <functional>

namespace nilt {

// The knob above the transform box that rotates the selected layers. It
// only decides when a drag starts and reports it; its owner supplies what
// the drag does. Rebuilt on every redraw with the box of that moment; the
// one thing it carries across redraws is the owner's `isRotating` flag.
struct ImageEditorLayerRotationHandle {
    QRectF rect; // the transform box, view coordinates
    std::function<bool()> isRotating;
    std::function<void(bool)> setRotating;
    std::function<bool()> canBegin;
    std::function<void(QPointF)> onBegan;
    std::function<void(QPointF)> onChanged;
    std::function<void()> onEnded;

    [[nodiscard]] QPointF handleCenter() const;
    // Whether a press at the point lands on the knob.
    [[nodiscard]] bool hits(QPointF point) const;

    // A change of the drag that began at `start`. Until the rotation has
    // begun, each change asks again whether it may begin on the knob; the
    // change that begins it is also reported as a change.
    void dragChanged(QPointF start, QPointF location);
    void dragEnded();
};

} // namespace nilt
