#pragma once

#include <QPointF>
#include <QSizeF>
#include <Qt>

namespace nilt {

// How far a selection dragged with the marquee tool has moved: the drag from
// `start` to `end` (image points), kept to its dominant axis while Shift is
// held (horizontal when the distances are equal), then rounded to whole
// pixel steps of the canvas, halves away from zero.
QPointF dragOffset(Qt::KeyboardModifiers modifiers, QPointF start, QPointF end, QSizeF canvasSize);

} // namespace nilt
