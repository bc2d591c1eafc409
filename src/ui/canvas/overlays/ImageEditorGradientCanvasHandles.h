#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace nilt {

// The on-canvas gradient editors' looks, in view points: a dashed axis and
// the round grips at its ends. Handles keep their size at every zoom; an
// editor that cannot be edited is drawn faded.

inline constexpr double gradientHandleFadedOpacity = 0.55;

// A shape's linear gradient: the axis from start to end and the two end
// grips filled with the gradient's end colours.
void drawShapeLinearGradientHandles(QPainter& painter, QPointF start, QPointF end, const QColor& startColor,
                                    const QColor& endColor, bool isEditable);
// A shape's radial gradient: the boundary ellipse, the axis from the centre
// to the radius grip, and the centre and radius grips.
void drawShapeRadialGradientHandles(QPainter& painter, const QRectF& boundary, QPointF center, QPointF radius,
                                    const QColor& centerColor, const QColor& radiusColor, bool isEditable);
// A layer's Gradient Overlay: the axis, the accent grip at its end and the
// cross-haired centre grip.
void drawGradientOverlayCanvasHandles(QPainter& painter, QPointF axisStart, QPointF axisEnd, QPointF center,
                                      bool isEditable);

} // namespace nilt
