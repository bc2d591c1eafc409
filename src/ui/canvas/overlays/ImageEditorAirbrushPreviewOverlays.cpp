/*
 * Draws the translucent disc that shows an airbrush building up at one point. Both preview
 * functions turn the time since the dwell began into a fill opacity, then share one routine for
 * the fill and dashed outline.
 */
#include "ui/canvas/overlays/ImageEditorAirbrushPreviewOverlays.h"

#include "ui/canvas/overlays/ImageEditorOverlayPalette.h"

#include <QPainter>

namespace nilt {
namespace {

QPen outlinePen()
{
    QPen pen(ImageEditorOverlayPalette::standardGray().withAlpha(0.68).toQColor(), 1, Qt::CustomDashLine);
    // Dash lengths count in pen widths, so at width 1 each dash and gap is 3 units long.
    pen.setDashPattern({3, 3});
    return pen;
}

// Leaves its own pen and brush set on the painter.
void drawDisc(QPainter& painter, const QRectF& ellipse, const QColor& fill)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(ellipse);
    painter.setPen(outlinePen());
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ellipse);
}

} // namespace

void drawPaintAirbrushPreview(QPainter& painter, const ImageEditorPaintAirbrushPreview& preview, double time)
{
    const double width = preview.diameter;
    // Roundness flattens only the height: diameter 40 at a clamped roundness of 0.5 gives 40 by
    // 20.
    const double height = preview.clampedRoundness() * preview.diameter;
    painter.save();
    // Moving the origin to the point before rotating makes the ellipse turn about its own centre.
    painter.translate(preview.point);
    painter.rotate(preview.angleDegrees);
    drawDisc(painter, QRectF(-width / 2, -height / 2, width, height),
             preview.color
                 .withAlpha(ImageEditorPaintAirbrushPreview::fillOpacity(preview.opacity, preview.flow,
                                                                         time - preview.dwellBeganAt))
                 .toQColor());
    painter.restore();
}

void drawToneAirbrushPreview(QPainter& painter, const ImageEditorToneAirbrushPreview& preview, double time)
{
    // A circle looks the same at any angle, so it is placed directly, without a transform.
    const double d = preview.diameter;
    const RGBAColor tone = preview.isBurn ? RGBAColor::black() : RGBAColor::white();
    drawDisc(painter, QRectF(preview.point.x() - d / 2, preview.point.y() - d / 2, d, d),
             tone.withAlpha(ImageEditorToneAirbrushPreview::fillOpacity(preview.exposure, time - preview.dwellBeganAt))
                 .toQColor());
}

} // namespace nilt
