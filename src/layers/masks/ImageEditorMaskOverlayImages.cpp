/*
 * Builds the tinted mask image laid over the canvas. canvasMaskOverlayImage chooses by preview
 * mode between the layer-mask rubylith and the quick-mask overlay already held in the selection
 * settings. The rubylith route places the mask on the canvas, reads its alpha back as a selection
 * mask and tints that. Its result is stored on the view model under the layer's id, and a hit
 * returns without looking at the mask's pixels, so the entry has to go when the mask or its
 * placement changes.
 */
#include "layers/masks/ImageEditorMaskOverlayImages.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorQuickMaskOverlay.h"
#include "pixels/ImageEditorBitmapMaskHelpers.h"

namespace nilt {
namespace {

std::optional<ImageEditorSelectionMask> maskFromAlpha(const PlatformImage& image)
{
    auto alpha = alphaBytes(image);
    // Unreadable alpha and a zero-size image are both refused here, so no selection is ever built
    // from an empty mask.
    if (!alpha || alpha->width < 1 || alpha->height < 1)
        return std::nullopt;
    return ImageEditorSelectionMask{alpha->width, alpha->height, SharedBytes(std::move(alpha->bytes))};
}

} // namespace

std::optional<PlatformImage> layerMaskCanvasImage(const ImageEditorViewModel& viewModel, const PlatformImage& mask,
                                                  const ImageEditorLayer& layer)
{
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    if (layer.isGroup())
        return resizedImage(mask, canvasSize);
    // Written as !(x > 0) so that a NaN extent is refused along with zero and negative ones.
    if (!(layer.image.size.width() > 0) || !(layer.image.size.height() > 0) || !(layer.frame.width() > 0)
        || !(layer.frame.height() > 0) || !mask.hasBitmap())
        return std::nullopt;
    return ImageEditorViewModel::renderImage(canvasSize, [&](QPainter& painter, const QRectF&) {
        // Source mode writes the mask's pixels, alpha included, instead of blending them with what
        // is on the canvas.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(layer.frame, mask.bitmap);
    });
}

std::optional<PlatformImage> layerMaskRubylithOverlayImage(ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> layerID = viewModel.readouts.previewedLayerMaskID.get();
    if (!layerID)
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto layer = std::find_if(document.layers.begin(), document.layers.end(),
                                    [&](const ImageEditorLayer& candidate) { return candidate.id == *layerID; });
    if (layer == document.layers.end() || !layer->mask)
        return std::nullopt;
    // Looked up only after the layer and its mask are known to exist, so a leftover entry is not
    // shown for a layer whose mask is gone.
    if (const auto cached = viewModel.cachedLayerMaskRubylithOverlayImages.find(layer->id);
        cached != viewModel.cachedLayerMaskRubylithOverlayImages.end())
        return cached->second;
    const auto placed = layerMaskCanvasImage(viewModel, *layer->mask, *layer);
    if (!placed)
        return std::nullopt;
    auto mask = maskFromAlpha(*placed);
    if (!mask)
        return std::nullopt;
    const QSizeF canvasSize = document.canvasSize;
    const ImageEditorSelection selection =
        ImageEditorSelection::fromRasterMask(std::move(*mask), QRectF(QPointF(0, 0), canvasSize));
    auto overlay = quickMaskOverlayImage(RGBAColor{1, 0, 0, 1}, ImageEditorQuickMaskOverlayTarget::maskedAreas,
                                         canvasSize.width(), canvasSize.height(), 0.5, selection);
    // Only a finished overlay is stored; after a failure the next call tries again.
    if (overlay)
        viewModel.cachedLayerMaskRubylithOverlayImages[layer->id] = *overlay;
    return overlay;
}

std::optional<PlatformImage> canvasMaskOverlayImage(ImageEditorViewModel& viewModel)
{
    // Rubylith mode decides alone: when it yields nothing, the quick-mask overlay is not tried
    // instead.
    if (viewModel.readouts.previewedLayerMaskMode.get() == ImageEditorLayerMaskPreviewMode::rubylith)
        return layerMaskRubylithOverlayImage(viewModel);
    if (viewModel.selectionSettings.quickMaskPreviewMode.get() == ImageEditorQuickMaskPreviewMode::overlay)
        return viewModel.selectionSettings.quickMaskOverlayImage.get();
    return std::nullopt;
}

} // namespace nilt
