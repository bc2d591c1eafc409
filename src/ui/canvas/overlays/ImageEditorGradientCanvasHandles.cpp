#include "ui/canvas/overlays/ImageEditorGradientCanvasHandles.h"

#include "ui/canvas/overlays/ImageEditorCanvasStrokes.h"

#include <QPainter>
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

} // namespace

void drawShapeLinearGradientHandles(QPainter& painter, QPointF start, QPointF end, const QColor& startColor,
                                    const QColor& endColor, bool isEditable)
{
    painter.save();
    drawAxis(painter, start, end);
    painter.setOpacity(isEditable ? 1 : gradientHandleFadedOpacity);
    drawRoundGrip(painter, start, 12, startColor, 0.96, 1.5);
    drawRoundGrip(painter, end, 12, endColor, 0.96, 1.5);
    painter.restore();
}

void drawShapeRadialGradientHandles(QPainter& painter, const QRectF& boundary, QPointF center, QPointF radius,
                                    const QColor& centerColor, const QColor& radiusColor, bool isEditable)
{
    painter.save();
    const QRectF b = boundary.normalized();
    const QSizeF size(std::max(b.width(), 1.0), std::max(b.height(), 1.0));
    painter.setPen(S::dashed(S::gray(0.58), 1, 4, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(b.center() - QPointF(size.width() / 2, size.height() / 2), size));
    drawAxis(painter, center, radius);
    painter.setOpacity(isEditable ? 1 : gradientHandleFadedOpacity);
    drawRoundGrip(painter, center, 12, centerColor, 0.9, 1.25);
    painter.setPen(S::solid(S::white(0.88), 0.5));
    painter.setBrush(S::black(0.72));
    painter.drawEllipse(center, 2, 2);
    drawRoundGrip(painter, radius, 12, radiusColor, 0.9, 1.25);
    painter.restore();
}

void drawGradientOverlayCanvasHandles(QPainter& painter, QPointF axisStart, QPointF axisEnd, QPointF center,
                                      bool isEditable)
{
    painter.save();
    drawAxis(painter, axisStart, axisEnd);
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
