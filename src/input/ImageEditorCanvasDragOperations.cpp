/*
 * Turns pointer positions, modifier keys and earlier drag results into intents, distances and hit
 * tolerances for canvas drags. The functions store nothing: the axis lock, last translation and
 * last preview time come in as arguments, so the caller carries them from one sample to the next.
 */
#include "input/ImageEditorCanvasDragOperations.h"

#include "input/ImageEditorCanvasPointerTolerance.h"
#include "selection/ImageEditorSelectionDragConstraints.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorCanvasDragOperations {

ImageEditorMarqueeDragIntent marqueeDragIntent(bool isPointInsideSelection, ImageEditorSelectionMode mode,
                                               Qt::KeyboardModifiers flags)
{
    // Either modifier rules out a move, so a press inside the selection then starts a new one even
    // in replace mode.
    const bool combines = flags.testAnyFlags(Qt::ShiftModifier | Qt::AltModifier);
    if (isPointInsideSelection && mode == ImageEditorSelectionMode::replace && !combines)
        return ImageEditorMarqueeDragIntent::moveExistingSelection;
    return ImageEditorMarqueeDragIntent::createSelection;
}

QPointF marqueeMoveDelta(QPointF start, QPointF end, bool isShiftHeld)
{
    double dx = end.x() - start.x();
    double dy = end.y() - start.y();
    if (isShiftHeld) {
        // The axis is chosen afresh from the whole distance on each call, so it can flip during a
        // drag. With Shift, (3, -7) becomes (0, -7); equal distances stay horizontal.
        if (std::abs(dy) > std::abs(dx))
            dx = 0;
        else
            dy = 0;
    }
    return {std::round(dx), std::round(dy)};
}

std::optional<ImageEditorObjectDragAxis> objectDragAxisLock(std::optional<ImageEditorObjectDragAxis> current,
                                                            bool isShiftHeld, QSizeF translation)
{
    if (!isShiftHeld)
        return std::nullopt;
    // A lock holds while Shift stays down, even if the other direction later grows larger.
    if (current)
        return current;
    const double dx = std::abs(translation.width());
    const double dy = std::abs(translation.height());
    // A component that is not a number fails the comparison and locks nothing.
    if (!(std::max(dx, dy) >= 0.5))
        return std::nullopt;
    return dx >= dy ? ImageEditorObjectDragAxis::horizontal : ImageEditorObjectDragAxis::vertical;
}

QSizeF objectDragConstrainedStep(std::optional<ImageEditorObjectDragAxis> lock, QSizeF translation,
                                 QSizeF lastTranslation)
{
    // Only the movement since the last sample is constrained: from (10, 4) to (13, 9), a
    // horizontal lock gives (3, 0).
    QSizeF step(translation.width() - lastTranslation.width(), translation.height() - lastTranslation.height());
    if (lock == ImageEditorObjectDragAxis::horizontal)
        step.setHeight(0);
    else if (lock == ImageEditorObjectDragAxis::vertical)
        step.setWidth(0);
    return step;
}

std::optional<QSizeF> canvasDelta(QSizeF viewDelta, const QRectF& canvasRect, QSizeF canvasSize)
{
    // The negated comparisons also reject a size that is not a number, before it is used as a
    // divisor.
    if (!(canvasRect.width() > 0) || !(canvasRect.height() > 0))
        return std::nullopt;
    return QSizeF(viewDelta.width() * canvasSize.width() / canvasRect.width(),
                  viewDelta.height() * canvasSize.height() / canvasRect.height());
}

double cropHandleHitTolerance(const QRectF& canvasRect, QSizeF canvasSize)
{
    const double scale = canvasRect.width() / std::max(canvasSize.width(), 1.0);
    // The cap meets the formula at its limit, as 10 / 0.01 is 1000. At scale 0.5 the tolerance is
    // 20; at 2 the minimum of 6 replaces 5.
    if (!(scale > 0.01))
        return 1000;
    return std::max(10 / scale, 6.0);
}

double canvasHitTolerance(double displayScale) { return ImageEditorCanvasPointerTolerance::canvasPixels(displayScale); }

PatchDragConstraint patchDragConstraint(QPointF start, QPointF point, bool isShiftHeld,
                                        std::optional<ImageEditorObjectDragAxis> lockedAxis)
{
    const ImageEditorPatchDragConstraintResult result =
        ImageEditorPatchDragConstraint::constrainedEndPoint(lockedAxis, isShiftHeld, start, point);
    return {result.axis, result.endPoint};
}

bool shouldRecomputePatchPreview(bool hasPreview, bool force, double now, double lastUpdate)
{
    // now and lastUpdate must share a clock and the unit of patchPreviewInterval.
    return force || !hasPreview || now - lastUpdate >= patchPreviewInterval;
}

} // namespace nilt::ImageEditorCanvasDragOperations
