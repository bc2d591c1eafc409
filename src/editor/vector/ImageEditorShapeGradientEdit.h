#pragma once

namespace nilt {

class ImageEditorViewModel;

// Ends an on-canvas drag of a shape layer's gradient: keeps its step with
// the history entry of what was dragged when the layer changed, and gives
// back the parked redo history otherwise. Nothing when no drag is open.
void commitShapeGradientEdit(ImageEditorViewModel& viewModel);

} // namespace nilt
