/*
 * Turns raw drag movement into constrained movement, with an optional lock to one axis and
 * snapping to whole pixels. The marquee and pixel moves share one helper and return deltas; the
 * patch drag returns an end point and the axis it used. No state is kept between calls.
 */
#include "selection/ImageEditorSelectionDragConstraints.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Half away from zero, and +0 in place of -0 so that snapped points
// compare and print plainly.
double nearest(double value)
{
    // -0.4 rounds to -0, which equals 0 and so returns as +0.
    const double rounded = std::round(value);
    return rounded == 0 ? 0.0 : rounded;
}

// Pixels per canvas unit along one side: 1 for whole-pixel canvases.
double gridFactor(double side) { return std::max(1.0, std::round(side)) / std::max(1.0, side); }

// Shift keeps the dominant axis (a tie keeps the horizontal), then the
// delta snaps to whole canvas pixels.
QSizeF axisLockedOnGrid(Qt::KeyboardModifiers modifierFlags, double dx, double dy, QSizeF canvasSize)
{
    if (modifierFlags.testFlag(Qt::ShiftModifier)) {
        if (std::abs(dx) >= std::abs(dy))
            dy = 0;
        else
            dx = 0;
    }
    // A side of 100.4 holds 100 pixels, so the factor is about 0.996 and a delta of 10 becomes
    // about 10.04, ten whole pixels.
    const double sx = gridFactor(canvasSize.width());
    const double sy = gridFactor(canvasSize.height());
    return QSizeF(nearest(dx * sx) / sx, nearest(dy * sy) / sy);
}

} // namespace

QSizeF ImageEditorMarqueeMoveConstraint::constrainedDelta(Qt::KeyboardModifiers modifierFlags, QPointF start,
                                                          QPointF current, QSizeF canvasSize)
{
    return axisLockedOnGrid(modifierFlags, current.x() - start.x(), current.y() - start.y(), canvasSize);
}

QSizeF ImageEditorPixelSelectionMoveConstraint::constrainedDelta(Qt::KeyboardModifiers modifierFlags, QSizeF delta,
                                                                 QSizeF canvasSize)
{
    // Returned as it came, with neither lock nor snapping.
    if (!std::isfinite(delta.width()) || !std::isfinite(delta.height()))
        return delta;
    return axisLockedOnGrid(modifierFlags, delta.width(), delta.height(), canvasSize);
}

ImageEditorPatchDragConstraintResult
ImageEditorPatchDragConstraint::constrainedEndPoint(std::optional<ImageEditorObjectDragAxis> lockedAxis,
                                                    bool isShiftPressed, QPointF start, QPointF current)
{
    double dx = current.x() - start.x();
    double dy = current.y() - start.y();
    std::optional<ImageEditorObjectDragAxis> axis;
    if (isShiftPressed) {
        // A lock passed in outlasts later drift; without Shift it is dropped. Moves of 0.3 and 0.4
        // choose no axis yet.
        if (lockedAxis)
            axis = lockedAxis;
        else if (std::max(std::abs(dx), std::abs(dy)) >= 0.5)
            axis = std::abs(dx) < std::abs(dy) ? ImageEditorObjectDragAxis::vertical
                                               : ImageEditorObjectDragAxis::horizontal;
    }
    if (axis == ImageEditorObjectDragAxis::horizontal)
        dy = 0;
    else if (axis == ImageEditorObjectDragAxis::vertical)
        dx = 0;
    // Rounds the movement, not the point: from 10.25, a move of 3.6 ends at 14.25.
    return {QPointF(start.x() + nearest(dx), start.y() + nearest(dy)), axis};
}

QPointF ImageEditorPatchPixelGrid::snapped(QPointF point) { return QPointF(nearest(point.x()), nearest(point.y())); }

} // namespace nilt
