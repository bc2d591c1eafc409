#include "ui/canvas/overlays/ImageEditorGradientCanvasHandles.h"

#include "ui/canvas/overlays/ImageEditorCanvasStrokes.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <QPalette>

namespace nilt {
namespace {

namespace S = ImageEditorCanvasStrokes;

QColor systemAccent() { return QPalette().color(QPalette::Highlight); }

void drawAxis(QPainter& painter, QPointF from, QPointF to)
{
    painter.setPen(S::dashed(S::gray(0.76), 1.25, 5, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(from, to);
}

// A filled circle with a white rim and a thin dark ring just outside it.
void drawRoundGrip(QPainter& painter, QPointF center, double diameter, const QColor& fill, double rimOpacity,
                   double rimWidth)
{
    const double r = diameter / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(center, r, r);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(S::solid(S::white(rimOpacity), rimWidth));
    painter.drawEllipse(center, r, r);
    painter.setPen(S::solid(S::black(0.62), 0.5));
    painter.drawEllipse(center, r + 1, r + 1);
}

// A rounded square of `side` turned by 45 degrees about `center`.
QPainterPath diamond(QPointF center, double side, double radius)
{
    QPainterPath square;
    square.addRoundedRect(QRectF(-side / 2, -side / 2, side, side), radius, radius);
    QTransform turn;
    turn.translate(center.x(), center.y());
    turn.rotate(45);
    return turn.map(square);
}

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
    const QPainterPath body = diamond(center, 11, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(body);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(isSelected ? S::solid(systemAccent(), 2) : S::solid(S::white(0.94), 1.25));
    painter.drawPath(body);
    painter.setPen(S::solid(S::black(0.58), 0.5));
    painter.drawPath(diamond(center, 13, 2));
}

void drawShapeGradientMidpointHandle(QPainter& painter, QPointF center)
{
    const QPainterPath body = diamond(center, 8, 1.5);
    painter.setPen(S::solid(S::black(0.72), 1));
    painter.setBrush(S::white(0.92));
    painter.drawPath(body);
}

void drawShapeLinearGradientHandles(QPainter& painter, QPointF start, QPointF end, const QColor& startColor,
                                    const QColor& endColor, bool isEditable, const GradientHandlesLayer& between)
{
    painter.save();
    drawAxis(painter, start, end);
    drawBetween(painter, between);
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
    const QRectF b = boundary.normalized();
    const QSizeF size(std::max(b.width(), 1.0), std::max(b.height(), 1.0));
    painter.setPen(S::dashed(S::gray(0.58), 1, 4, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(b.center() - QPointF(size.width() / 2, size.height() / 2), size));
    drawAxis(painter, center, radius);
    drawBetween(painter, between);
    painter.setOpacity(isEditable ? 1 : gradientHandleFadedOpacity);
    drawRoundGrip(painter, center, 12, centerColor, 0.9, 1.25);
    painter.setPen(S::solid(S::white(0.88), 0.5));
    painter.setBrush(S::black(0.72));
    painter.drawEllipse(center, 2, 2);
    drawRoundGrip(painter, radius, 12, radiusColor, 0.9, 1.25);
    painter.restore();
}

void drawGradientOverlayStopHandle(QPainter& painter, QPointF center, const QColor& fill, bool isSelected)
{
    const QPainterPath body = diamond(center, 12, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(body);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(isSelected ? S::solid(systemAccent(), 2) : S::solid(S::white(0.96), 1.5));
    painter.drawPath(body);
    painter.setPen(S::solid(S::black(0.62), 0.5));
    painter.drawPath(diamond(center, 14, 2));
}

void drawGradientOverlayMidpointHandle(QPainter& painter, QPointF center, bool isSelected)
{
    const QPainterPath body = diamond(center, 8, 1.5);
    painter.setPen(isSelected ? S::solid(systemAccent(), 2) : S::solid(S::black(0.72), 1));
    painter.setBrush(S::white(0.92));
    painter.drawPath(body);
}

void drawGradientOverlayCanvasHandles(QPainter& painter, QPointF axisStart, QPointF axisEnd, QPointF center,
                                      bool isEditable, const GradientHandlesLayer& between)
{
    painter.save();
    drawAxis(painter, axisStart, axisEnd);
    drawBetween(painter, between);
    painter.setOpacity(isEditable ? 1 : gradientHandleFadedOpacity);
    drawRoundGrip(painter, axisEnd, 13, systemAccent(), 0.96, 1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(S::black(0.62));
    painter.drawEllipse(center, 8, 8);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(S::solid(S::white(0.96), 1.5));
    painter.drawEllipse(center, 8, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(S::white(0.96));
    painter.drawRect(QRectF(center.x() - 6, center.y() - 0.5, 12, 1));
    painter.drawRect(QRectF(center.x() - 0.5, center.y() - 6, 1, 12));
    painter.restore();
}

} // namespace nilt
