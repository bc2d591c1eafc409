#pragma once

#include <QPointF>

namespace nilt {

class ImageEditorViewModel;

// The move tool's answers to a press and a click on the canvas, and its own
// Escape steps. Points are canvas points. Picking itself is the move tool's
// (pointer/ImageEditorMoveToolPicking.h).

// A press at the point starts an object move: a movable object is picked
// there, or (without picking) a selected layer lies under it.
[[nodiscard]] bool isObjectMoveCandidate(const ImageEditorViewModel& viewModel, QPointF point);
// A plain press inside a pixel selection moves the selected pixels rather
// than the layer, through the canvas drag.
[[nodiscard]] bool pixelSelectionMoveAvailable(const ImageEditorViewModel& viewModel, QPointF point);

// Escape with the components tab shown and a component selected: nothing
// stays selected.
bool clearComponentSelectionOnEscape(ImageEditorViewModel& viewModel);
// Escape on the tools tab with one layer inside a group selected: the group
// is selected instead.
bool selectParentGroupOnEscape(ImageEditorViewModel& viewModel);

} // namespace nilt
