#include "paint/ImageEditorSampledBrushInput.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/BitmapBackedCopy.h"
#include "editor/ImageEditorViewModel.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nilt {

namespace {

// The layers a source other than the current layer reads, composited.
PlatformImage sampledComposite(const ImageEditorViewModel& viewModel, ImageEditorCloneSampleSource sampleSource,
                               bool ignoresAdjustmentLayers)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto ids = sampledLayerIDs(document,
                                     sampleSource == ImageEditorCloneSampleSource::allVisible
                                         ? ImageEditorColorSamplerSource::composite
                                         : ImageEditorColorSamplerSource::currentAndBelow,
                                     ignoresAdjustmentLayers);
    if (!ids)
        return {};
    return renderedImageLimitedTo(document, *ids);
}

// Draws the composite moved by `canvasOffset` into the layer's place, the
// layer's image spanning `bounds`.
void drawMovedComposite(QPainter& painter, const QRectF& bounds, const PlatformImage& composite,
                        const ImageEditorLayer& layer, QSizeF canvasOffset)
{
    // The composite's bitmap may be finer than the canvas's units.
    const double px = composite.bitmap.width() / std::max(composite.size.width(), 1.0);
    const double py = composite.bitmap.height() / std::max(composite.size.height(), 1.0);
    const QRectF sourceRect = layer.frame.translated(canvasOffset.width(), canvasOffset.height());
    const QRectF sourcePixels(sourceRect.x() * px, sourceRect.y() * py, sourceRect.width() * px,
                              sourceRect.height() * py);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(bounds, composite.bitmap, sourcePixels);
}

} // namespace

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

    const PlatformImage composite = sampledComposite(viewModel, sampleSource, ignoresAdjustmentLayers);
    if (!composite.hasBitmap())
        return std::nullopt;
    for (const QSizeF offset : canvasOffsets) {
        const auto image = ImageEditorViewModel::renderImage(imageSize, [&](QPainter& painter, const QRectF& bounds) {
            drawMovedComposite(painter, bounds, composite, layer, offset);
        });
        if (!image || !image->hasBitmap())
            return std::nullopt;
        inputs.push_back({bitmapBackedCopy(*image), QSizeF(0, 0)});
    }
    return inputs;
}

bool sampledBrushInputPartIsExact(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer,
                                  QSizeF canvasOffset)
{
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    const std::optional<QSize> canvasPixels = pixelSizeForPoints(canvasSize);
    if (!canvasPixels || QSizeF(*canvasPixels) != canvasSize || QSizeF(layer.image.bitmap.size()) != layer.image.size)
        return false;
    // Drawn moved by half a pixel, a pixel's nearest source is a tie, which
    // the painter breaks by where the drawing is cut off: the part would not
    // be cut where the whole is.
    const auto tie = [](double moved) { return std::abs(moved - std::floor(moved) - 0.5) < 1e-6; };
    const QRectF sourceRect = layer.frame.translated(canvasOffset.width(), canvasOffset.height());
    return std::isfinite(sourceRect.x()) && std::isfinite(sourceRect.y()) && !tie(sourceRect.x())
        && !tie(sourceRect.y());
}

std::optional<std::vector<ImageEditorSampledBrushInput>>
sampledBrushInputParts(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer,
                       const std::vector<QSizeF>& canvasOffsets, ImageEditorCloneSampleSource sampleSource,
                       bool ignoresAdjustmentLayers, const QRect& part)
{
    const QSizeF imageSize = layer.image.size;
    if (sampleSource == ImageEditorCloneSampleSource::currentLayer || part.isEmpty())
        return std::nullopt;
    const PlatformImage composite = sampledComposite(viewModel, sampleSource, ignoresAdjustmentLayers);
    if (!composite.hasBitmap())
        return std::nullopt;
    std::vector<ImageEditorSampledBrushInput> inputs;
    inputs.reserve(canvasOffsets.size());
    for (const QSizeF offset : canvasOffsets) {
        std::optional<QImage> bitmap = makeWorkingBitmap(part.size());
        if (!bitmap)
            return std::nullopt;
        {
            QPainter painter(&*bitmap);
            painter.translate(-QPointF(part.topLeft()));
            drawMovedComposite(painter, QRectF(QPointF(0, 0), imageSize), composite, layer, offset);
        }
        inputs.push_back({PlatformImage(QSizeF(part.size()), std::move(*bitmap)), QSizeF(-part.x(), -part.y())});
    }
    return inputs;
}

std::optional<ImageEditorSampledBrushInput> sampledBrushInputPart(const ImageEditorViewModel& viewModel,
                                                                  const ImageEditorLayer& layer, QSizeF canvasOffset,
                                                                  ImageEditorCloneSampleSource sampleSource,
                                                                  bool ignoresAdjustmentLayers, const QRect& part)
{
    auto inputs = sampledBrushInputParts(viewModel, layer, {canvasOffset}, sampleSource, ignoresAdjustmentLayers, part);
    if (!inputs || inputs->empty())
        return std::nullopt;
    return std::move(inputs->front());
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
