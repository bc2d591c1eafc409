#pragma once

#include "document/components/NiltComponentKind.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <span>
#include <vector>

class QPainter;

namespace nilt {

// The grips and outlines the transform box is made of, in view points; each
// keeps its size at every zoom.

inline constexpr double layerResizeHandleSide = 10;
inline constexpr double layerResizeHandleHitOutset = 4;
inline constexpr double transformReferencePointSide = 14;
inline constexpr double transformReferencePointHitOutset = 5;

inline constexpr double transformBoxFrameWidth = 1.25;
inline constexpr double transformBoxFrameDash = 6;
inline constexpr double transformBoxFrameGap = 4;

// The box's dashed frame, its dashes laid once per frame rectangle and each
// stroked alone with a solid pen, as the marching ants are: a dashed pen
// lays them again on every redraw, and its one draw of the whole frame holds
// more spans than Qt keeps on the window's thread (its rows along the top
// and bottom edges three a dash), so Qt's pool took part and the window's
// thread waited for it. The pixels are those of the dashed pen, a level or
// two of coverage apart at most.
[[nodiscard]] std::vector<QPolygonF> transformBoxFrameDashes(const QRectF& frame);
void drawTransformBoxFrame(QPainter& painter, std::span<const QPolygonF> dashes);
// The frame as it was drawn before, with Qt's dashed pen, to compare.
void drawTransformBoxFrameWithDashedPen(QPainter& painter, const QRectF& frame);

// The grips are copied from pictures kept between frames
// (drawThroughKeptGripPicture); `direct` draws them as the pictures are
// drawn, to compare.
enum class GripDrawing { kept, direct };

// A white rounded square with an accent rim, centred on the handle's point.
void drawLayerResizeHandle(QPainter& painter, QPointF center, GripDrawing drawing = GripDrawing::kept);
// A dark disc with a white rim and an accent crosshair at the pivot.
void drawTransformReferencePoint(QPainter& painter, QPointF center, GripDrawing drawing = GripDrawing::kept);
// The outline of a selected component group in the component's shape;
// while it moves, its dashes travel with the wall clock (`frameTime`).
void drawComponentBoundsOutline(QPainter& painter, NiltComponentKind kind, bool isMoving, const QRectF& box,
                                double frameTime);
// The rotation knob over `box`: the stem from the box's top edge and the
// knob with its turning-arrow symbol.
void drawLayerRotationHandle(QPainter& painter, const QRectF& box, GripDrawing drawing = GripDrawing::kept);

// The hit areas of the grips.
bool layerResizeHandleHits(QPointF handlePoint, QPointF point);
bool transformReferencePointHits(QPointF center, QPointF point);

} // namespace nilt
