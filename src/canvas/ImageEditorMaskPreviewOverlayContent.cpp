/*
 * Picks the one mask overlay to lay over the canvas and the view rect it fills. A smart filter's
 * mask is tried first and placed over the selected layer's frame; failing that, a canvas-size mask
 * fills the displayed canvas rect.
 */
#include "canvas/ImageEditorMaskPreviewOverlayContent.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "editor/ImageEditorViewModel.h"
#include "filters/ImageEditorSmartFilterMaskOverlay.h"
#include "layers/masks/ImageEditorMaskOverlayImages.h"

namespace nilt {

std::optional<ImageEditorMaskPreviewOverlayContent>
ImageEditorMaskPreviewOverlayContent::make(ImageEditorViewModel& viewModel, QSizeF viewSize)
{
    const QRectF canvasRect = displayedCanvasRect(viewModel, viewSize);
    const ImageEditorDocument& document = viewModel.document.get();
    if (auto smartFilterMask = smartFilterMaskOverlayImage(viewModel)) {
        // A mask with no selected layer has nowhere to go and falls back to
        // the canvas-size overlay below.
        if (const auto layerIndex = document.selectedLayerIndex()) {
            // The image covers just this layer, so its frame, held in canvas coordinates, is
            // mapped through the displayed canvas rect to follow zoom and scroll.
            const QRectF frame = document.layers[std::size_t(*layerIndex)].frame;
            return ImageEditorMaskPreviewOverlayContent{
                std::move(*smartFilterMask),
                ImageEditorCanvasGeometry::viewRect(frame, canvasRect, document.canvasSize)};
        }
    }
    if (auto canvasMask = canvasMaskOverlayImage(viewModel))
        return ImageEditorMaskPreviewOverlayContent{std::move(*canvasMask), canvasRect};
    return std::nullopt;
}

} // namespace nilt
