#pragma once

#include "document/ImageEditorSelectionMode.h"
#include "pointer/ImageEditorObjectDragAxis.h"
#include "selection/ImageEditorMarqueeDragIntent.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <Qt>

#include <optional>

namespace nilt {

// The arithmetic of the canvas drags, apart from the view that feeds it:
// what a marquee press means, how far a selection moves, the Shift axis
// lock of moves, the hit tolerances and the patch preview throttle.
namespace ImageEditorCanvasDragOperations {

// A press inside the selection moves it, unless the mode is not replace
// or Shift or Option asks for a new combined selection.
[[nodiscard]] ImageEditorMarqueeDragIntent marqueeDragIntent(bool isPointInsideSelection, ImageEditorSelectionMode mode,
                                                             Qt::KeyboardModifiers flags);
// The move of a marquee drag in whole canvas pixels; Shift keeps the
// dominant axis (the horizontal one on a tie).
[[nodiscard]] QPointF marqueeMoveDelta(QPointF start, QPointF end, bool isShiftHeld);

// The axis a Shift move keeps: none without Shift, the stored one once
// chosen, else chosen when the move first reaches half a point.
[[nodiscard]] std::optional<ImageEditorObjectDragAxis>
objectDragAxisLock(std::optional<ImageEditorObjectDragAxis> current, bool isShiftHeld, QSizeF translation);
// The part of `translation` not yet applied, with the locked-out axis zeroed.
[[nodiscard]] QSizeF objectDragConstrainedStep(std::optional<ImageEditorObjectDragAxis> lock, QSizeF translation,
                                               QSizeF lastTranslation);
// A view delta in canvas pixels for the displayed canvas rect; nothing
// when the rect has no area.
[[nodiscard]] std::optional<QSizeF> canvasDelta(QSizeF viewDelta, const QRectF& canvasRect, QSizeF canvasSize);

// The crop handle hit radius in canvas pixels: 10 view points, at least 6
// pixels, and everything (1000) when the canvas is shown too small to aim.
[[nodiscard]] double cropHandleHitTolerance(const QRectF& canvasRect, QSizeF canvasSize);
// The canvas hit tolerance in view points for a display scale.
[[nodiscard]] double canvasHitTolerance(double displayScale);

// The end of a patch drag: the move from `start`, locked to an axis while
// Shift is held (the axis of the previous event, `lockedAxis`, stays), in
// whole pixels.
struct PatchDragConstraint {
    std::optional<ImageEditorObjectDragAxis> axis;
    QPointF end;
};
[[nodiscard]] PatchDragConstraint patchDragConstraint(QPointF start, QPointF point, bool isShiftHeld,
                                                      std::optional<ImageEditorObjectDragAxis> lockedAxis = {});
// The preview costs a patch computation: at most one per 1/30 s, except
// the first and forced ones.
inline constexpr double patchPreviewInterval = 1.0 / 30.0;
[[nodiscard]] bool shouldRecomputePatchPreview(bool hasPreview, bool force, double now, double lastUpdate);

} // namespace ImageEditorCanvasDragOperations

} // namespace nilt
