#include "paint/ImageEditorRetouchStrokeCommits.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "paint/ImageEditorSampledBrushInput.h"
#include "paint/retouch/ImageEditorRetouchKernel.h"
#include "platform/L10n.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <optional>

namespace nilt {
namespace {

using Samples = std::vector<ImageEditorBrushStrokeSample>;
using Kernel = std::function<std::optional<PlatformImage>(const ImageEditorRetouchTarget&, const Samples&)>;

void runRetouchStroke(ImageEditorViewModel& viewModel, const Samples& samples, std::size_t minimumSamples,
                      const char* historyKey, const char* appliedKey, const Kernel& kernel)
{
    if (samples.size() < minimumSamples)
        return;
    const std::optional<ImageEditorRetouchTarget> target = prepareRetouchTarget(viewModel);
    if (!target)
        return;
    const std::optional<PlatformImage> result = kernel(*target, layerSpaceStrokeSamples(target->layer, samples));
    if (!result) {
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.operationFailed"));
        return;
    }
    if (commitSelectedLayerImage(viewModel, *result, L10n::string(QString::fromLatin1(historyKey)), true,
                                 QStringLiteral("imageEditor.status.retouchUnchanged")))
        setPaintStatus(viewModel, QString::fromLatin1(appliedKey));
}

double sensitivity(const ImageEditorViewModel& viewModel)
{
    return viewModel.brush.retouchPressureSensitivity.get() / 100;
}

} // namespace

double retouchBlurRadius(double diameter)
{
    return std::max(std::min(0.35 * diameter, 18.0), 1.0);
}

double retouchSharpenAmount(double opacity)
{
    return std::max(std::min(opacity, 1.0), 0.35);
}

void applyDodgeBurnStroke(ImageEditorViewModel& viewModel, const Samples& samples, bool isBurn,
                          const Samples& airbrushSamples)
{
    const auto& brush = viewModel.brush;
    runRetouchStroke(viewModel, samples, 1, isBurn ? "imageEditor.history.burn" : "imageEditor.history.dodge",
                     isBurn ? "imageEditor.status.burnApplied" : "imageEditor.status.dodgeApplied",
                     [&](const ImageEditorRetouchTarget& target, const Samples& mapped) {
                         const Samples pulses = brush.toneBrushAirbrushEnabled.get()
                             ? layerSpaceStrokeSamples(target.layer, airbrushSamples)
                             : Samples{};
                         return ImageEditorRetouchKernel::dodgedOrBurnedImage(
                             target.workingCopy, mapped, isBurn, brush.toneRange.get(),
                             brush.protectToneBrushTones.get(), brush.retouchPressureControlsSize.get(), pulses,
                             target.diameter, brush.opacity.get(), brush.hardness.get(), sensitivity(viewModel));
                     });
}

void applySpongeStroke(ImageEditorViewModel& viewModel, const Samples& samples)
{
    const auto& brush = viewModel.brush;
    runRetouchStroke(viewModel, samples, 1, "imageEditor.history.sponge", "imageEditor.status.spongeApplied",
                     [&](const ImageEditorRetouchTarget& target, const Samples& mapped) {
                         return ImageEditorRetouchKernel::spongedImage(
                             target.workingCopy, mapped, brush.spongeMode.get(), brush.spongeVibranceEnabled.get(),
                             brush.retouchPressureControlsSize.get(), target.diameter, brush.opacity.get(),
                             brush.hardness.get(), sensitivity(viewModel));
                     });
}

void applyBlurStroke(ImageEditorViewModel& viewModel, const Samples& samples)
{
    const auto& brush = viewModel.brush;
    runRetouchStroke(viewModel, samples, 1, "imageEditor.history.blur", "imageEditor.status.blurApplied",
                     [&](const ImageEditorRetouchTarget& target, const Samples& mapped) {
                         return ImageEditorRetouchKernel::blurredStrokeImage(
                             target.workingCopy, mapped, brush.retouchPressureControlsSize.get(), target.diameter,
                             brush.opacity.get(), brush.hardness.get(), retouchBlurRadius(target.diameter),
                             sensitivity(viewModel));
                     });
}

void applySharpenStroke(ImageEditorViewModel& viewModel, const Samples& samples)
{
    const auto& brush = viewModel.brush;
    runRetouchStroke(viewModel, samples, 1, "imageEditor.history.sharpen", "imageEditor.status.sharpenApplied",
                     [&](const ImageEditorRetouchTarget& target, const Samples& mapped) {
                         return ImageEditorRetouchKernel::sharpenedStrokeImage(
                             target.workingCopy, mapped, brush.retouchPressureControlsSize.get(), target.diameter,
                             brush.opacity.get(), brush.hardness.get(), retouchSharpenAmount(brush.opacity.get()),
                             sensitivity(viewModel));
                     });
}

void applySmudgeStroke(ImageEditorViewModel& viewModel, const Samples& samples)
{
    const auto& brush = viewModel.brush;
    runRetouchStroke(
        viewModel, samples, 2, "imageEditor.history.smudge", "imageEditor.status.smudgeApplied",
        [&](const ImageEditorRetouchTarget& target, const Samples& mapped) -> std::optional<PlatformImage> {
            std::optional<PlatformImage> sampled;
            if (brush.smudgeSampleAllLayersEnabled.get()) {
                const auto input = sampledBrushInput(viewModel, target.layer, QSizeF(0, 0),
                                                     ImageEditorCloneSampleSource::allVisible, false);
                if (!input)
                    return std::nullopt;
                sampled = input->image;
            }
            std::optional<RGBAColor> finger;
            if (brush.smudgeFingerPaintingEnabled.get())
                finger = viewModel.colors.foregroundColor.get();
            return ImageEditorRetouchKernel::smudgedImage(target.workingCopy, mapped,
                                                          brush.retouchPressureControlsSize.get(), sampled, finger,
                                                          target.diameter, brush.opacity.get(), brush.hardness.get(),
                                                          sensitivity(viewModel));
        });
}

} // namespace nilt
