#pragma once

#include "document/ImageEditorShapeKind.h"

#include <QPointF>

namespace nilt {

class ImageEditorViewModel;

// A new rectangle or ellipse shape layer spanning two opposite corners
// (canvas pixels), filled with the foreground colour, above the active layer
// and selected;
// one undo step. A drag with no width or height adds nothing.
bool addShapeLayer(ImageEditorViewModel& viewModel, ImageEditorShapeKind kind, QPointF corner, QPointF oppositeCorner);

} // namespace nilt
