#pragma once

#include <QColor>

class QPainter;
class QRectF;
class QWidget;

namespace nilt {

// Paints the whole of `widget` as one antialiased rounded rectangle of
// `fill`: the surface of chips, rows and panel pieces. Call it from the
// widget's paintEvent.
void paintRoundedFill(QWidget& widget, double radius, const QColor& fill);

// Fills `rect` rounded by `radius` with `fill`, antialiased, and strokes its
// edge with a hairline of `stroke` where that shows. In row bands, so that a
// tall panel's surface is drawn on the window's thread: Qt would hand it to
// its global pool in pieces and wait for them.
void paintRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                      const QColor& stroke = Qt::transparent);

} // namespace nilt
