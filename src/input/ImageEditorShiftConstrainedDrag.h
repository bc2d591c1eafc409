#pragma once

#include <QPointF>
#include <Qt>

#include <optional>

namespace nilt {

struct ImageEditorViewState;

// A tool drag's end as Shift constrains it: the drag from its start turned to
// the nearest multiple of 45 degrees (halves away from zero), its length
// kept. Without a start or without Shift the point as it is; a drag of zero
// or non-finite length gives the start.
[[nodiscard]] QPointF shiftConstrainedDragPoint(const std::optional<QPointF>& dragStart,
                                                Qt::KeyboardModifiers modifiers, QPointF point);
[[nodiscard]] QPointF shiftConstrainedDragPoint(const ImageEditorViewState& state, QPointF point);

} // namespace nilt
