/*
 * Gathers the pixels a sampling stroke reads, in the layer's image space. With the current layer
 * as the source it hands out a copy of the layer's bitmap plus scaled offsets. Otherwise the
 * chosen layers are composited first and that composite is redrawn through the layer's frame for
 * each offset. The part functions do this for one rectangle of the layer, compositing just the
 * canvas regions it reaches where the layers allow it. A failed step drops the whole result, so a
 * returned list matches the offsets one to one.
 */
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

// The layers a stroke sampling `sampleSource` reads.
std::optional<ImageEditorLayerIDs> sampledIDs(const ImageEditorViewModel& viewModel,
                                              ImageEditorCloneSampleSource sampleSource, bool ignoresAdjustmentLayers)
{
    // The current layer alone never gets here, since both list functions deal with it beforehand.
    return sampledLayerIDs(viewModel.document.get(),
                           sampleSource == ImageEditorCloneSampleSource::allVisible
                               ? ImageEditorColorSamplerSource::composite
                               : ImageEditorColorSamplerSource::currentAndBelow,
                           ignoresAdjustmentLayers);
}

// The sampled layers composited, over the canvas or, when the layers allow
// it, over `region` of it alone (canvas pixels), which `origin` then names.
PlatformImage sampledComposite(const ImageEditorViewModel& viewModel, ImageEditorCloneSampleSource sampleSource,
                               bool ignoresAdjustmentLayers, const std::optional<QRect>& region = std::nullopt,
                               QPoint* origin = nullptr)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto ids = sampledIDs(viewModel, sampleSource, ignoresAdjustmentLayers);
    if (!ids)
        return {};
    // Reset before the whole-canvas return below, so that a caller who asked for a region but gets
    // the full composite subtracts the right origin.
    if (origin)
        *origin = QPoint(0, 0);
    // An empty region, as when a part lies fully off the canvas, also ends in a render of the
    // whole canvas.
    if (!region || region->isEmpty() || !compositesPixelByPixel(document, *ids))
        return renderedImageLimitedTo(document, *ids);
    if (origin)
        *origin = region->topLeft();
    return renderedRegion(document, *ids, *region);
}

// Draws the composite, of the canvas from `origin` on, moved by
// `canvasOffset` into the layer's place, the layer's image spanning `bounds`.
void drawMovedComposite(QPainter& painter, const QRectF& bounds, const PlatformImage& composite,
                        const ImageEditorLayer& layer, QSizeF canvasOffset, QPoint origin = {})
{
    // The composite's bitmap may be finer than the canvas's units.
    const double px = composite.bitmap.width() / std::max(composite.size.width(), 1.0);
    const double py = composite.bitmap.height() / std::max(composite.size.height(), 1.0);
    // The canvas area to read, counted from the composite's origin: a frame at x 100 moved by 30
    // over a composite starting at 120 is read from x 10.
    const QRectF sourceRect =
        layer.frame.translated(canvasOffset.width() - origin.x(), canvasOffset.height() - origin.y());
    const QRectF sourcePixels(sourceRect.x() * px, sourceRect.y() * py, sourceRect.width() * px,
                              sourceRect.height() * py);
    // Source mode overwrites the target pixels, alpha included, so transparent parts of the
    // composite stay transparent instead of blending.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(bounds, composite.bitmap, sourcePixels);
}

} // namespace

std::optional<std::vector<ImageEditorSampledBrushInput>> sampledBrushInputs(const ImageEditorViewModel& viewModel,
                                                                            const ImageEditorLayer& layer,
                                                                            const std::vector<QSizeF>& canvasOffsets,
                                                                            ImageEditorCloneSampleSource sampleSource,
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
        // Canvas offsets become image units: an image 400 wide shown in a frame 200 wide has sx 2,
        // so an offset of 10 becomes 20. The floor of 1 avoids dividing by an empty frame.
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
        // The move is already in the pixels, so the remaining offset is zero; passing the canvas
        // offset on as well would apply it twice.
        inputs.push_back({bitmapBackedCopy(*image), QSizeF(0, 0)});
    }
    return inputs;
}

bool sampledBrushInputPartIsExact(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer,
                                  QSizeF canvasOffset)
{
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    // A canvas 800.5 wide cannot equal a whole pixel size and fails here, as does a layer bitmap
    // of 2000 pixels for a size of 1000.
    const std::optional<QSize> canvasPixels = pixelSizeForPoints(canvasSize);
    if (!canvasPixels || QSizeF(*canvasPixels) != canvasSize || QSizeF(layer.image.bitmap.size()) != layer.image.size)
        return false;
    // Drawn moved by half a pixel, a pixel's nearest source is a tie, which
    // the painter breaks by where the drawing is cut off: the part would not
    // be cut where the whole is.
    const auto tie = [](double moved) { return std::abs(moved - std::floor(moved) - 0.5) < 1e-6; };
    // A frame at x 10.25 moved by 0.25 lands on 10.5, a tie, so the answer is false; moved by 0.5
    // it lands on 10.75 and passes.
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
    // Unlike in sampledBrushInputs, an empty offset list gives nothing rather than an empty list.
    if (sampleSource == ImageEditorCloneSampleSource::currentLayer || part.isEmpty() || canvasOffsets.empty())
        return std::nullopt;
    // The canvas pixels the part reads at any of the offsets, and one more
    // around for where a move between pixels takes its nearest.
    std::vector<QRect> regions;
    QRect region;
    const QRect canvas(QPoint(0, 0), viewModel.document.get().canvasSize.toSize());
    for (const QSizeF offset : canvasOffsets) {
        // Layer pixels are taken as canvas units here: a part at x 20 in a layer at x 100 moved by
        // 5 reaches canvas x 125.
        const QRectF reached =
            QRectF(part).translated(layer.frame.topLeft() + QPointF(offset.width(), offset.height()));
        // Checked before toAlignedRect, whose integer coordinates cannot hold values that are not
        // finite.
        if (!std::isfinite(reached.x()) || !std::isfinite(reached.y()))
            return std::nullopt;
        regions.push_back(reached.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(canvas));
        region |= regions.back();
    }
    // Offsets far apart (a source far from the stroke) composite each its
    // own region, not all that lies between, where the layers allow regions.
    const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    // Two regions of 100 by 100 with left edges 1000 apart span 110000 pixels, above twice their
    // summed 20000, so they are rendered separately. At 200 apart the span is 30000 and one
    // composite serves both.
    qint64 apart = 0;
    for (const QRect& r : regions)
        apart += area(r);
    const std::optional<ImageEditorLayerIDs> ids = sampledIDs(viewModel, sampleSource, ignoresAdjustmentLayers);
    // Without the pixel-by-pixel test each region would fall back to a composite of the whole
    // canvas, repeated once per offset.
    const bool separately =
        regions.size() > 1 && area(region) > 2 * apart && ids && compositesPixelByPixel(viewModel.document.get(), *ids);
    std::vector<std::pair<PlatformImage, QPoint>> composites;
    for (const QRect& r : separately ? regions : std::vector<QRect>{region}) {
        QPoint origin;
        PlatformImage composite = sampledComposite(viewModel, sampleSource, ignoresAdjustmentLayers, r, &origin);
        if (!composite.hasBitmap())
            return std::nullopt;
        composites.emplace_back(std::move(composite), origin);
    }
    std::vector<ImageEditorSampledBrushInput> inputs;
    inputs.reserve(canvasOffsets.size());
    for (std::size_t k = 0; k < canvasOffsets.size(); ++k) {
        const QSizeF offset = canvasOffsets[k];
        // Separate composites were stored in offset order, so index k pairs them; a joint one sits
        // at index 0.
        const auto& [composite, origin] = composites[separately ? k : 0];
        std::optional<QImage> bitmap = makeWorkingBitmap(part.size());
        if (!bitmap)
            return std::nullopt;
        {
            // The painter's scope ends before the bitmap is moved out below, since painting must
            // be finished by then.
            QPainter painter(&*bitmap);
            // The full layer rectangle is still drawn, shifted so that the part's corner lands on
            // the bitmap's origin. The scale thus stays that of the whole image, and the bitmap's
            // edges do the cutting.
            painter.translate(-QPointF(part.topLeft()));
            drawMovedComposite(painter, QRectF(QPointF(0, 0), imageSize), composite, layer, offset, origin);
        }
        // For a part at x 20, layer pixel 25 is found at 25 - 20 = 5 in this bitmap.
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
    // One offset gives one input or nothing, so the front element is the whole answer.
    const auto inputs = sampledBrushInputs(viewModel, layer, {canvasOffset}, sampleSource, ignoresAdjustmentLayers);
    if (!inputs || inputs->empty())
        return std::nullopt;
    return inputs->front();
}

} // namespace nilt
