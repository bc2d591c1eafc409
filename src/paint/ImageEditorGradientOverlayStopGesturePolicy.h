#pragma once

#include <QPointF>

namespace nilt {

// An Option-drag of a Gradient Overlay stop makes its copy once the pointer
// is 2 view points from where the drag began.
namespace ImageEditorGradientOverlayStopDuplicateGesturePolicy {

inline constexpr double threshold = 2;
[[nodiscard]] bool shouldDuplicate(QPointF startLocation, QPointF location);

} // namespace ImageEditorGradientOverlayStopDuplicateGesturePolicy

// A stop dragged 36 view points or more from the line through the axis is
// removed on release (and drawn red meanwhile). The distance is to the
// infinite line, so a pointer beyond an end of the axis but on its line
// keeps the stop.
namespace ImageEditorGradientOverlayStopRemovalGesturePolicy {

inline constexpr double distance = 36;
[[nodiscard]] bool isRemovalPreview(QPointF location, QPointF axisStart, QPointF axisEnd);

} // namespace ImageEditorGradientOverlayStopRemovalGesturePolicy

} // namespace nilt
