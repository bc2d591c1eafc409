#pragma once

namespace nilt {

class ImageEditorViewModel;

// The image-size and canvas-size targets set to the canvas size, each side
// rounded half away from zero.
void syncResizeTargetsToCanvas(ImageEditorViewModel& viewModel);

} // namespace nilt
