#pragma once

#include "document/ImageEditorShapeContent.h"

#include <QPointF>
#include <QSizeF>

#include <functional>

namespace nilt {

// The shape with every point (plain points, anchors, their controls,
// subpaths) replaced by `map` of it, in place.
void mapShapePoints(ImageEditorShapeContent& content, const std::function<QPointF(QPointF)>& map);

// A path shape moved by (dx, dy): its anchors (built from the plain points
// when it has none), their controls and its non-empty subpaths. Rectangle
// and ellipse content has no points to move and comes back unchanged.
[[nodiscard]] ImageEditorShapeContent translated(const ImageEditorShapeContent& content, double dx, double dy);

// Every point of the shape (plain points, anchors, controls, subpaths)
// mirrored inside an image of `size`: left-right when `horizontal`, else
// top-bottom. Used for vector masks, whose points live in their layer's
// image.
[[nodiscard]] ImageEditorShapeContent mirrored(const ImageEditorShapeContent& content, bool horizontal, QSizeF size);

} // namespace nilt
