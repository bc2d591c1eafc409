#pragma once

#include "document/ImageEditorGuide.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace nilt {

// Where the guides layer draws its lines and where the guide handles lie,
// in view points of the canvas view.
namespace ImageEditorGuidesOverlayGeometry {

// Across the guide's handle, in view points.
inline constexpr double handleThickness = 12;
// How far the end ticks of a spacing guide reach on each side.
inline constexpr double spacingTickLength = 4;

// A guide-like line spans the canvas only: x = position from the top to the
// bottom edge for a vertical line, y = position across for a horizontal one.
QLineF guideLine(ImageEditorGuideOrientation orientation, double position, const QRectF& canvasRect, QSizeF canvasSize);

// The centre of a guide's handle: the guide's point halfway along the
// canvas side it spans.
QPointF handleCenter(const ImageEditorGuide& guide, const QRectF& canvasRect, QSizeF canvasSize);

// The invisible strip over a guide: 12 points across it and the canvas
// rect's extent (at least 1) along it.
QRectF handleRect(const ImageEditorGuide& guide, const QRectF& canvasRect, QSizeF canvasSize);

// The index of the guide whose handle takes a press at `viewPoint`: the
// last in document order among those hit, as later handles lie above.
std::optional<std::size_t> handleIndexAt(QPointF viewPoint, const std::vector<ImageEditorGuide>& guides,
                                         const QRectF& canvasRect, QSizeF canvasSize);

// The two end ticks of a spacing guide from view point `start` to `end`,
// across its direction of measure.
std::vector<QLineF> spacingTicks(ImageEditorGuideOrientation orientation, QPointF start, QPointF end);

} // namespace ImageEditorGuidesOverlayGeometry

} // namespace nilt
