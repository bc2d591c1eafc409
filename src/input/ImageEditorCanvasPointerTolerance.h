#pragma once

#include <QRectF>
#include <QSizeF>

namespace nilt::ImageEditorCanvasPointerTolerance {

// How far from a canvas object a pointer may land and still hit it, in
// screen points: the same reach at every zoom.
[[nodiscard]] double points();

// The on-screen scale of a document (screen points per canvas pixel): the
// displayed rectangle's width over the canvas width, a canvas narrower than
// one pixel counting as one.
[[nodiscard]] double onScreenScale(const QRectF& displayedRect, QSizeF canvasSize);

// The tolerance in canvas pixels at `scale`; a scale that is not a positive
// finite number gives the tolerance in points unchanged.
[[nodiscard]] double canvasPixels(double scale);

} // namespace nilt::ImageEditorCanvasPointerTolerance
