/*
 * Pure rules for a box drag: when it begins, which rectangle it spans, how held keys set its mode
 * and scope, and whether a frame counts as taken. Nothing here keeps state, so each answer depends
 * on the arguments alone.
 */
#include "pointer/ImageEditorObjectBoxSelectionPolicy.h"

#include "platform/RectMath.h"

#include <cmath>

namespace nilt::ImageEditorObjectBoxSelectionPolicy {

bool hasReachedDragThreshold(QSizeF viewTranslation)
{
    // Straight-line distance, so a move of 3 by 4 counts as 5; reaching the threshold exactly is
    // enough.
    return std::hypot(viewTranslation.width(), viewTranslation.height()) >= dragThreshold;
}

std::optional<QRectF> selectionRect(QPointF start, QPointF end)
{
    if (!std::isfinite(start.x()) || !std::isfinite(start.y()) || !std::isfinite(end.x()) || !std::isfinite(end.y()))
        return std::nullopt;
    const double width = std::abs(end.x() - start.x());
    const double height = std::abs(end.y() - start.y());
    // Only a box without any extent is refused; a purely horizontal or vertical drag still yields
    // a rect with one zero side.
    if (width == 0 && height == 0)
        return std::nullopt;
    // Dragging from (10, 2) to (4, 8) gives origin (4, 2) and size 6 by 6.
    return QRectF(std::min(start.x(), end.x()), std::min(start.y(), end.y()), width, height);
}

ImageEditorObjectBoxSelectionMode mode(Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool option = modifiers.testFlag(Qt::AltModifier);
    // The pair goes first, or Shift with Option would end as subtract.
    if (shift && option)
        return ImageEditorObjectBoxSelectionMode::intersect;
    if (option)
        return ImageEditorObjectBoxSelectionMode::subtract;
    return shift ? ImageEditorObjectBoxSelectionMode::add : ImageEditorObjectBoxSelectionMode::replace;
}

ImageEditorObjectBoxSelectionScope scope(NiltLeftSidebarTab tab, Qt::KeyboardModifiers modifiers)
{
    return tab == NiltLeftSidebarTab::tools && modifiers.testFlag(Qt::ControlModifier)
               ? ImageEditorObjectBoxSelectionScope::deepLayers
               : ImageEditorObjectBoxSelectionScope::configured;
}

bool includes(const QRectF& frame, const QRectF& box, ImageEditorObjectBoxSelectionInclusion inclusion)
{
    if (inclusion == ImageEditorObjectBoxSelectionInclusion::contained)
        return RectMath::containsRect(RectMath::standardized(box), RectMath::standardized(frame));
    return RectMath::intersects(frame, box);
}

} // namespace nilt::ImageEditorObjectBoxSelectionPolicy
