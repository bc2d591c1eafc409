/*
 * Chooses the axis of a Shift drag and strips movement across it. The caller holds the state: it
 * passes the last lock back in, and the translation already applied.
 */
#include "pointer/ImageEditorObjectDragAxisLock.h"

#include <algorithm>
#include <cmath>

namespace nilt {

std::optional<ImageEditorObjectDragAxis> objectDragAxisLock(std::optional<ImageEditorObjectDragAxis> current,
                                                            bool shift, QSizeF delta)
{
    if (!shift)
        return std::nullopt;
    if (current)
        return current;
    const double dx = std::abs(delta.width());
    const double dy = std::abs(delta.height());
    // NOTE: a NaN component fails both comparisons and locks nothing.
    if (!(std::max(dx, dy) >= 0.5))
        return std::nullopt;
    // Signs do not matter: a delta of (3, -4) compares 3 with 4 and locks vertical.
    return dx >= dy ? ImageEditorObjectDragAxis::horizontal : ImageEditorObjectDragAxis::vertical;
}

QSizeF objectDragConstrainedStep(std::optional<ImageEditorObjectDragAxis> lock, QSizeF translation,
                                 QSizeF lastTranslation)
{
    // With a horizontal lock, going from (10, 4) to (12, 5) gives the step (2, 0).
    QSizeF step = translation - lastTranslation;
    if (lock == ImageEditorObjectDragAxis::horizontal)
        step.setHeight(0);
    else if (lock == ImageEditorObjectDragAxis::vertical)
        step.setWidth(0);
    return step;
}

} // namespace nilt
