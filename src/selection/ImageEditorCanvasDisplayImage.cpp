#include "selection/ImageEditorCanvasDisplayImage.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

PlatformImage canvasDisplayImage(ImageEditorViewModel& viewModel)
{
    return viewModel.currentImage();
}

} // namespace nilt
