#pragma once

namespace nilt {

class ImageEditorViewModel;

// The backslash key may toggle the rubylith overlay of the layer mask: the
// tools tab is shown, the layer mask is the edit target, exactly one layer
// is selected and it has a mask image.
[[nodiscard]] bool canToggleLayerMaskRubylith(const ImageEditorViewModel& viewModel);

} // namespace nilt
