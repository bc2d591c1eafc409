#pragma once

#include "editor/ImageEditorLiveGestures.h"

namespace nilt {

class ImageEditorViewModel;

// An on-canvas drag of a shape layer's gradient is open (its layer id set).
[[nodiscard]] bool isEditingShapeGradient(const ImageEditorViewModel& viewModel);
// Ends the drag: keeps its step with the history entry of what was dragged
// when the layer changed; otherwise drops its own step (restoring the
// document it holds) and gives back the parked redo history. Nothing when
// no drag is open.
void commitShapeGradientEdit(ImageEditorViewModel& viewModel);
// Rolls the document back to the drag's step without history. False when
// no drag is open.
bool cancelShapeGradientEdit(ImageEditorViewModel& viewModel);

// The drag as it registers itself when it begins.
inline constexpr ImageEditorLiveGesture shapeGradientEditGesture{
    .finish = commitShapeGradientEdit,
    .cancel = cancelShapeGradientEdit,
    .isOpen = isEditingShapeGradient,
};

} // namespace nilt
