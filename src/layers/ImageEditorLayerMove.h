#pragma once

#include "pointer/ImageEditorObjectDragAxis.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The move-tool drag of the selected layers, one undo step per drag. The
// layers follow the pointer live; the step opened at the start holds the
// document from before, so a cancel puts it back and a drag that ends where
// it began leaves no step.

// Refuses while a move is already open, without selected layers, or with
// "layerLocked" when a target is position-locked.
bool beginLayerMove(ImageEditorViewModel& viewModel);
// The same for copies of the selected layers, made on top of each original
// and selected instead: the drag moves the copies, and a cancel takes them
// away again. Refuses when a selected layer is a group.
bool beginDuplicateLayerMove(ImageEditorViewModel& viewModel);
// `delta` in canvas pixels; `axis` is the Shift lock the drag keeps, for
// snapping. Without `live` only the preview frame moves.
void moveSelectedLayersBy(ImageEditorViewModel& viewModel, bool live, std::optional<ImageEditorObjectDragAxis> axis,
                          QSizeF delta);
// Records "layerTranslate" when the layers moved, else drops the step.
void finishLayerMove(ImageEditorViewModel& viewModel);

} // namespace nilt
