#pragma once

#include "pointer/ImageEditorObjectBoxSelectionPolicy.h"

#include <QPointF>
#include <QRectF>

namespace nilt {

class ImageEditorViewModel;

// The layer picking of move-tool drags.

enum class NiltCanvasContentHit { none, movable, blocked };

// The components tab, or auto-select, lets a press pick what lies under it.
[[nodiscard]] bool isMoveToolPickingEnabled(const ImageEditorViewModel& viewModel);
// What a press meets (canvasContentHit) is in
// pointer/ImageEditorMoveToolHitTesting.h, the selection changes of presses
// and clicks in layers/ImageEditorMoveToolSelection.h.

// The box's targets combined with the layer selection by `mode`.
void selectObjectsInBox(ImageEditorViewModel& viewModel, ImageEditorObjectBoxSelectionMode mode,
                        ImageEditorObjectBoxSelectionScope scope, ImageEditorObjectBoxSelectionInclusion inclusion,
                        const QRectF& rect);
// Nothing when no layer is selected.
void clearLayerSelection(ImageEditorViewModel& viewModel);

} // namespace nilt
