#pragma once

#include <QPointF>

namespace nilt {

class ImageEditorViewModel;

// A plain press inside a pixel selection moves the selected pixels rather
// than the layer, through the canvas drag. The move tool's other answers to
// a press are in layers/ImageEditorMoveToolSelection.h.
[[nodiscard]] bool pixelSelectionMoveAvailable(const ImageEditorViewModel& viewModel, QPointF point);

} // namespace nilt
