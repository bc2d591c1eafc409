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
// With picking, the layer showing a pixel under the point decides; without,
// the selected layers' transform bounds do.
[[nodiscard]] NiltCanvasContentHit canvasContentHit(const ImageEditorViewModel& viewModel, QPointF point);
// Selects the top layer showing a pixel at the point (added to the
// selection with `extend`); false when nothing is hit.
bool autoSelectLayerAtPoint(ImageEditorViewModel& viewModel, bool extend, QPointF point);
bool selectObjectAtPoint(ImageEditorViewModel& viewModel, bool adding, QPointF point);
// Picking on and the point off the selection: selects what lies under it
// first. Whether the selected layers may then move.
bool prepareMoveAtPoint(ImageEditorViewModel& viewModel, QPointF point);
// As above, but a press on what is already selected keeps the selection as
// it is, so every selected layer is duplicated.
bool prepareDuplicateMoveAtPoint(ImageEditorViewModel& viewModel, QPointF point);

} // namespace nilt
