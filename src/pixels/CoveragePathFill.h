#pragma once

class QColor;
class QImage;
class QPainterPath;
class QTransform;

// A one-colour fill of a path, anti-aliased by the area of each pixel the
// path covers. A shape's drawing was mostly Qt's raster engine filling its
// outline: a document of a few thousand shapes, each drawn afresh, drew
// them at two thirds of the pace of a painter drawing them straight onto
// the canvas. This fill makes the same bytes as that engine (curves
// flattened to the same lines, the corners snapped to the same 64th of a
// pixel, an edge's crossings with the pixels' sides rounded down to the
// same 256th, the fill rules applied to the same sums) in about two thirds
// of its time, all of it in whole numbers past the flattening.
namespace nilt::CoveragePathFill {

// Fills `path`, mapped by `transform` into `image`'s pixels, with `color`
// over what the image holds (source over), as a painter with anti-aliasing
// on, at full opacity and without a clip fills it. False, drawing nothing,
// where it does not apply: an image other than 32-bit premultiplied, a
// transform with perspective, a point that is not finite or lies more than
// a million pixels out. The caller fills with a painter then.
[[nodiscard]] bool fill(QImage& image, const QPainterPath& path, const QTransform& transform, const QColor& color);

} // namespace nilt::CoveragePathFill
