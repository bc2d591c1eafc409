#include "paint/ImageEditorSampledBrushInput.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/BitmapBackedCopy.h"
#include "editor/ImageEditorViewModel.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QPainter>

#include <algorithm>

namespace nilt {

std::optional<std::vector<ImageEditorSampledBrushInput>>
sampledBrushInputs(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer,
                   const std::vector<QSizeF>& canvasOffsets, ImageEditorCloneSampleSource sampleSource,
                   bool ignoresAdjustmentLayers)
{
    std::vector<ImageEditorSampledBrushInput> inputs;
    if (canvasOffsets.empty())
        return inputs;
    const QSizeF imageSize = layer.image.size;
    const QRectF frame = layer.frame;
    inputs.reserve(canvasOffsets.size());

    if (sampleSource == ImageEditorCloneSampleSource::currentLayer) {
        // No rendering: every input shares one copy of the layer's pixels.
        const PlatformImage image = bitmapBackedCopy(layer.image);
        const double sx = imageSize.width() / std::max(frame.width(), 1.0);
        const double sy = imageSize.height() / std::max(frame.height(), 1.0);
        for (const QSizeF offset : canvasOffsets)
            inputs.push_back({image, QSizeF(offset.width() * sx, offset.height() * sy)});
        return inputs;
    }

    const ImageEditorDocument& document = viewModel.document.get();
    const auto ids = sampledLayerIDs(document,
                                     sampleSource == ImageEditorCloneSampleSource::allVisible
                                         ? ImageEditorColorSamplerSource::composite
                                         : ImageEditorColorSamplerSource::currentAndBelow,
                                     ignoresAdjustmentLayers);
    if (!ids)
        return std::nullopt;
    const PlatformImage composite = renderedImageLimitedTo(document, *ids);
    if (!composite.hasBitmap())
        return std::nullopt;
    // The composite's bitmap may be finer than the canvas's units.
    const double px = composite.bitmap.width() / std::max(composite.size.width(), 1.0);
    const double py = composite.bitmap.height() / std::max(composite.size.height(), 1.0);
    for (const QSizeF offset : canvasOffsets) {
        const QRectF sourceRect = frame.translated(offset.width(), offset.height());
        const QRectF sourcePixels(sourceRect.x() * px, sourceRect.y() * py, sourceRect.width() * px,
                                  sourceRect.height() * py);
        const auto image = ImageEditorViewModel::renderImage(imageSize, [&](QPainter& painter, const QRectF& bounds) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(bounds, composite.bitmap, sourcePixels);
        });
        if (!image || !image->hasBitmap())
            return std::nullopt;
        inputs.push_back({bitmapBackedCopy(*image), QSizeF(0, 0)});
    }
    return inputs;
}

std::optional<ImageEditorSampledBrushInput> sampledBrushInput(const ImageEditorViewModel& viewModel,
                                                              const ImageEditorLayer& layer, QSizeF canvasOffset,
                                                              ImageEditorCloneSampleSource sampleSource,
                                                              bool ignoresAdjustmentLayers)
{
    const auto inputs = sampledBrushInputs(viewModel, layer, {canvasOffset}, sampleSource, ignoresAdjustmentLayers);
    if (!inputs || inputs->empty())
        return std::nullopt;
    return inputs->front();
}

} // namespace nilt
