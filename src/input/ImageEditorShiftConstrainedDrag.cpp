/*
 * Snaps a drag to eight directions by rounding its angle and rebuilding the point at the same
 * distance from the start. The view state overload supplies the stored drag start and modifiers.
 */
#include "input/ImageEditorShiftConstrainedDrag.h"

#include "workspace/state/ImageEditorViewState.h"

#include <cmath>
#include <numbers>

namespace nilt {

QPointF shiftConstrainedDragPoint(const std::optional<QPointF>& dragStart, Qt::KeyboardModifiers modifiers,
                                  QPointF point)
{
    if (!dragStart || !modifiers.testFlag(Qt::ShiftModifier))
        return point;
    const double dx = point.x() - dragStart->x();
    const double dy = point.y() - dragStart->y();
    const double length = std::hypot(dx, dy);
    if (!std::isfinite(length) || length == 0)
        return *dragStart;
    const double step = std::numbers::pi / 4;
    // A drag of (10, 3) has an angle of about 0.37 steps, which rounds to 0 and gives an offset of
    // about (10.44, 0).
    const double angle = std::round(std::atan2(dy, dx) / step) * step;
    return QPointF(dragStart->x() + length * std::cos(angle), dragStart->y() + length * std::sin(angle));
}

QPointF shiftConstrainedDragPoint(const ImageEditorViewState& state, QPointF point)
{
    return shiftConstrainedDragPoint(state.dragStart, state.canvasModifierFlags, point);
}

} // namespace nilt
