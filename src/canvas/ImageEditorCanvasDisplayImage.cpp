#include "canvas/ImageEditorCanvasDisplayImage.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorQuickMaskOverlay.h"
#include "canvas/ImageEditorLayerMovePreview.h"
#include "canvas/ImageEditorLayerTransformPreview.h"
#include "canvas/ImageEditorMaskPreviews.h"
#include "layers/masks/ImageEditorSmartFilterMaskSoloPreview.h"

#include <optional>

namespace nilt {

namespace {

// What stands in place of the document's composite, if anything does.
std::optional<PlatformImage> canvasDisplayImageInPlaceOfComposite(ImageEditorViewModel& viewModel, int level)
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
    return layerMovePreviewImage(viewModel, level);
}

} // namespace

PlatformImage canvasDisplayImage(ImageEditorViewModel& viewModel, int level)
{
    if (std::optional<PlatformImage> shown = canvasDisplayImageInPlaceOfComposite(viewModel, level))
        return *shown;
    return viewModel.currentImage();
}

std::optional<PlatformImage> canvasDisplayImageUnlessComing(ImageEditorViewModel& viewModel, int level)
{
    if (std::optional<PlatformImage> shown = canvasDisplayImageInPlaceOfComposite(viewModel, level))
        return shown;
    if (compositeComingFromAWorker(viewModel))
        return std::nullopt;
    return viewModel.currentImage();
}

} // namespace nilt
