#pragma once

#include "vector/ImageEditorPenGestureTypes.h"

#include <QPointF>
#include <Qt>

#include <optional>

namespace nilt {

// The pen's reading of one drag sample. A drag of at most 3 view points is a
// click: it places a corner anchor where the pointer is; a longer one places
// the anchor at the press and pulls symmetric handles toward the pointer.
namespace ImageEditorPenDragActions {

inline constexpr double clickDistance = 3; // view points

[[nodiscard]] bool isPenClick(double dragLength);
// Shift held and the drag already longer than a click.
[[nodiscard]] bool constrainsPathAnchorDrag(Qt::KeyboardModifiers modifiers, double dragLength);

// Nothing without a point (the pointer is off the canvas).
[[nodiscard]] std::optional<ImageEditorPendingPenGestureAction>
makePendingPenCreationAction(std::optional<QPointF> startPoint, std::optional<QPointF> point, double dragLength);
[[nodiscard]] ImageEditorPenAnchorConversionAction
makePenAnchorConversionAction(QPointF anchorPoint, QPointF unclampedPoint, double dragLength);

} // namespace ImageEditorPenDragActions

} // namespace nilt
