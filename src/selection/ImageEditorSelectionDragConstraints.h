#pragma once

#include "pointer/ImageEditorObjectDragAxis.h"

#include <QPointF>
#include <QSizeF>
#include <Qt>

#include <optional>

namespace nilt {

// How the drags of the selection tools are locked to an axis and kept on
// the pixel grid. Shift locks a marquee or pixel move to its dominant axis
// (a tie locks horizontally); the deltas snap to whole canvas pixels.
namespace ImageEditorMarqueeMoveConstraint {
[[nodiscard]] QSizeF constrainedDelta(Qt::KeyboardModifiers modifierFlags, QPointF start, QPointF current,
                                      QSizeF canvasSize);
} // namespace ImageEditorMarqueeMoveConstraint

namespace ImageEditorPixelSelectionMoveConstraint {
// A delta with a non-finite component passes through unchanged.
[[nodiscard]] QSizeF constrainedDelta(Qt::KeyboardModifiers modifierFlags, QSizeF delta, QSizeF canvasSize);
} // namespace ImageEditorPixelSelectionMoveConstraint

struct ImageEditorPatchDragConstraintResult {
    QPointF endPoint;
    std::optional<ImageEditorObjectDragAxis> axis;

    friend bool operator==(const ImageEditorPatchDragConstraintResult& a, const ImageEditorPatchDragConstraintResult& b)
    {
        return a.endPoint.x() == b.endPoint.x() && a.endPoint.y() == b.endPoint.y() && a.axis == b.axis;
    }
};

namespace ImageEditorPatchDragConstraint {
// The axis chosen at the first Shift move of half a unit stays for the
// rest of the drag while Shift is held (the caller hands it back as
// `lockedAxis`); the end point lies on whole canvas units.
[[nodiscard]] ImageEditorPatchDragConstraintResult
constrainedEndPoint(std::optional<ImageEditorObjectDragAxis> lockedAxis, bool isShiftPressed, QPointF start,
                    QPointF current);
} // namespace ImageEditorPatchDragConstraint

namespace ImageEditorPatchPixelGrid {
// Both coordinates rounded half away from zero, never to negative zero.
[[nodiscard]] QPointF snapped(QPointF point);
} // namespace ImageEditorPatchPixelGrid

} // namespace nilt
