/*
 * Builds the red tint that shows a smart filter's mask while it is being edited. The id of the
 * edited mask is looked up on the selected layer, and the stored mask is then fitted to the image
 * size, adjusted for density and feather, turned into a selection and painted. The finished
 * picture is kept in the view model under the filter's id, so later calls skip these steps.
 */
#include "filters/ImageEditorSmartFilterMaskOverlay.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorQuickMaskOverlay.h"
#include "pixels/ImageEditorBitmapMaskHelpers.h"
#include "pixels/ImageEditorSelectionMaskImages.h"

#include <algorithm>
#include <utility>

namespace nilt {

// The pointers lead into the view model's document and own nothing; use them before the document
// changes.
std::optional<std::pair<const ImageEditorLayer*, const ImageEditorSmartFilter*>>
selectedLayerSmartFilter(const ImageEditorViewModel& viewModel, const std::optional<QUuid>& filterID)
{
    if (!filterID)
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto layerIndex = document.selectedLayerIndex();
    if (!layerIndex || *layerIndex < 0 || *layerIndex >= qsizetype(document.layers.size()))
        return std::nullopt;
    const ImageEditorLayer& layer = document.layers[std::size_t(*layerIndex)];
    const auto filter =
        std::find_if(layer.smartFilters.begin(), layer.smartFilters.end(),
                     [&](const ImageEditorSmartFilter& candidate) { return candidate.id == *filterID; });
    if (filter == layer.smartFilters.end())
        return std::nullopt;
    return std::pair{&layer, &*filter};
}

std::optional<PlatformImage> smartFilterMaskOverlayImage(ImageEditorViewModel& viewModel)
{
    const auto found = selectedLayerSmartFilter(viewModel, viewModel.readouts.editingSmartFilterMaskID.get());
    if (!found)
        return std::nullopt;
    const ImageEditorLayer& layer = *found->first;
    const ImageEditorSmartFilter* filter = found->second;
    // Tested before the cache is consulted, so a filter that has lost its mask never gets an old
    // tint back.
    if (filter->appliesToBackdrop || !filter->mask || !filter->mask->isWellFormed())
        return std::nullopt;
    if (const auto cached = viewModel.cachedSmartFilterMaskOverlayImages.find(filter->id);
        cached != viewModel.cachedSmartFilterMaskOverlayImages.end())
        return cached->second;

    const QSizeF imageSize = layer.image.size;
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(imageSize.width() > 0) || !(imageSize.height() > 0))
        return std::nullopt;
    const ImageEditorSelectionMask& stored = *filter->mask;
    const auto fitted =
        grayscaleImageFitted(stored.width, stored.height, stored.alpha.span(), filter->isMaskInverted, imageSize);
    if (!fitted)
        return std::nullopt;
    const auto adjusted = adjustedMaskImage(filter->pixelSamplingScale, filter->clampedMaskDensity(),
                                            filter->clampedMaskFeather(), *fitted);
    if (!adjusted)
        return std::nullopt;
    auto alpha = alphaBytes(*adjusted);
    if (!alpha || alpha->width < 1 || alpha->height < 1)
        return std::nullopt;
    ImageEditorSelectionMask mask{alpha->width, alpha->height, SharedBytes(std::move(alpha->bytes))};
    // The mask spans the image's own rectangle from 0,0, so the layer's place on the canvas plays
    // no part.
    const ImageEditorSelection selection =
        ImageEditorSelection::fromRasterMask(std::move(mask), QRectF(QPointF(0, 0), imageSize));
    auto overlay = quickMaskOverlayImage(RGBAColor{1, 0, 0, 1}, ImageEditorQuickMaskOverlayTarget::maskedAreas,
                                         imageSize.width(), imageSize.height(), 0.5, selection);
    // Only a finished overlay is stored; after a failure the next call tries again.
    if (overlay)
        viewModel.cachedSmartFilterMaskOverlayImages[filter->id] = *overlay;
    return overlay;
}

} // namespace nilt
