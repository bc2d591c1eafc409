/*
 * Paints the handles of the gradient editors from points already in view coordinates; it holds no
 * state and does no hit testing. The three functions that draw a whole set work from back to
 * front: axis, then the caller's layer of stops and midpoints, then the grips. The caller's layer
 * usually calls back into the diamond functions here. Fading applies to the grips alone, so that
 * layer must set its own opacity. Fills and strokes go through the two band helpers.
 */
#include "ui/canvas/overlays/ImageEditorGradientCanvasHandles.h"

#include "platform/ClearLayerPainting.h"
#include "ui/canvas/overlays/ImageEditorCanvasStrokes.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <QPalette>

#include <cmath>
#include <functional>

namespace nilt {
namespace {

namespace S = ImageEditorCanvasStrokes;

// Read from the application palette at each call, so a change of theme shows at the next paint.
QColor systemAccent() { return QPalette().color(QPalette::Highlight); }

// The handles' fills and strokes go through clear bands, one each: a grip's
// antialiased rows hold a span a pixel, past what Qt keeps on the window's
// thread at a high pixel ratio, and the axis may cross the view.
void fillThroughBands(QPainter& painter, const QRectF& bounds, const QBrush& brush,
                      const std::function<void(QPainter&)>& shape)
{
    // One extra point on each side keeps the antialiased edge of the shape inside the bands. Pen
    // and brush are set on the band painter, so the callback gives the geometry alone.
    drawOverThroughClearBands(painter, bounds.adjusted(-1, -1, 1, 1), [&](QPainter& band) {
        band.setPen(Qt::NoPen);
        band.setBrush(brush);
        shape(band);
    });
}

void strokeThroughBands(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    strokeOverThroughClearBands(painter, path, pen);
}

QPainterPath circle(QPointF center, double radius)
{
    QPainterPath path;
    path.addEllipse(center, radius, radius);
    return path;
}

// The square around the same circle, used as the bounds of a fill.
QRectF circleBounds(QPointF center, double radius)
{
    return QRectF(center - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
}

void drawAxis(QPainter& painter, QPointF from, QPointF to)
{
    QPainterPath axis(from);
    axis.lineTo(to);
    strokeThroughBands(painter, axis, S::dashed(S::gray(0.76), 1.25, 5, 4));
}

// A filled circle with a white rim and a thin dark ring just outside it.
void drawRoundGrip(QPainter& painter, QPointF center, double diameter, const QColor& fill, double rimOpacity,
                   double rimWidth)
{
    // The rim is centred on the circle's edge. For a 12-point grip with a 1.5-point rim it covers
    // radius 5.25 to 6.75, and the dark ring at radius 7, 0.5 wide, covers 6.75 to 7.25, so the
    // two just touch.
    const double r = diameter / 2;
    fillThroughBands(painter, circleBounds(center, r), fill, [&](QPainter& band) { band.drawEllipse(center, r, r); });
    strokeThroughBands(painter, circle(center, r), S::solid(S::white(rimOpacity), rimWidth));
    strokeThroughBands(painter, circle(center, r + 1), S::solid(S::black(0.62), 0.5));
}

// The outline comes second because it straddles the edge and must cover the inner part of the fill
// beneath it.
void drawDiamondHandle(QPainter& painter, const QPainterPath& body, const QColor& fill, const QPen& outline)
{
    fillThroughBands(painter, body.boundingRect(), fill, [&](QPainter& band) { band.drawPath(body); });
    strokeThroughBands(painter, body, outline);
}

// A rounded square of `side` turned by 45 degrees about `center`.
QPainterPath diamond(QPointF center, double side, double radius)
{
    // The square is built around the origin so that it turns about its own middle. QTransform
    // applies the last call first: points are rotated, then moved to the centre. The other order
    // would swing the diamond around the view's origin.
    QPainterPath square;
    square.addRoundedRect(QRectF(-side / 2, -side / 2, side, side), radius, radius);
    QTransform turn;
    turn.translate(center.x(), center.y());
    turn.rotate(45);
    return turn.map(square);
}

// An empty layer is allowed and skipped, as calling an empty std::function throws. Save and
// restore keep the layer's opacity, pen and brush from reaching the grips drawn next.
void drawBetween(QPainter& painter, const GradientHandlesLayer& layer)
{
    if (!layer)
        return;
    painter.save();
    layer(painter);
    painter.restore();
}

} // namespace

void drawShapeGradientStopHandle(QPainter& painter, QPointF center, const QColor& color, bool isSelected)
{
    // The dark ring follows a diamond 2 points larger, so it runs 1 point outside the body's edge.
    // It is drawn last because a 2-point selected outline reaches just as far out and would cover
    // its inner half.
    const QPainterPath body = diamond(center, 11, 2);
    drawDiamondHandle(painter, body, color, isSelected ? S::solid(systemAccent(), 2) : S::solid(S::white(0.94), 1.25));
    strokeThroughBands(painter, diamond(center, 13, 2), S::solid(S::black(0.58), 0.5));
}

void drawShapeGradientMidpointHandle(QPainter& painter, QPointF center)
{
    drawDiamondHandle(painter, diamond(center, 8, 1.5), S::white(0.92), S::solid(S::black(0.72), 1));
}

void drawShapeLinearGradientHandles(QPainter& painter, QPointF start, QPointF end, const QColor& startColor,
                                    const QColor& endColor, bool isEditable, const GradientHandlesLayer& between)
{
    painter.save();
    drawAxis(painter, start, end);
    drawBetween(painter, between);
    // Set after the axis and the layer between, so the axis keeps full strength when the handles
    // are faded. setOpacity replaces the painter's opacity rather than multiplying it; the final
    // restore brings back the caller's.
    painter.setOpacity(isEditable ? 1 : gradientHandleFadedOpacity);
    drawRoundGrip(painter, start, 12, startColor, 0.96, 1.5);
    drawRoundGrip(painter, end, 12, endColor, 0.96, 1.5);
    painter.restore();
}

void drawShapeRadialGradientHandles(QPainter& painter, const QRectF& boundary, QPointF center, QPointF radius,
                                    const QColor& centerColor, const QColor& radiusColor, bool isEditable,
                                    const GradientHandlesLayer& between)
{
    painter.save();
    // The boundary may arrive with negative width or height. After normalizing, each side is
    // raised to at least 1 point about the same centre, so a 0 by 40 boundary still shows as a 1
    // by 40 ellipse.
    const QRectF b = boundary.normalized();
    const QSizeF size(std::max(b.width(), 1.0), std::max(b.height(), 1.0));
    QPainterPath boundaryOutline;
    boundaryOutline.addEllipse(QRectF(b.center() - QPointF(size.width() / 2, size.height() / 2), size));
    strokeThroughBands(painter, boundaryOutline, S::dashed(S::gray(0.58), 1, 4, 4));
    drawAxis(painter, center, radius);
    drawBetween(painter, between);
    painter.setOpacity(isEditable ? 1 : gradientHandleFadedOpacity);
    drawRoundGrip(painter, center, 12, centerColor, 0.9, 1.25);
    // The small dot marks the centre grip. The radius grip follows it, so that grip stays on top
    // when the two points meet.
    fillThroughBands(painter, circleBounds(center, 2), S::black(0.72),
                     [&](QPainter& band) { band.drawEllipse(center, 2, 2); });
    strokeThroughBands(painter, circle(center, 2), S::solid(S::white(0.88), 0.5));
    drawRoundGrip(painter, radius, 12, radiusColor, 0.9, 1.25);
    painter.restore();
}

void drawGradientOverlayStopHandle(QPainter& painter, QPointF center, const QColor& fill, bool isSelected)
{
    const QPainterPath body = diamond(center, 12, 2);
    drawDiamondHandle(painter, body, fill, isSelected ? S::solid(systemAccent(), 2) : S::solid(S::white(0.96), 1.5));
    strokeThroughBands(painter, diamond(center, 14, 2), S::solid(S::black(0.62), 0.5));
}

void drawGradientOverlayMidpointHandle(QPainter& painter, QPointF center, bool isSelected)
{
    drawDiamondHandle(painter, diamond(center, 8, 1.5), S::white(0.92),
                      isSelected ? S::solid(systemAccent(), 2) : S::solid(S::black(0.72), 1));
}

void drawGradientOverlayCanvasHandles(QPainter& painter, QPointF axisStart, QPointF axisEnd, QPointF center,
                                      bool isEditable, const GradientHandlesLayer& between)
{
    painter.save();
    drawAxis(painter, axisStart, axisEnd);
    drawBetween(painter, between);
    painter.setOpacity(isEditable ? 1 : gradientHandleFadedOpacity);
    // The axis start gets no grip here. The centre disc is drawn after the end grip and covers it
    // where they overlap.
    drawRoundGrip(painter, axisEnd, 13, systemAccent(), 0.96, 1.5);
    fillThroughBands(painter, circleBounds(center, 8), S::black(0.62),
                     [&](QPainter& band) { band.drawEllipse(center, 8, 8); });
    strokeThroughBands(painter, circle(center, 8), S::solid(S::white(0.96), 1.5));
    // The cross is two 12 by 1 bars, reaching 6 points from the centre, within the disc's radius
    // of 8.
    const QRectF level(center.x() - 6, center.y() - 0.5, 12, 1);
    const QRectF upright(center.x() - 0.5, center.y() - 6, 1, 12);
    fillThroughBands(painter, level, S::white(0.96), [&](QPainter& band) { band.drawRect(level); });
    fillThroughBands(painter, upright, S::white(0.96), [&](QPainter& band) { band.drawRect(upright); });
    painter.restore();
}

} // namespace nilt
