#pragma once

#include <QPolygonF>
#include <QRectF>

#include <span>
#include <vector>

class QPainter;
class QPen;

namespace nilt {

// The dashes of `rect`'s outline, `on` long and `off` apart, from its top
// left corner round to the right, as Qt's dashed pen lays them on the
// rectangle: a dash over a corner bends round it.
[[nodiscard]] std::vector<QPolygonF> rectOutlineDashes(const QRectF& rect, double on, double off);

// Strokes with `pen` (solid) the dashes that reach the painter's clip, all
// of them without one. Drawn in bands of rows (paintInRowBands), a dashed
// pen has Qt dash and rasterize the whole outline again for every band,
// hundreds of dashes a band over a tall box; laid out once, a band strokes
// the few dashes there.
void strokeDashesInClip(QPainter& painter, std::span<const QPolygonF> dashes, const QPen& pen);

} // namespace nilt
