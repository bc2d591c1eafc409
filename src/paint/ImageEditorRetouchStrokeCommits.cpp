#include "paint/ImageEditorRetouchStrokeCommits.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "paint/ImageEditorSampledBrushInput.h"
#include "paint/retouch/ImageEditorRetouchKernel.h"
#include "pixels/GaussianBlur.h"
#include "platform/L10n.h"
#include "render/filters/ImageEditorFilterDispatch.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace nilt {
namespace {

using Samples = std::vector<ImageEditorBrushStrokeSample>;
// The kernel's result for the target's working copy, given the stroke's
// samples and its extra dabs (the airbrush's pulses) in that copy's pixels.
using Kernel =
    std::function<std::optional<PlatformImage>(const ImageEditorRetouchTarget&, const Samples&, const Samples&)>;
// How far around a pixel the kernel reads to make it, in layer pixels, for
// the stroke's samples there, its diameter and the layer's pixel size;
// nothing when its result may hang on more of the layer than that.
using Reach = std::function<std::optional<int>(const Samples&, double, QSize)>;

enum class Outcome : std::uint8_t { failed, unchanged, committed };

Samples movedBy(Samples samples, QPointF offset)
{
    for (ImageEditorBrushStrokeSample& sample : samples)
        sample.point -= offset;
    return samples;
}

// NOTE: a kernel works on a copy of the whole layer, and its result is
// limited to the selection and compared with the layer all over: about
// 0.2 s a stroke on a 4096 x 4096 layer, a second for the blur, on the
// window's thread. Its pixels come out the same from the part of the layer
// the stroke reaches grown by what the kernel reads around a pixel, so a
// layer that is its own working bitmap is worked on there alone and written
// in place. Nothing when the layer or the kernel does not allow it.
std::optional<Outcome> runRetouchStrokeInside(ImageEditorViewModel& viewModel, const Samples& samples,
                                              const Samples& extras, const QString& historyTitle, const Kernel& kernel,
                                              const Reach& reach)
{
    if (!reach || viewModel.readouts.isEditingLayerMask.get())
        return std::nullopt;
    const std::optional<std::size_t> index = selectedWorkingBitmapLayer(viewModel);
    if (!index)
        return std::nullopt;
    const ImageEditorLayer& layer = viewModel.document.get().layers[*index];
    const QImage& bitmap = layer.image.bitmap;
    const Samples mapped = layerSpaceStrokeSamples(layer, samples);
    const Samples mappedExtras = layerSpaceStrokeSamples(layer, extras);
    const double diameter = viewModel.brush.brushSize.get() * brushScaleFactor(layer);
    if (!std::isfinite(diameter) || diameter > 1e5)
        return std::nullopt;
    const std::optional<int> around = reach(mapped, diameter, bitmap.size());
    if (!around)
        return std::nullopt;
    Samples reaching = mapped;
    reaching.insert(reaching.end(), mappedExtras.begin(), mappedExtras.end());
    const QRect box = strokeReach(reaching, diameter).intersected(bitmap.rect());
    if (box.isEmpty())
        return std::nullopt;
    const QRect read = box.adjusted(-*around, -*around, *around, *around).intersected(bitmap.rect());
    // A blur caps its radius at its image's diagonal: on a part shorter than
    // the reach it could bind below the whole layer's.
    if (read != bitmap.rect() && std::hypot(double(read.width()), double(read.height())) < *around)
        return std::nullopt;
    ImageEditorRetouchTarget target;
    target.layer = layer;
    target.layer.image.bitmap = QImage();
    target.workingCopy = PlatformImage(QSizeF(read.size()), bitmap.copy(read));
    target.diameter = diameter;
    target.part = read;
    const QPointF origin = read.topLeft();
    const std::optional<PlatformImage> result = kernel(target, movedBy(mapped, origin), movedBy(mappedExtras, origin));
    target = {};
    if (!result)
        return Outcome::failed;
    const QImage pixels = toWorkingFormat(result->bitmap);
    if (pixels.size() != read.size())
        return Outcome::failed;
    const bool committed = commitLayerRectInPlace(viewModel, *index, box, pixels, box.topLeft() - read.topLeft(),
                                                  historyTitle, QStringLiteral("imageEditor.status.retouchUnchanged"));
    return committed ? Outcome::committed : Outcome::unchanged;
}

void runRetouchStroke(ImageEditorViewModel& viewModel, const Samples& samples, std::size_t minimumSamples,
                      const char* historyKey, const char* appliedKey, const Kernel& kernel, const Reach& reach = {},
                      const Samples& extras = {})
{
    if (samples.size() < minimumSamples)
        return;
    const QString historyTitle = L10n::string(QString::fromLatin1(historyKey));
    if (const std::optional<Outcome> done =
            runRetouchStrokeInside(viewModel, samples, extras, historyTitle, kernel, reach)) {
        if (*done == Outcome::failed)
            setStatus(viewModel, "imageEditor.status.operationFailed");
        else if (*done == Outcome::committed)
            setStatus(viewModel, appliedKey);
        return;
    }
    const std::optional<ImageEditorRetouchTarget> target = prepareRetouchTarget(viewModel);
    if (!target)
        return;
    const std::optional<PlatformImage> result = kernel(*target, layerSpaceStrokeSamples(target->layer, samples),
                                                       layerSpaceStrokeSamples(target->layer, extras));
    if (!result) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    if (commitSelectedLayerImage(viewModel, *result, historyTitle, true,
                                 QStringLiteral("imageEditor.status.retouchUnchanged")))
        setStatus(viewModel, appliedKey);
}

std::optional<int> readsThePixelAlone(const Samples&, double, QSize) { return 0; }

double sensitivity(const ImageEditorViewModel& viewModel)
{
    return viewModel.brush.retouchPressureSensitivity.get() / 100;
}

} // namespace

double retouchBlurRadius(double diameter) { return std::max(std::min(0.35 * diameter, 18.0), 1.0); }

double retouchSharpenAmount(double opacity) { return std::max(std::min(opacity, 1.0), 0.35); }

void applyDodgeBurnStroke(ImageEditorViewModel& viewModel, const Samples& samples, bool isBurn,
                          const Samples& airbrushSamples)
{
    const auto& brush = viewModel.brush;
    runRetouchStroke(
        viewModel, samples, 1, isBurn ? "imageEditor.history.burn" : "imageEditor.history.dodge",
        isBurn ? "imageEditor.status.burnApplied" : "imageEditor.status.dodgeApplied",
        [&](const ImageEditorRetouchTarget& target, const Samples& mapped, const Samples& pulses) {
            return ImageEditorRetouchKernel::dodgedOrBurnedImage(
                target.workingCopy, mapped, isBurn, brush.toneRange.get(), brush.protectToneBrushTones.get(),
                brush.retouchPressureControlsSize.get(), pulses, target.diameter, brush.opacity.get(),
                brush.hardness.get(), sensitivity(viewModel));
        },
        readsThePixelAlone, brush.toneBrushAirbrushEnabled.get() ? airbrushSamples : Samples{});
}

void applySpongeStroke(ImageEditorViewModel& viewModel, const Samples& samples)
{
    const auto& brush = viewModel.brush;
    runRetouchStroke(
        viewModel, samples, 1, "imageEditor.history.sponge", "imageEditor.status.spongeApplied",
        [&](const ImageEditorRetouchTarget& target, const Samples& mapped, const Samples&) {
            return ImageEditorRetouchKernel::spongedImage(
                target.workingCopy, mapped, brush.spongeMode.get(), brush.spongeVibranceEnabled.get(),
                brush.retouchPressureControlsSize.get(), target.diameter, brush.opacity.get(), brush.hardness.get(),
                sensitivity(viewModel));
        },
        readsThePixelAlone);
}

void applyBlurStroke(ImageEditorViewModel& viewModel, const Samples& samples)
{
    const auto& brush = viewModel.brush;
    runRetouchStroke(
        viewModel, samples, 1, "imageEditor.history.blur", "imageEditor.status.blurApplied",
        [&](const ImageEditorRetouchTarget& target, const Samples& mapped, const Samples&) {
            return ImageEditorRetouchKernel::blurredStrokeImage(
                target.workingCopy, mapped, brush.retouchPressureControlsSize.get(), target.diameter,
                brush.opacity.get(), brush.hardness.get(), retouchBlurRadius(target.diameter), sensitivity(viewModel));
        },
        [](const Samples&, double diameter, QSize pixels) -> std::optional<int> {
            const double sigma = std::max(retouchBlurRadius(diameter), 0.5);
            return gaussianBlurReach(std::min(sigma, std::hypot(pixels.width(), pixels.height())));
        });
}

void applySharpenStroke(ImageEditorViewModel& viewModel, const Samples& samples)
{
    const auto& brush = viewModel.brush;
    runRetouchStroke(
        viewModel, samples, 1, "imageEditor.history.sharpen", "imageEditor.status.sharpenApplied",
        [&](const ImageEditorRetouchTarget& target, const Samples& mapped, const Samples&) {
            return ImageEditorRetouchKernel::sharpenedStrokeImage(
                target.workingCopy, mapped, brush.retouchPressureControlsSize.get(), target.diameter,
                brush.opacity.get(), brush.hardness.get(), retouchSharpenAmount(brush.opacity.get()),
                sensitivity(viewModel));
        },
        [&](const Samples&, double, QSize pixels) -> std::optional<int> {
            // Two passes of the sharpen filter.
            const std::optional<int> once =
                filterReadReach(ImageEditorFilter::sharpen, {}, retouchSharpenAmount(brush.opacity.get()), pixels);
            if (!once)
                return std::nullopt;
            return 2 * *once;
        });
}

void applySmudgeStroke(ImageEditorViewModel& viewModel, const Samples& samples)
{
    const auto& brush = viewModel.brush;
    runRetouchStroke(
        viewModel, samples, 2, "imageEditor.history.smudge", "imageEditor.status.smudgeApplied",
        [&](const ImageEditorRetouchTarget& target, const Samples& mapped,
            const Samples&) -> std::optional<PlatformImage> {
            std::optional<PlatformImage> sampled;
            if (brush.smudgeSampleAllLayersEnabled.get()) {
                const auto input =
                    target.part.isNull()
                        ? sampledBrushInput(viewModel, target.layer, QSizeF(0, 0),
                                            ImageEditorCloneSampleSource::allVisible, false)
                        : sampledBrushInputPart(viewModel, target.layer, QSizeF(0, 0),
                                                ImageEditorCloneSampleSource::allVisible, false, target.part);
                if (!input)
                    return std::nullopt;
                sampled = input->image;
            }
            std::optional<RGBAColor> finger;
            if (brush.smudgeFingerPaintingEnabled.get())
                finger = viewModel.colors.foregroundColor.get();
            return ImageEditorRetouchKernel::smudgedImage(
                target.workingCopy, mapped, brush.retouchPressureControlsSize.get(), sampled, finger, target.diameter,
                brush.opacity.get(), brush.hardness.get(), sensitivity(viewModel));
        },
        [&](const Samples& mapped, double, QSize) -> std::optional<int> {
            // Each step lays what lies a step behind, in the layer or in the
            // composite of every layer moved into the layer's place over the
            // same part; the finger's first dab lies within the stroke.
            if (brush.smudgeSampleAllLayersEnabled.get()) {
                const std::optional<qsizetype> index = viewModel.document.get().selectedLayerIndex();
                if (!index
                    || !sampledBrushInputPartIsExact(viewModel, viewModel.document.get().layers[std::size_t(*index)],
                                                     QSizeF(0, 0)))
                    return std::nullopt;
            }
            double step = 0;
            for (std::size_t i = 1; i < mapped.size(); ++i) {
                const QPointF d = mapped[i].point - mapped[i - 1].point;
                step = std::max({step, std::abs(d.x()), std::abs(d.y())});
            }
            if (!(step < 1e5))
                return std::nullopt;
            return int(std::ceil(step)) + 2;
        });
}

} // namespace nilt
