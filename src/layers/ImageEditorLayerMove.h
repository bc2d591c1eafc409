#pragma once

#include "pointer/ImageEditorObjectDragAxis.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The move tool's drag of the selected layers: one undo step recorded at
// the start, live frame moves without steps, one history entry at the end
// when something moved. Cancelling is cancelLayerMove
// (editor/layers/ImageEditorLayerTransformGestures.h).

// Whether a move drag that starts at the canvas point may move the
// selected layers as they are: with picking on, the pixel under it belongs
// to a selected layer; without, a selected layer's frame lies under it.
[[nodiscard]] bool canStartObjectMove(const ImageEditorViewModel& viewModel, QPointF canvasPoint);
// Refused while a move is open, or when no selected layer can move (the
// status then says the layer is locked).
bool beginLayerMove(ImageEditorViewModel& viewModel);
// Moves the layers of the open move by `delta` canvas pixels.
void moveSelectedLayersBy(ImageEditorViewModel& viewModel, QSizeF delta,
                          std::optional<ImageEditorObjectDragAxis> axis);
// Ends the open move; a move that changed nothing gives its step back.
void finishLayerMove(ImageEditorViewModel& viewModel);

} // namespace nilt
