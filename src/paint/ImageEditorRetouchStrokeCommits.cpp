#include "paint/ImageEditorRetouchStrokeCommits.h"

#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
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

Samples movedBy(Samples samples, QPointF offset)
{
    for (ImageEditorBrushStrokeSample& sample : samples)
        sample.point -= offset;
    return samples;
}

// What a stroke worked on in place lands as: its step, or the status of why
// there is none.
void landRetouchPart(ImageEditorViewModel& viewModel, std::optional<QImage> pixels, std::size_t index, QRect box,
                     QPoint from, const QString& historyTitle, const char* appliedKey)
{
    if (!pixels) {
        setStatus(viewModel, "imageEditor.status.retouchOutOfMemory");
        return;
    }
    if (commitLayerRectInPlace(viewModel, index, box, *pixels, from, historyTitle,
                               QStringLiteral("imageEditor.status.retouchUnchanged")))
        setStatus(viewModel, appliedKey);
}

// A kernel works on a copy of the whole layer, and its result is limited to
// the selection and compared with the layer all over. Its pixels come out
// the same from the part of the layer the stroke reaches grown by what the
// kernel reads around a pixel, so a layer that is its own working bitmap is
// worked on there alone and written in place; a large part on a worker
// (`offThread`: the kernel reads nothing of the view model), landing as the
// stroke's step unless the document changed meanwhile. False when the layer
// or the kernel does not allow it.
bool runRetouchStrokeInside(ImageEditorViewModel& viewModel, const Samples& samples, const Samples& extras,
                            const QString& historyTitle, const char* appliedKey, const Kernel& kernel,
                            const Reach& reach, bool offThread)
{
    if (!reach || viewModel.readouts.isEditingLayerMask.get())
        return false;
    const std::optional<std::size_t> index = selectedWorkingBitmapLayer(viewModel);
    if (!index)
        return false;
    const ImageEditorLayer& layer = viewModel.document.get().layers[*index];
    const QImage& bitmap = layer.image.bitmap;
    const Samples mapped = layerSpaceStrokeSamples(layer, samples);
    const Samples mappedExtras = layerSpaceStrokeSamples(layer, extras);
    const double diameter = viewModel.brush.brushSize.get() * brushScaleFactor(layer);
    if (!std::isfinite(diameter) || diameter > 1e5)
        return false;
    const std::optional<int> around = reach(mapped, diameter, bitmap.size());
    if (!around)
        return false;
    Samples reaching = mapped;
    reaching.insert(reaching.end(), mappedExtras.begin(), mappedExtras.end());
    const QRect box = strokeReach(reaching, diameter).intersected(bitmap.rect());
    if (box.isEmpty())
        return false;
    const QRect read = box.adjusted(-*around, -*around, *around, *around).intersected(bitmap.rect());
    // A blur caps its radius at its image's diagonal: on a part shorter than
    // the reach it could bind below the whole layer's.
    if (read != bitmap.rect() && std::hypot(double(read.width()), double(read.height())) < *around)
        return false;
    ImageEditorRetouchTarget target;
    target.layer = layer;
    target.layer.image.bitmap = QImage();
    target.workingCopy = PlatformImage(QSizeF(read.size()), bitmap.copy(read));
    target.diameter = diameter;
    target.part = read;
    const QPointF origin = read.topLeft();
    auto work = [target = std::move(target), kernel, stroke = movedBy(mapped, origin),
                 pulses = movedBy(mappedExtras, origin), at = *index, box, read, historyTitle, appliedKey]() mutable {
        const std::optional<PlatformImage> result = kernel(target, stroke, pulses);
        target = {};
        std::optional<QImage> pixels;
        if (result) {
            QImage converted = toWorkingFormat(result->bitmap);
            if (converted.size() == read.size())
                pixels = std::move(converted);
        }
        return ImageEditorBackgroundWork::Finish([pixels = std::move(pixels), at, box,
                                                  from = box.topLeft() - read.topLeft(), historyTitle,
                                                  appliedKey](ImageEditorViewModel& viewModel) {
            landRetouchPart(viewModel, pixels, at, box, from, historyTitle, appliedKey);
        });
    };
    runRetouchWork(viewModel, offThread ? qint64(read.width()) * read.height() : 0, std::move(work));
    return true;
}

void retouchStrokeOnce(ImageEditorViewModel& viewModel, const Samples& samples, const QString& historyTitle,
                       const char* appliedKey, const Kernel& kernel, const Reach& reach, const Samples& extras,
                       bool offThread)
{
    if (runRetouchStrokeInside(viewModel, samples, extras, historyTitle, appliedKey, kernel, reach, offThread))
        return;
    const std::optional<ImageEditorRetouchTarget> target = prepareRetouchTarget(viewModel);
    if (!target)
        return;
    const std::optional<PlatformImage> result = kernel(*target, layerSpaceStrokeSamples(target->layer, samples),
                                                       layerSpaceStrokeSamples(target->layer, extras));
    if (!result) {
        setStatus(viewModel, "imageEditor.status.retouchOutOfMemory");
        return;
    }
    if (commitSelectedLayerImage(viewModel, *result, historyTitle, true,
                                 QStringLiteral("imageEditor.status.retouchUnchanged")))
        setStatus(viewModel, appliedKey);
}

// Refused memory for its pixels where it runs at once, the stroke is worked
// again from the layer as it is once the history's oldest steps have gone.
void runRetouchStroke(ImageEditorViewModel& viewModel, const Samples& samples, std::size_t minimumSamples,
                      const char* historyKey, const char* appliedKey, const Kernel& kernel, const Reach& reach = {},
                      const Samples& extras = {}, bool offThread = true)
{
    if (samples.size() < minimumSamples)
        return;
    const QString historyTitle = L10n::string(QString::fromLatin1(historyKey));
    ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel, [&] {
        retouchStrokeOnce(viewModel, samples, historyTitle, appliedKey, kernel, reach, extras, offThread);
    });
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
        [isBurn, range = brush.toneRange.get(), protects = brush.protectToneBrushTones.get(),
         sizing = brush.retouchPressureControlsSize.get(), opacity = brush.opacity.get(),
         hardness = brush.hardness.get(), pressure = sensitivity(viewModel)](
            const ImageEditorRetouchTarget& target, const Samples& mapped, const Samples& pulses) {
            return ImageEditorRetouchKernel::dodgedOrBurnedImage(target.workingCopy, mapped, isBurn, range, protects,
                                                                 sizing, pulses, target.diameter, opacity, hardness,
                                                                 pressure);
        },
        readsThePixelAlone, brush.toneBrushAirbrushEnabled.get() ? airbrushSamples : Samples{});
}

void applySpongeStroke(ImageEditorViewModel& viewModel, const Samples& samples)
{
    const auto& brush = viewModel.brush;
    runRetouchStroke(
        viewModel, samples, 1, "imageEditor.history.sponge", "imageEditor.status.spongeApplied",
        [mode = brush.spongeMode.get(), vibrance = brush.spongeVibranceEnabled.get(),
         sizing = brush.retouchPressureControlsSize.get(), opacity = brush.opacity.get(),
         hardness = brush.hardness.get(), pressure = sensitivity(viewModel)](const ImageEditorRetouchTarget& target,
                                                                             const Samples& mapped, const Samples&) {
            return ImageEditorRetouchKernel::spongedImage(target.workingCopy, mapped, mode, vibrance, sizing,
                                                          target.diameter, opacity, hardness, pressure);
        },
        readsThePixelAlone);
}

void applyBlurStroke(ImageEditorViewModel& viewModel, const Samples& samples)
{
    const auto& brush = viewModel.brush;
    runRetouchStroke(
        viewModel, samples, 1, "imageEditor.history.blur", "imageEditor.status.blurApplied",
        [sizing = brush.retouchPressureControlsSize.get(), opacity = brush.opacity.get(),
         hardness = brush.hardness.get(), pressure = sensitivity(viewModel)](const ImageEditorRetouchTarget& target,
                                                                             const Samples& mapped, const Samples&) {
            return ImageEditorRetouchKernel::blurredStrokeImage(target.workingCopy, mapped, sizing, target.diameter,
                                                                opacity, hardness, retouchBlurRadius(target.diameter),
                                                                pressure);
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
        [sizing = brush.retouchPressureControlsSize.get(), opacity = brush.opacity.get(),
         hardness = brush.hardness.get(), pressure = sensitivity(viewModel)](const ImageEditorRetouchTarget& target,
                                                                             const Samples& mapped, const Samples&) {
            return ImageEditorRetouchKernel::sharpenedStrokeImage(target.workingCopy, mapped, sizing, target.diameter,
                                                                  opacity, hardness, retouchSharpenAmount(opacity),
                                                                  pressure);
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
        [&viewModel, allLayers = brush.smudgeSampleAllLayersEnabled.get(),
         finger = brush.smudgeFingerPaintingEnabled.get() ? std::optional(viewModel.colors.foregroundColor.get())
                                                          : std::nullopt,
         sizing = brush.retouchPressureControlsSize.get(), opacity = brush.opacity.get(),
         hardness = brush.hardness.get(),
         pressure = sensitivity(viewModel)](const ImageEditorRetouchTarget& target, const Samples& mapped,
                                            const Samples&) -> std::optional<PlatformImage> {
            std::optional<PlatformImage> sampled;
            // Reads the view model: never off the window's thread.
            if (allLayers) {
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
            return ImageEditorRetouchKernel::smudgedImage(target.workingCopy, mapped, sizing, sampled, finger,
                                                          target.diameter, opacity, hardness, pressure);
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
        },
        {}, !brush.smudgeSampleAllLayersEnabled.get());
}

} // namespace nilt
