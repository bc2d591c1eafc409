/*
 * Picks the canvas picture: the layer move's preview when there is one, otherwise the view model's
 * current image.
 */
#include "selection/ImageEditorCanvasDisplayImage.h"

#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerMove.h"

#include <optional>

namespace nilt {

PlatformImage canvasDisplayImage(ImageEditorViewModel& viewModel)
{
    if (std::optional<PlatformImage> moving = layerMovePreviewImage(viewModel))
        return *moving;
    return viewModel.currentImage();
}

} // namespace nilt
