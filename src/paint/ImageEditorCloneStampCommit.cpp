#include "paint/ImageEditorCloneStampCommit.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorCloneSourceSlots.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "paint/ImageEditorSampledBrushInput.h"
#include "paint/retouch/ImageEditorRetouchStrokeCoverage.h"
#include "platform/L10n.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

double scaleOf(double percent)
{
    return std::isfinite(percent) ? std::max(percent / 100, 0.01) : 1.0;
}

// The source as the stroke reads it: moved by the sampling offset, then
// flipped, scaled and rotated about the stroke's first point (layer pixels).
std::optional<QImage> transformedSource(const ImageEditorSampledBrushInput& input, QSize size, QPointF pivot,
                                        const ImageEditorCloneSourceSlotState& slot)
{
    std::optional<QImage> canvas = makeWorkingBitmap(size);
    if (!canvas)
        return std::nullopt;
    const double degrees = std::isfinite(slot.rotationDegrees) ? slot.rotationDegrees : 0.0;
    QPainter painter(&*canvas);
    painter.translate(pivot);
    painter.rotate(degrees);
    painter.scale(slot.flipsHorizontally ? -scaleOf(slot.horizontalScalePercent)
                                         : scaleOf(slot.horizontalScalePercent),
                  slot.flipsVertically ? -scaleOf(slot.verticalScalePercent) : scaleOf(slot.verticalScalePercent));
    painter.translate(-pivot);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRectF placed(-input.localOffset.width(), -input.localOffset.height(), input.image.size.width(),
                        input.image.size.height());
    painter.drawImage(placed, input.image.bitmap);
    painter.end();
    return canvas;
}

} // namespace

void applyCloneStampStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples)
{
    if (samples.empty())
        return;
    if (viewModel.readouts.isEditingLayerMask.get()) {
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.operationFailed"));
        return;
    }
    const std::optional<std::size_t> slotIndex = activeCloneSourceSlotIndex(viewModel);
    const std::vector<ImageEditorCloneSourceSlotState>& slotList = viewModel.colors.cloneSourceSlots.get();
    if (!slotIndex || !slotList[*slotIndex].sourcePoint) {
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.cloneSourceMissing"));
        return;
    }
    const ImageEditorCloneSourceSlotState slot = slotList[*slotIndex];
    const std::optional<ImageEditorRetouchTarget> target = prepareRetouchTarget(viewModel);
    if (!target)
        return;

    const ImageEditorSampledBrushOffsetResolution offset(viewModel.colors.isCloneStampAligned.get(),
                                                         slot.alignedCanvasOffset, *slot.sourcePoint,
                                                         samples.front().point);
    const std::optional<ImageEditorSampledBrushInput> source = sampledBrushInput(
        viewModel, target->layer, offset.canvasOffset, viewModel.colors.cloneStampSampleSource.get(),
        viewModel.colors.cloneStampIgnoresAdjustmentLayers.get());
    const std::vector<ImageEditorBrushStrokeSample> mapped = layerSpaceStrokeSamples(target->layer, samples);
    const std::optional<QSize> size = pixelSizeForPoints(target->workingCopy.size);
    if (!source || mapped.empty() || !size) {
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.operationFailed"));
        return;
    }
    std::optional<QImage> painted = transformedSource(*source, *size, mapped.front().point, slot);
    const std::vector<std::uint8_t> coverage = ImageEditorRetouchKernel::retouchStrokeCoverage(
        size->width(), size->height(), mapped, viewModel.brush.retouchPressureControlsSize.get(), target->diameter,
        viewModel.brush.hardness.get(), viewModel.brush.retouchPressureSensitivity.get() / 100);
    const QImage base = toWorkingFormat(target->workingCopy.bitmap);
    if (!painted || coverage.size() != std::size_t(size->width()) * std::size_t(size->height())
        || base.size() != *size) {
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.operationFailed"));
        return;
    }
    // Destination-in by the coverage, then source-over at the opacity.
    const double opacity = std::clamp(viewModel.brush.opacity.get(), 0.0, 1.0);
    QImage result = base.copy();
    for (int y = 0; y < size->height(); ++y) {
        const uchar* s = painted->constScanLine(y);
        const std::uint8_t* c = coverage.data() + std::size_t(y) * std::size_t(size->width());
        uchar* d = result.scanLine(y);
        for (int x = 0; x < size->width(); ++x) {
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

    // Stored before the commit: a refused stroke still fixes the alignment.
    modifyActiveCloneSourceSlot(viewModel, [&](ImageEditorCloneSourceSlotState& active) {
        active.alignedCanvasOffset = offset.nextAlignedOffset;
    });
    if (commitSelectedLayerImage(viewModel, PlatformImage(target->workingCopy.size, std::move(result)),
                                 L10n::string(QStringLiteral("imageEditor.history.cloneStamp")), true,
                                 QStringLiteral("imageEditor.status.retouchUnchanged")))
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.cloneStamped"));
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
