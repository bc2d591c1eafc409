#pragma once

#include <QPointF>
#include <QRectF>

namespace nilt {

// Where the rotation knob sits above a transform box and what counts as a
// press on it, in view points: the same at every zoom.
namespace ImageEditorRotationHandleHitRegion {

inline constexpr double knobOffset = 24; // centre above the box's top edge
inline constexpr double knobDiameter = 16;
inline constexpr double hitRadius = 9; // the knob's radius plus 1

// The middle of the box's top edge, knobOffset above it.
QPointF handleCenter(const QRectF& box);
// Within hitRadius of the centre, edge included; never for a non-finite
// coordinate.
bool contains(QPointF point, QPointF center);

} // namespace ImageEditorRotationHandleHitRegion

} // namespace nilt
