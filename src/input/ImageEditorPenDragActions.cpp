/*
 * Applies one threshold to every pen decision, so click, constraint and handles switch at the same
 * length: exactly 3 is still a click. The length comes from the caller and is not recomputed from
 * the points.
 */
#include "input/ImageEditorPenDragActions.h"

namespace nilt::ImageEditorPenDragActions {

bool isPenClick(double dragLength) { return dragLength <= clickDistance; }

bool constrainsPathAnchorDrag(Qt::KeyboardModifiers modifiers, double dragLength)
{
    return modifiers.testFlag(Qt::ShiftModifier) && dragLength > clickDistance;
}

std::optional<ImageEditorPendingPenGestureAction>
makePendingPenCreationAction(std::optional<QPointF> startPoint, std::optional<QPointF> point, double dragLength)
{
    if (!point)
        return std::nullopt;
    // A long drag without a start point falls through and places a corner anchor at the current
    // point.
    if (dragLength > clickDistance && startPoint) {
        const QPointF drag = *point - *startPoint;
        // The size serves as a signed offset: a press at (10, 10) dragged to (4, 18) gives (-6,
        // 8).
        return ImageEditorPendingPenGestureAction{*startPoint, QSizeF(drag.x(), drag.y())};
    }
    return ImageEditorPendingPenGestureAction{*point, std::nullopt};
}

ImageEditorPenAnchorConversionAction makePenAnchorConversionAction(QPointF anchorPoint, QPointF unclampedPoint,
                                                                   double dragLength)
{
    ImageEditorPenAnchorConversionAction action{anchorPoint, std::nullopt};
    if (dragLength > clickDistance) {
        const QPointF drag = unclampedPoint - anchorPoint;
        action.symmetricControlDrag = QSizeF(drag.x(), drag.y());
    }
    return action;
}

} // namespace nilt::ImageEditorPenDragActions
