/*
 * Builds the pens and colours the canvas overlays draw with, turning dash lengths from points into
 * Qt's pen widths.
 */
#include "ui/canvas/overlays/ImageEditorCanvasStrokes.h"

#include "ui/canvas/overlays/ImageEditorOverlayPalette.h"

namespace nilt::ImageEditorCanvasStrokes {

QPen solid(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

QPen dashed(const QColor& color, double width, double on, double off, double phase)
{
    QPen pen = solid(color, width);
    // Width 3 with 5 on and 4 off gives about 1.67 and 1.33 pen widths. The width must not be
    // zero, as it divides here.
    pen.setDashPattern({on / width, off / width});
    pen.setDashOffset(phase / width);
    return pen;
}

QColor faded(QColor color, double opacity)
{
    // Multiplies rather than replaces: alpha 0.5 faded by 0.5 becomes 0.25.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }
QColor black(double opacity) { return QColor::fromRgbF(0, 0, 0, float(opacity)); }
QColor gray(double opacity) { return faded(ImageEditorOverlayPalette::standardGray().toQColor(), opacity); }
QColor orange(double opacity) { return faded(ImageEditorOverlayPalette::systemOrange().toQColor(), opacity); }

} // namespace nilt::ImageEditorCanvasStrokes
