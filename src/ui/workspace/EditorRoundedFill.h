#pragma once

class QColor;
class QWidget;

namespace nilt {

// Paints the whole of `widget` as one antialiased rounded rectangle of
// `fill`: the surface of chips, rows and panel pieces. Call it from the
// widget's paintEvent.
void paintRoundedFill(QWidget& widget, double radius, const QColor& fill);

} // namespace nilt
