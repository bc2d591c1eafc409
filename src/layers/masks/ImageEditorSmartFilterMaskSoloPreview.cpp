/*
 * Produces the grayscale picture of one smart filter's mask: the stored values become an image of
 * the layer's image size, are placed on the canvas like a layer mask, and are then made opaque
 * gray. Any stage that yields nothing ends the call without caching.
 */
#include "layers/masks/ImageEditorSmartFilterMaskSoloPreview.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "filters/ImageEditorSmartFilterMaskOverlay.h"
#include "pixels/ImageEditorBitmapMaskHelpers.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "layers/masks/ImageEditorMaskOverlayImages.h"

namespace nilt {

std::optional<PlatformImage> smartFilterMaskSoloPreviewImage(ImageEditorViewModel& viewModel)
{
    const auto found = selectedLayerSmartFilter(viewModel, viewModel.readouts.previewedSmartFilterMaskID.get());
    if (!found)
        return std::nullopt;
    const auto [layer, filter] = *found;
    if (!filter->mask || !filter->mask->isWellFormed())
        return std::nullopt;
    // Checked after the mask itself, so a filter whose mask was removed or is malformed does not
    // show an earlier picture.
    if (const auto cached = viewModel.cachedSmartFilterMaskSoloPreviewImages.find(filter->id);
        cached != viewModel.cachedSmartFilterMaskSoloPreviewImages.end())
        return cached->second;
    const ImageEditorSelectionMask& stored = *filter->mask;
    // Fitted to the layer's image first, because layerMaskCanvasImage then draws it into the
    // layer's frame as it would a layer mask.
    const auto fitted =
        grayscaleImageFitted(stored.width, stored.height, stored.alpha.span(), false, layer->image.size);
    if (!fitted)
        return std::nullopt;
    const std::optional<PlatformImage> placed = layerMaskCanvasImage(viewModel, *fitted, *layer);
    if (!placed)
        return std::nullopt;
    std::optional<PlatformImage> gray = opaqueGrayMaskImage(viewModel.document.get().canvasSize, *placed);
    if (gray)
        viewModel.cachedSmartFilterMaskSoloPreviewImages.insert_or_assign(filter->id, *gray);
    return gray;
}

} // namespace nilt
