#include "paint/ImageEditorHealingCommit.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "paint/ImageEditorSampledBrushInput.h"
#include "paint/retouch/ImageEditorHealingBrushKernel.h"
#include "platform/L10n.h"

#include <QString>

#include <algorithm>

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

void applyHealingStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples)
{
    if (samples.empty())
        return;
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
