#include "paint/ImageEditorHealingCommit.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "paint/ImageEditorSampledBrushInput.h"
#include "paint/retouch/ImageEditorHealingBrushKernel.h"
#include "platform/L10n.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace nilt {

void setHealingSource(ImageEditorViewModel& viewModel, std::optional<QPointF> point)
{
    viewModel.colors.healingSourcePoint = point;
    viewModel.documentLevel.healingBrushAlignedCanvasOffset = std::nullopt;
    viewModel.colors.isSettingHealingSource = false;
    setPaintStatus(viewModel, point ? QStringLiteral("imageEditor.status.healingSourceSet")
                                    : QStringLiteral("imageEditor.status.healingSourceMissing"));
}

void beginSettingHealingSource(ImageEditorViewModel& viewModel)
{
    if (viewModel.colors.healingBrushMode.get() != ImageEditorHealingBrushMode::source)
        return;
    viewModel.colors.isSettingHealingSource = true;
    setPaintStatus(viewModel, QStringLiteral("imageEditor.status.healingSourcePending"));
}

namespace {

// NOTE: the healing brush turned the whole layer into byte buffers (the
// layer, the source, the result) around a kernel that works where the
// stroke, its colour ring and its source region reach, and settled and
// compared the result over the whole layer: about a quarter of a second a
// stroke on 4096 x 4096. A layer that is its own working bitmap, healed from
// itself with a source, is handed to the kernel as the part of it those
// reach (the stroke grown by its ring, and the same moved by the source
// offset and grown by what the diffusion blur reads, each cut at the
// layer's edges, as the kernel cuts them), and the stroke's part is written
// in place. False when the stroke fails, nothing when the layer, the mode or
// the source does not allow it.
std::optional<bool> healInside(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                               const ImageEditorSampledBrushOffsetResolution& offset, int diffusion)
{
    const auto& colors = viewModel.colors;
    const auto& brush = viewModel.brush;
    if (colors.healingBrushMode.get() != ImageEditorHealingBrushMode::source
        || colors.healingBrushSampleSource.get() != ImageEditorCloneSampleSource::currentLayer
        || viewModel.readouts.isEditingLayerMask.get())
        return std::nullopt;
    const std::optional<std::size_t> index = selectedWorkingBitmapLayer(viewModel);
    if (!index)
        return std::nullopt;
    const ImageEditorLayer& layer = viewModel.document.get().layers[*index];
    const QImage& bitmap = layer.image.bitmap;
    std::vector<ImageEditorBrushStrokeSample> mapped = layerSpaceStrokeSamples(layer, samples);
    const double diameter = brush.brushSize.get() * brushScaleFactor(layer);
    const double sensitivity = brush.retouchPressureSensitivity.get() / 100;
    const double effective = ImageEditorHealingBrushKernel::effectiveDiameter(
        mapped, brush.retouchPressureControlsSize.get(), diameter, sensitivity);
    const QSizeF imageSize = layer.image.size;
    const QPointF sourceOffset(offset.canvasOffset.width() * imageSize.width() / std::max(layer.frame.width(), 1.0),
                               offset.canvasOffset.height() * imageSize.height() / std::max(layer.frame.height(), 1.0));
    if (mapped.empty() || !std::isfinite(effective) || effective > 1e5 || !std::isfinite(sourceOffset.x())
        || !std::isfinite(sourceOffset.y()) || std::abs(sourceOffset.x()) > 1e6 || std::abs(sourceOffset.y()) > 1e6)
        return std::nullopt;
    const QRect stroke = strokeReach(mapped, effective);
    const int ring = int(std::ceil(0.9 * effective)) + 2;
    const int blur = int(std::ceil(3 * ImageEditorHealingBrushKernel::diffusionBlurRadius(diffusion).radius)) + 6;
    const QPoint moved(int(std::round(sourceOffset.x())), int(std::round(sourceOffset.y())));
    const QRect read = (stroke.adjusted(-ring, -ring, ring, ring).intersected(bitmap.rect())
                        | stroke.translated(moved)
                              .adjusted(-ring - blur, -ring - blur, ring + blur, ring + blur)
                              .intersected(bitmap.rect()));
    const QRect box = stroke.intersected(bitmap.rect());
    if (box.isEmpty() || read.isEmpty())
        return std::nullopt;
    for (ImageEditorBrushStrokeSample& sample : mapped)
        sample.point -= QPointF(read.topLeft());
    std::optional<PlatformImage> healed;
    {
        // The part's handle on the bitmap goes before the write.
        const PlatformImage part(QSizeF(read.size()), bitmap.copy(read));
        healed = ImageEditorHealingBrushKernel::healedImage(mapped, part, part, brush.retouchPressureControlsSize.get(),
                                                            diffusion, sourceOffset, diameter, brush.opacity.get(),
                                                            brush.hardness.get(), sensitivity, part);
    }
    if (!healed)
        return false;
    const QImage pixels = toWorkingFormat(healed->bitmap);
    if (pixels.size() != read.size())
        return false;
    // Kept before the commit: a refused stroke still fixes the alignment.
    viewModel.documentLevel.healingBrushAlignedCanvasOffset = offset.nextAlignedOffset;
    if (commitLayerRectInPlace(viewModel, *index, box, pixels, box.topLeft() - read.topLeft(),
                               L10n::string(QStringLiteral("imageEditor.history.healingBrush")),
                               QStringLiteral("imageEditor.status.retouchUnchanged")))
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.healingApplied"));
    return true;
}

} // namespace

void applyHealingStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples)
{
    if (samples.empty())
        return;
    if (viewModel.colors.healingBrushMode.get() == ImageEditorHealingBrushMode::source
        && viewModel.colors.healingSourcePoint.get()) {
        const ImageEditorSampledBrushOffsetResolution offset(
            viewModel.colors.isHealingBrushAligned.get(), viewModel.documentLevel.healingBrushAlignedCanvasOffset,
            *viewModel.colors.healingSourcePoint.get(), samples.front().point);
        const int diffusion = int(std::clamp<qint64>(viewModel.colors.healingBrushDiffusion.get(), 0, 1'000));
        if (const std::optional<bool> done = healInside(viewModel, samples, offset, diffusion)) {
            if (!*done)
                setPaintStatus(viewModel, QStringLiteral("imageEditor.status.operationFailed"));
            return;
        }
    }
    const std::optional<ImageEditorRetouchTarget> target = prepareRetouchTarget(viewModel);
    if (!target)
        return;
    const auto& colors = viewModel.colors;
    const auto& brush = viewModel.brush;
    const ImageEditorCloneSampleSource sampleSource = colors.healingBrushSampleSource.get();
    const bool ignoresAdjustments = colors.healingBrushIgnoresAdjustmentLayers.get();
    const int diffusion = int(std::clamp<qint64>(colors.healingBrushDiffusion.get(), 0, 1'000));
    const std::vector<ImageEditorBrushStrokeSample> mapped = layerSpaceStrokeSamples(target->layer, samples);
    const QString failed = QStringLiteral("imageEditor.status.operationFailed");
    const QString unchanged = QStringLiteral("imageEditor.status.retouchUnchanged");

    if (colors.healingBrushMode.get() == ImageEditorHealingBrushMode::spot) {
        const auto sample = sampledBrushInput(viewModel, target->layer, QSizeF(0, 0), sampleSource, ignoresAdjustments);
        if (!sample) {
            setPaintStatus(viewModel, failed);
            return;
        }
        const std::optional<PlatformImage> healed = ImageEditorHealingBrushKernel::spotHealedImage(
            mapped, sample->image, brush.retouchPressureControlsSize.get(), diffusion, target->diameter,
            brush.opacity.get(), brush.hardness.get(), brush.retouchPressureSensitivity.get() / 100,
            target->workingCopy);
        if (!healed) {
            setPaintStatus(viewModel, failed);
            return;
        }
        if (commitSelectedLayerImage(viewModel, *healed,
                                     L10n::string(QStringLiteral("imageEditor.history.spotHealingBrush")), true,
                                     unchanged))
            setPaintStatus(viewModel, QStringLiteral("imageEditor.status.spotHealingApplied"));
        return;
    }

    const std::optional<QPointF> source = colors.healingSourcePoint.get();
    if (!source) {
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.healingSourceMissing"));
        return;
    }
    const ImageEditorSampledBrushOffsetResolution offset(colors.isHealingBrushAligned.get(),
                                                         viewModel.documentLevel.healingBrushAlignedCanvasOffset,
                                                         *source, samples.front().point);
    const auto inputs = sampledBrushInputs(viewModel, target->layer, {offset.canvasOffset, QSizeF(0, 0)},
                                           sampleSource, ignoresAdjustments);
    if (!inputs || inputs->size() != 2) {
        setPaintStatus(viewModel, failed);
        return;
    }
    const ImageEditorSampledBrushInput& from = (*inputs)[0];
    const std::optional<PlatformImage> healed = ImageEditorHealingBrushKernel::healedImage(
        mapped, from.image, (*inputs)[1].image, brush.retouchPressureControlsSize.get(), diffusion,
        QPointF(from.localOffset.width(), from.localOffset.height()), target->diameter, brush.opacity.get(),
        brush.hardness.get(), brush.retouchPressureSensitivity.get() / 100, target->workingCopy);
    if (!healed) {
        setPaintStatus(viewModel, failed);
        return;
    }
    // Kept before the commit: a refused stroke still fixes the alignment.
    viewModel.documentLevel.healingBrushAlignedCanvasOffset = offset.nextAlignedOffset;
    if (commitSelectedLayerImage(viewModel, *healed, L10n::string(QStringLiteral("imageEditor.history.healingBrush")),
                                 true, unchanged))
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.healingApplied"));
}

} // namespace nilt
