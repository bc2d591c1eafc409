#pragma once

#include "document/vector/ImageEditorRectangleCornerRadii.h"

#include <QPainterPath>
#include <QRectF>

namespace nilt {

struct ImageEditorShapeContent;

// `cornerRadii` when present, else `cornerRadius` on every corner; not fitted.
ImageEditorRectangleCornerRadii effectiveCornerRadii(const ImageEditorShapeContent& content);

// The closed outline of a rectangle shape in `rect`, y down: the plain
// rectangle when no fitted radius is above 0; otherwise from the left end of
// the top edge clockwise on screen, each corner a quarter circle (one cubic)
// or, with corner smoothing above 0.001, 24 straight segments along a
// superellipse. The canvas, PSD and SVG all take their outline from here.
QPainterPath roundedRectanglePath(const ImageEditorShapeContent& content, const QRectF& rect);

} // namespace nilt
