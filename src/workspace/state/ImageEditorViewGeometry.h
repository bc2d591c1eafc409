#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace nilt {

// Small placement rules of the editor view's canvas overlays, in view points.
namespace ImageEditorViewGeometry {

// From this side on, a box is big enough for full-size handle hit areas (and
// the transform box shows all its handles).
inline constexpr double fullSizeHandleThreshold = 44;

// The centre of the 48-point eyedropper sampling ring: 42 points up and right
// of the pointer, flipped to the other side near the right or top edge, and
// kept at least 28 points from the view's edges (or on the centre line of a
// view narrower than 56).
QPointF eyedropperSamplingRingCenter(QPointF pointer, QSizeF viewSize);

// The hit radius around each handle of `rect`: `preferredRadius` for a box
// of at least fullSizeHandleThreshold a side, else shrunk with the shorter
// side (22 %, at least 2) so small boxes keep a movable middle. The same
// value serves both axes.
double compactHandleHitRadius(const QRectF& rect, double preferredRadius);

} // namespace ImageEditorViewGeometry

} // namespace nilt
