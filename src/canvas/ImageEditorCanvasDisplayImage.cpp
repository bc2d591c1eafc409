#include "canvas/ImageEditorCanvasDisplayImage.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorQuickMaskOverlay.h"
#include "canvas/ImageEditorLayerMovePreview.h"
#include "canvas/ImageEditorLayerTransformPreview.h"
#include "canvas/ImageEditorMaskPreviews.h"
#include "layers/masks/ImageEditorSmartFilterMaskSoloPreview.h"

#include <optional>

namespace nilt {

PlatformImage canvasDisplayImage(ImageEditorViewModel& viewModel, int level)
{
    const auto& settings = viewModel.selectionSettings;
    const ImageEditorDocument& document = viewModel.document.get();
    if (settings.isQuickMaskMode.get()
        && settings.quickMaskPreviewMode.get() == ImageEditorQuickMaskPreviewMode::grayscale && document.selection) {
        const bool inverted = settings.quickMaskOverlayTarget.get() == ImageEditorQuickMaskOverlayTarget::selectedAreas;
        if (std::optional<PlatformImage> gray = quickMaskGrayscaleImage(
                *document.selection, inverted, document.canvasSize.width(), document.canvasSize.height()))
            return *gray;
    }
    if (std::optional<PlatformImage> smartFilterMask = smartFilterMaskSoloPreviewImage(viewModel))
        return *smartFilterMask;
    if (std::optional<PlatformImage> channel = ImageEditorMaskPreviews::channelDisplayImage(viewModel))
        return *channel;
    if (std::optional<PlatformImage> transformed = layerTransformPreviewImage(viewModel, level))
        return *transformed;
    if (std::optional<PlatformImage> moving = layerMovePreviewImage(viewModel, level))
        return *moving;
    return viewModel.currentImage();
}

} // namespace nilt
