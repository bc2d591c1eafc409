#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <cstddef>
#include <map>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The turned frame of layers that were rotated. A rotation bakes the turn
// into the layers' bitmaps and leaves each frame the upright bounding box
// of its turned content, so the box of the frames no longer shows the
// turn: a layer as large as the canvas, turned 40 degrees, gets a box far
// outside the canvas. This remembers the turned frame beside the editor
// (nothing of it is saved), for as long as the layers keep the frames the
// rotation gave them; a move carries it along, any other change of the
// layers or of their set drops it.
struct ImageEditorTurnedTransformBox {
    // The frames the rotation left, by layer.
    std::map<QUuid, QRectF> frames;
    // The upright frame before any turn, and the turn about its centre.
    QSizeF size;
    QPointF center;
    double degrees = 0;

    // The four corners of the turned frame, clockwise from the turned top
    // left, in image coordinates.
    [[nodiscard]] QPolygonF outline() const;
    // The same frame turned further by `degrees` about `pivot`.
    [[nodiscard]] ImageEditorTurnedTransformBox turnedBy(double degrees, QPointF pivot) const;
};

namespace ImageEditorTurnedTransformBoxes {

// A rotation of the layers `frames` names (bounded by `bounds`) begins: it
// turns the frame kept for them when their frames are still those it
// recorded (moved as a whole), else their upright bounds.
void beginRotation(const ImageEditorViewModel& viewModel, const std::map<QUuid, QRectF>& frames, const QRectF& bounds);
// The running rotation now turns its layers by `degrees` about `pivot`;
// their frames are read from the document.
void updateRotation(const ImageEditorViewModel& viewModel, double degrees, QPointF pivot);
// The turned outline of the layers `frames` names, in image coordinates,
// while it still holds for them; nothing otherwise, and nothing for a turn
// too small to see.
[[nodiscard]] std::optional<QPolygonF> outline(const ImageEditorViewModel& viewModel,
                                               const std::map<QUuid, QRectF>& frames);
// Whether a turned frame is kept for `count` layers: the outline above is
// nothing for any other number, which the canvas asks at every paint before
// it lists the frames of thousands of selected layers.
[[nodiscard]] bool keepsTurnedFrameOf(const ImageEditorViewModel& viewModel, std::size_t count);

} // namespace ImageEditorTurnedTransformBoxes
} // namespace nilt
