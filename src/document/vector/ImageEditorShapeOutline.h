#pragma once

#include "document/styles/ImageEditorStrokePosition.h"

#include <QPainterPath>
#include <QRectF>

namespace nilt {

struct ImageEditorShapeContent;

// The one stroke model of shape layers, shared by the canvas, the exports
// and the imports. The fill covers the outline; the stroke lies inside it,
// across it or outside it at its full width. A rectangle's or ellipse's
// bitmap holds the whole stroke, so its outline is the bitmap's rectangle
// inset by the part of the stroke outside the outline. A path's anchors are
// its outline; whoever sizes its bitmap makes room for the stroke.

// How far a rectangle's or ellipse's painted stroke reaches outside its
// outline. Nothing for paths and for a stroke that is not painted, so an
// invisible stroke never moves the fill.
[[nodiscard]] double strokeOutset(const ImageEditorShapeContent& content);

// Where the stroke lies as drawn: the stored position on an outline that
// encloses something, centred on an open path (it has no sides).
[[nodiscard]] ImageEditorStrokePosition drawnStrokePosition(const ImageEditorShapeContent& content);

// The outline's rectangle of a rectangle or ellipse drawn in `bitmap`.
[[nodiscard]] QRectF outlineRect(const ImageEditorShapeContent& content, const QRectF& bitmap);

// The outline the fill covers and the stroke follows, in `bitmap`: the
// anchors' path, the ellipse (from its rightmost point, heading down, where
// SVG starts an ellipse's dashes) or the rounded rectangle. Empty when the
// outline has no area.
[[nodiscard]] QPainterPath outlinePath(const ImageEditorShapeContent& content, const QRectF& bitmap);

// What a sanitised content paints in `bitmap`, in its coordinates: the fill
// and the stroke with its caps, joins and miter tips, and an open path's end
// marks. A path's may reach past the bitmap, which then cuts it.
[[nodiscard]] QRectF paintedBounds(const ImageEditorShapeContent& content, const QRectF& bitmap);

} // namespace nilt
