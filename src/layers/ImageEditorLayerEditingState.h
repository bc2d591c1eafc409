#pragma once

namespace nilt {

class ImageEditorViewModel;

// A move-tool drag of layers is under way.
[[nodiscard]] bool isMovingLayers(const ImageEditorViewModel& viewModel);

} // namespace nilt
