#pragma once

#include "canvas/crop/ImageEditorCropGuideKind.h"
#include "canvas/crop/ImageEditorCropGuideSegment.h"
#include "canvas/crop/ImageEditorCropHandle.h"
#include "canvas/crop/ImageEditorCropSizeDimension.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace nilt {

// Creating, normalising, moving, resizing, reshaping and hit-testing the
// pending crop box, and its shield and guides. Rects are in canvas pixels
// (origin top left, y down) unless said to be view points. "Canvas" below is
// (0, 0, max(width, 0), max(height, 0)). Rounding is half away from zero.
namespace ImageEditorCropGeometry {

// The crop commands refuse a rect with a side below this.
inline constexpr double minimumCropSide = 1;
inline constexpr double defaultDragMinimumSide = 4;
inline constexpr double defaultTypedMinimumSide = 1;

// The canvas made integral: the box the tool starts from and resets to.
QRectF canvasBounds(QSizeF canvasSize);

// The box standardised, clipped to the canvas and made integral; nothing
// when it does not meet the canvas. A box that touches the canvas only along
// an edge comes back with a zero side.
std::optional<QRectF> normalizedCropRect(const QRectF& rect, QSizeF canvasSize);

// The options bar's X and Y fields: the normalised box at the rounded origin,
// kept inside the canvas. `rect` unchanged when it has no area on the canvas
// or a coordinate is not finite.
QRectF rectMovedToOrigin(const QRectF& rect, double x, double y, QSizeF canvasSize);

// The width and height fields. The box grows right and down only; with the
// aspect locked the other side follows the box's ratio, both held within
// the room to the canvas edge.
QRectF rectSettingDimension(ImageEditorCropSizeDimension dimension, bool keepsAspectRatio, const QRectF& rect,
                            double value, QSizeF canvasSize, double minimumSide = defaultTypedMinimumSide);

// The swap-orientation command: width and height exchanged about the box's
// centre, scaled down to fit the canvas.
QRectF rectWithSwappedOrientation(const QRectF& rect, QSizeF canvasSize);

// The largest whole multiple of the ratio inside the box (or the ratio
// fitted inside it when no multiple fits), centred on the box.
QRectF rectFittedToAspect(const QRectF& rect, QSizeF ratio, QSizeF canvasSize);

// A pointer drag (or arrow-key nudge, with `move`) of `handle` by a
// translation in canvas pixels from the box at the drag's start. Not
// rounded; the zero rect when the start box has no area on the canvas.
QRectF draggedRect(ImageEditorCropHandle handle, bool keepsAspectRatio, const QRectF& startRect, QSizeF translation,
                   QSizeF canvasSize, double minimumSide = defaultDragMinimumSide);

// The handle under `point`: a resize grip within `radius` (corners first),
// then an edge band, then `move` inside the box grown by the radius.
std::optional<ImageEditorCropHandle> handleAt(QPointF point, const QRectF& rect, double radius);

// The dimmed parts of `outer` outside `inner` (view points): up to four
// non-overlapping bands, all of `outer` when they do not overlap.
std::vector<QRectF> shieldRects(const QRectF& outer, const QRectF& inner);

std::vector<ImageEditorCropGuideSegment> guideSegments(ImageEditorCropGuideKind kind, const QRectF& rect);

} // namespace ImageEditorCropGeometry

} // namespace nilt
