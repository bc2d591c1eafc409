#include "paint/ImageEditorCloneStampCommit.h"

#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "paint/ImageEditorCloneSourceSlots.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "paint/ImageEditorSampledBrushInput.h"
#include "paint/retouch/ImageEditorRetouchStrokeCoverage.h"
#include "platform/L10n.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

double scaleOf(double percent) { return std::isfinite(percent) ? std::max(percent / 100, 0.01) : 1.0; }

// The source as the stroke reads it: moved by the sampling offset, then
// flipped, scaled and rotated about the stroke's first point (layer pixels),
// over `size` pixels of the layer from `origin`.
std::optional<QImage> transformedSource(const ImageEditorSampledBrushInput& input, QSize size, QPointF pivot,
                                        const ImageEditorCloneSourceSlotState& slot, QPoint origin = {})
{
    std::optional<QImage> canvas = makeWorkingBitmap(size);
    if (!canvas)
        return std::nullopt;
    const double degrees = std::isfinite(slot.rotationDegrees) ? slot.rotationDegrees : 0.0;
    QPainter painter(&*canvas);
    painter.translate(-QPointF(origin));
    painter.translate(pivot);
    painter.rotate(degrees);
    painter.scale(slot.flipsHorizontally ? -scaleOf(slot.horizontalScalePercent) : scaleOf(slot.horizontalScalePercent),
                  slot.flipsVertically ? -scaleOf(slot.verticalScalePercent) : scaleOf(slot.verticalScalePercent));
    painter.translate(-pivot);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRectF placed(-input.localOffset.width(), -input.localOffset.height(), input.image.size.width(),
                        input.image.size.height());
    painter.drawImage(placed, input.image.bitmap);
    painter.end();
    return canvas;
}

// The source laid through the stroke's coverage at `opacity` over `base`
// (working format, the coverage's size): destination-in by the coverage,
// then source-over.
void stampOnto(QImage& base, const QImage& painted, const std::vector<std::uint8_t>& coverage, double opacity)
{
    for (int y = 0; y < base.height(); ++y) {
        const uchar* s = painted.constScanLine(y);
        const std::uint8_t* c = coverage.data() + std::size_t(y) * std::size_t(base.width());
        uchar* d = base.scanLine(y);
        for (int x = 0; x < base.width(); ++x) {
            if (c[x] == 0)
                continue;
            const double weight = c[x] / 255.0 * opacity;
            const double keep = 1 - s[x * 4 + 3] / 255.0 * weight;
            for (int k = 0; k < 4; ++k) {
                const double value = s[x * 4 + k] * weight + d[x * 4 + k] * keep;
                d[x * 4 + k] = uchar(std::clamp(std::round(value), 0.0, 255.0));
            }
        }
    }
}

// The part of the moved source (layer pixels, before the slot's flips,
// scale and rotation about `pivot`) the stroke's `box` reads, with two
// pixels to spare for where its pixel centres fall, cut to the layer.
QRect sourcePart(const QRect& box, QPointF pivot, const ImageEditorCloneSourceSlotState& slot, const QRect& layer)
{
    QTransform transform;
    transform.translate(pivot.x(), pivot.y());
    transform.rotate(std::isfinite(slot.rotationDegrees) ? slot.rotationDegrees : 0.0);
    transform.scale(slot.flipsHorizontally ? -scaleOf(slot.horizontalScalePercent)
                                           : scaleOf(slot.horizontalScalePercent),
                    slot.flipsVertically ? -scaleOf(slot.verticalScalePercent) : scaleOf(slot.verticalScalePercent));
    transform.translate(-pivot.x(), -pivot.y());
    const QRectF reached = transform.inverted().mapRect(QRectF(box));
    if (!std::isfinite(reached.x()) || !std::isfinite(reached.y()) || !std::isfinite(reached.width())
        || !std::isfinite(reached.height()))
        return layer;
    return reached.toAlignedRect().adjusted(-2, -2, 2, 2).intersected(layer);
}

// NOTE: the stroke drew the whole layer moved as the source, laid it through
// a coverage of the whole layer and compared and settled the result over
// the whole layer: about a quarter of a second a stroke on 4096 x 4096. The
// stroke's pixels are known from the part it reaches, so on a layer that is
// its own working bitmap the source is drawn there alone and the part
// written in place: from the layer itself, or from the composite of the
// layers sampled, moved into the layer's place over the part of it the
// source's transform brings to the stroke. False when the stroke fails,
// nothing when the layer or the source does not allow it.
std::optional<bool> cloneStampInside(ImageEditorViewModel& viewModel, const ImageEditorCloneSourceSlotState& slot,
                                     const ImageEditorSampledBrushOffsetResolution& offset,
                                     const std::vector<ImageEditorBrushStrokeSample>& samples)
{
    const ImageEditorCloneSampleSource sampleSource = viewModel.colors.cloneStampSampleSource.get();
    const std::optional<std::size_t> index = selectedWorkingBitmapLayer(viewModel);
    if (!index)
        return std::nullopt;
    const ImageEditorLayer& layer = viewModel.document.get().layers[*index];
    const QImage& bitmap = layer.image.bitmap;
    std::vector<ImageEditorBrushStrokeSample> mapped = layerSpaceStrokeSamples(layer, samples);
    const double diameter = viewModel.brush.brushSize.get() * brushScaleFactor(layer);
    if (mapped.empty() || !std::isfinite(diameter) || diameter > 1e5)
        return std::nullopt;
    const QRect box = strokeReach(mapped, diameter).intersected(bitmap.rect());
    if (box.isEmpty())
        return std::nullopt;
    const QSizeF imageSize = layer.image.size;
    const QSizeF scale(imageSize.width() / std::max(layer.frame.width(), 1.0),
                       imageSize.height() / std::max(layer.frame.height(), 1.0));
    const QPointF pivot = mapped.front().point;
    std::optional<ImageEditorSampledBrushInput> source;
    if (sampleSource == ImageEditorCloneSampleSource::currentLayer) {
        source = ImageEditorSampledBrushInput{
            PlatformImage(imageSize, bitmap),
            QSizeF(offset.canvasOffset.width() * scale.width(), offset.canvasOffset.height() * scale.height())};
    } else {
        const QRect part = sourcePart(box, pivot, slot, bitmap.rect());
        if (part.isEmpty() || !sampledBrushInputPartIsExact(viewModel, layer, offset.canvasOffset))
            return std::nullopt;
        source = sampledBrushInputPart(viewModel, layer, offset.canvasOffset, sampleSource,
                                       viewModel.colors.cloneStampIgnoresAdjustmentLayers.get(), part);
        if (!source)
            return false;
    }
    for (ImageEditorBrushStrokeSample& sample : mapped)
        sample.point -= QPointF(box.topLeft());
    const auto& brush = viewModel.brush;
    auto work = [source = std::move(source), layerBitmap = bitmap, mapped = std::move(mapped), box, pivot, slot,
                 diameter, sizing = brush.retouchPressureControlsSize.get(), hardness = brush.hardness.get(),
                 pressure = brush.retouchPressureSensitivity.get() / 100,
                 opacity = std::clamp(brush.opacity.get(), 0.0, 1.0), at = *index,
                 next = offset.nextAlignedOffset]() mutable {
        // The handles on the layer's bitmap go before the write, which would
        // otherwise copy it.
        const std::optional<QImage> painted = transformedSource(*source, box.size(), pivot, slot, box.topLeft());
        source.reset();
        const std::vector<std::uint8_t> coverage = ImageEditorRetouchKernel::retouchStrokeCoverage(
            box.width(), box.height(), mapped, sizing, diameter, hardness, pressure);
        std::optional<QImage> pixels;
        if (painted && coverage.size() == std::size_t(box.width()) * std::size_t(box.height())) {
            pixels = layerBitmap.copy(box);
            stampOnto(*pixels, *painted, coverage, opacity);
        }
        layerBitmap = QImage();
        return ImageEditorBackgroundWork::Finish(
            [pixels = std::move(pixels), at, box, next](ImageEditorViewModel& viewModel) {
                if (!pixels) {
                    setStatus(viewModel, "imageEditor.status.retouchOutOfMemory");
                    return;
                }
                // Stored before the commit: a refused stroke still fixes the
                // alignment.
                modifyActiveCloneSourceSlot(
                    viewModel, [&](ImageEditorCloneSourceSlotState& active) { active.alignedCanvasOffset = next; });
                if (commitLayerRectInPlace(viewModel, at, box, *pixels, QPoint(0, 0),
                                           L10n::string(QStringLiteral("imageEditor.history.cloneStamp")),
                                           QStringLiteral("imageEditor.status.retouchUnchanged")))
                    setStatus(viewModel, "imageEditor.status.cloneStamped");
            });
    };
    runRetouchWork(viewModel, qint64(box.width()) * box.height(), std::move(work));
    return true;
}

} // namespace

namespace {

void applyCloneStampStrokeOnce(ImageEditorViewModel& viewModel,
                               const std::vector<ImageEditorBrushStrokeSample>& samples)
{
    if (samples.empty())
        return;
    if (viewModel.readouts.isEditingLayerMask.get()) {
        setStatus(viewModel, "imageEditor.status.retouchOnLayerMask");
        return;
    }
    const std::optional<std::size_t> slotIndex = activeCloneSourceSlotIndex(viewModel);
    const std::vector<ImageEditorCloneSourceSlotState>& slotList = viewModel.colors.cloneSourceSlots.get();
    if (!slotIndex || !slotList[*slotIndex].sourcePoint) {
        setStatus(viewModel, "imageEditor.status.cloneSourceMissing");
        return;
    }
    const ImageEditorCloneSourceSlotState slot = slotList[*slotIndex];
    const ImageEditorSampledBrushOffsetResolution offset(
        viewModel.colors.isCloneStampAligned.get(), slot.alignedCanvasOffset, *slot.sourcePoint, samples.front().point);
    if (const std::optional<bool> done = cloneStampInside(viewModel, slot, offset, samples)) {
        if (!*done)
            setStatus(viewModel, "imageEditor.status.retouchOutOfMemory");
        return;
    }
    const std::optional<ImageEditorRetouchTarget> target = prepareRetouchTarget(viewModel);
    if (!target)
        return;

    const std::optional<ImageEditorSampledBrushInput> source =
        sampledBrushInput(viewModel, target->layer, offset.canvasOffset, viewModel.colors.cloneStampSampleSource.get(),
                          viewModel.colors.cloneStampIgnoresAdjustmentLayers.get());
    const std::vector<ImageEditorBrushStrokeSample> mapped = layerSpaceStrokeSamples(target->layer, samples);
    const std::optional<QSize> size = pixelSizeForPoints(target->workingCopy.size);
    if (!source || mapped.empty() || !size) {
        setStatus(viewModel, "imageEditor.status.retouchOutOfMemory");
        return;
    }
    std::optional<QImage> painted = transformedSource(*source, *size, mapped.front().point, slot);
    const std::vector<std::uint8_t> coverage = ImageEditorRetouchKernel::retouchStrokeCoverage(
        size->width(), size->height(), mapped, viewModel.brush.retouchPressureControlsSize.get(), target->diameter,
        viewModel.brush.hardness.get(), viewModel.brush.retouchPressureSensitivity.get() / 100);
    const QImage base = toWorkingFormat(target->workingCopy.bitmap);
    if (!painted || coverage.size() != std::size_t(size->width()) * std::size_t(size->height())
        || base.size() != *size) {
        setStatus(viewModel, "imageEditor.status.retouchOutOfMemory");
        return;
    }
    QImage result = base.copy();
    stampOnto(result, *painted, coverage, std::clamp(viewModel.brush.opacity.get(), 0.0, 1.0));

    // Stored before the commit: a refused stroke still fixes the alignment.
    modifyActiveCloneSourceSlot(viewModel, [&](ImageEditorCloneSourceSlotState& active) {
        active.alignedCanvasOffset = offset.nextAlignedOffset;
    });
    if (commitSelectedLayerImage(viewModel, PlatformImage(target->workingCopy.size, std::move(result)),
                                 L10n::string(QStringLiteral("imageEditor.history.cloneStamp")), true,
                                 QStringLiteral("imageEditor.status.retouchUnchanged")))
        setStatus(viewModel, "imageEditor.status.cloneStamped");
}

} // namespace

// Refused memory for its pixels where it lands at once, the stroke is laid
// again once the history's oldest steps have gone.
void applyCloneStampStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples)
{
    ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel, [&] { applyCloneStampStrokeOnce(viewModel, samples); });
}

std::optional<QPointF> retouchSourceMarkerPoint(const ImageEditorViewModel& viewModel, ImageEditorTool tool,
                                                QPointF strokeStart, QPointF pointer)
{
    std::optional<QPointF> source;
    bool aligned = false;
    std::optional<QSizeF> stored;
    if (tool == ImageEditorTool::cloneStamp) {
        const std::optional<std::size_t> index = activeCloneSourceSlotIndex(viewModel);
        if (!index)
            return std::nullopt;
        const ImageEditorCloneSourceSlotState& slot = viewModel.colors.cloneSourceSlots.get()[*index];
        source = slot.sourcePoint;
        aligned = viewModel.colors.isCloneStampAligned.get();
        stored = slot.alignedCanvasOffset;
    } else if (tool == ImageEditorTool::healingBrush
               && viewModel.colors.healingBrushMode.get() == ImageEditorHealingBrushMode::source) {
        source = viewModel.colors.healingSourcePoint.get();
        aligned = viewModel.colors.isHealingBrushAligned.get();
        stored = viewModel.documentLevel.healingBrushAlignedCanvasOffset;
    }
    if (!source)
        return std::nullopt;
    return ImageEditorSampledBrushOffsetResolution(aligned, stored, *source, strokeStart).sourcePoint(pointer);
}

} // namespace nilt
