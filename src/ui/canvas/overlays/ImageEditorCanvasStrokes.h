#pragma once

#include <QColor>
#include <QPen>
#include <QPointF>

#include <initializer_list>

namespace nilt::ImageEditorCanvasStrokes {

// Overlay strokes are given in view points with butt caps, miter joins and
// a miter limit of 10; Qt measures dashes and their offset in pen widths,
// so these convert.
QPen solid(const QColor& color, double width);
QPen dashed(const QColor& color, double width, double on, double off, double phase = 0);

// A colour with its opacity multiplied.
QColor faded(QColor color, double opacity);

// The platform's plain named colours.
QColor white(double opacity = 1);
QColor black(double opacity = 1);
QColor gray(double opacity = 1);
QColor orange(double opacity = 1);

} // namespace nilt::ImageEditorCanvasStrokes
