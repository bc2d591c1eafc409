#pragma once

#include "document/ImageEditorShapeKind.h"

#include <QPointF>

namespace nilt {

class ImageEditorViewModel;

// A rectangle or ellipse shape layer spanning the two canvas points, filled
// with the foreground colour, above the active layer and selected, in one
// undo step. A span narrower or lower than a pixel adds nothing.
bool addShapeLayer(ImageEditorViewModel& viewModel, ImageEditorShapeKind kind, QPointF from, QPointF to);

} // namespace nilt
