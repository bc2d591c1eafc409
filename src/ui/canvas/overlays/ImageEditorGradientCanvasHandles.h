#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

namespace nilt {

// The on-canvas gradient editors' looks, in view points: a dashed axis and
// the round grips at its ends. Handles keep their size at every zoom; an
// editor that cannot be edited is drawn faded.

inline constexpr double gradientHandleFadedOpacity = 0.55;

// A shape's linear gradient: the axis from start to end and the two end
// grips filled with the gradient's end colours.
// `drawBetween` draws what lies above the axis and under the grips (the
// stops and midpoints).
using GradientHandlesLayer = std::function<void(QPainter&)>;
void drawShapeLinearGradientHandles(QPainter& painter, QPointF start, QPointF end, const QColor& startColor,
                                    const QColor& endColor, bool isEditable,
                                    const GradientHandlesLayer& drawBetween = {});
// A shape's radial gradient: the boundary ellipse, the axis from the centre
// to the radius grip, and the centre and radius grips.
void drawShapeRadialGradientHandles(QPainter& painter, const QRectF& boundary, QPointF center, QPointF radius,
                                    const QColor& centerColor, const QColor& radiusColor, bool isEditable,
                                    const GradientHandlesLayer& drawBetween = {});
// A colour stop: an 11-point diamond of its colour, ringed in the accent
// colour when selected; a midpoint: an 8-point white diamond.
void drawShapeGradientStopHandle(QPainter& painter, QPointF center, const QColor& color, bool isSelected);
void drawShapeGradientMidpointHandle(QPainter& painter, QPointF center);
// A layer's Gradient Overlay: the axis, the accent grip at its end and the
// cross-haired centre grip.
void drawGradientOverlayCanvasHandles(QPainter& painter, QPointF axisStart, QPointF axisEnd, QPointF center,
                                      bool isEditable, const GradientHandlesLayer& drawBetween = {});
// A Gradient Overlay stop: a 12-point diamond of its colour (red while it is
// about to be removed), ringed in the accent colour when selected; a
// midpoint: an 8-point white diamond.
void drawGradientOverlayStopHandle(QPainter& painter, QPointF center, const QColor& fill, bool isSelected);
void drawGradientOverlayMidpointHandle(QPainter& painter, QPointF center, bool isSelected);

} // namespace nilt
