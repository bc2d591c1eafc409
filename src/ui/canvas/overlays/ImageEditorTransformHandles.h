#pragma once

#include "document/components/NiltComponentKind.h"

#include <QPointF>
#include <QRectF>

class QPainter;

namespace nilt {

// The grips and outlines the transform box is made of, in view points; each
// keeps its size at every zoom.

inline constexpr double layerResizeHandleSide = 10;
inline constexpr double layerResizeHandleHitOutset = 4;
inline constexpr double transformReferencePointSide = 14;
inline constexpr double transformReferencePointHitOutset = 5;

// A white rounded square with an accent rim, centred on the handle's point.
void drawLayerResizeHandle(QPainter& painter, QPointF center);
// A dark disc with a white rim and an accent crosshair at the pivot.
void drawTransformReferencePoint(QPainter& painter, QPointF center);
// The outline of a selected component group in the component's shape;
// while it moves, its dashes travel with the wall clock (`frameTime`).
void drawComponentBoundsOutline(QPainter& painter, NiltComponentKind kind, bool isMoving, const QRectF& box,
                                double frameTime);
// The rotation knob over `box`: the stem from the box's top edge and the
// knob with its turning-arrow symbol.
void drawLayerRotationHandle(QPainter& painter, const QRectF& box);

// The hit areas of the grips.
bool layerResizeHandleHits(QPointF handlePoint, QPointF point);
bool transformReferencePointHits(QPointF center, QPointF point);

} // namespace nilt
