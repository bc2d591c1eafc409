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

} // namespace nilt
