#include "paint/ImageEditorHealingCommit.h"

#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "paint/ImageEditorSampledBrushInput.h"
#include "paint/retouch/ImageEditorHealingBrushKernel.h"
#include "platform/L10n.h"
#include "platform/LettingGo.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace nilt {

void setHealingSource(ImageEditorViewModel& viewModel, std::optional<QPointF> point)
{
    viewModel.colors.healingSourcePoint = point;
    viewModel.documentLevel.healingBrushAlignedCanvasOffset = std::nullopt;
    viewModel.colors.isSettingHealingSource = false;
    setStatusText(viewModel, L10n::string(point ? QStringLiteral("imageEditor.status.healingSourceSet")
                                                : QStringLiteral("imageEditor.status.healingSourceMissing")));
}

void beginSettingHealingSource(ImageEditorViewModel& viewModel)
{
    if (viewModel.colors.healingBrushMode.get() != ImageEditorHealingBrushMode::source)
        return;
    viewModel.colors.isSettingHealingSource = true;
    setStatus(viewModel, "imageEditor.status.healingSourcePending");
}

namespace {

// NOTE: the healing brush turned the whole layer into byte buffers (the
// layer, the source, the result) around a kernel that works where the
// stroke, its colour ring and its source region reach, and settled and
// compared the result over the whole layer: about a quarter of a second a
// stroke on 4096 x 4096. A layer that is its own working bitmap, healed from
// itself, is handed to the kernel as the part of it those reach (the stroke
// grown by its ring, and the same moved by the source offset and grown by
// what the diffusion blur reads, each cut at the layer's edges, as the
// kernel cuts them), and the stroke's part is written in place. Sampling
// other layers, the composite of them is moved into the layer's place over
// that part alone, as source and ring both. The spot brush finds its source
// offset over the whole layer first, as the whole-layer path does (where it
// looks depends on the layer's edges), and reads the layer's own bytes for
// it rather than a copy.

// A stroke on the selected layer in layer pixels, with the sizes the kernel
// takes from the brush.
struct InPlaceStroke {
    std::size_t index = 0;
    ImageEditorCloneSampleSource sampleSource = ImageEditorCloneSampleSource::currentLayer;
    std::vector<ImageEditorBrushStrokeSample> mapped;
    double diameter = 0;
    double effective = 0;
    double sensitivity = 0;
};

// The stroke when the selected layer can be healed in place from itself:
// nothing when the layer, the sample source or the stroke does not allow it.
std::optional<InPlaceStroke> inPlaceStroke(ImageEditorViewModel& viewModel,
                                           const std::vector<ImageEditorBrushStrokeSample>& samples)
{
    const auto& brush = viewModel.brush;
    if (viewModel.readouts.isEditingLayerMask.get())
        return std::nullopt;
    const std::optional<std::size_t> index = selectedWorkingBitmapLayer(viewModel);
    if (!index)
        return std::nullopt;
    const ImageEditorLayer& layer = viewModel.document.get().layers[*index];
    InPlaceStroke stroke{.index = *index,
                         .sampleSource = viewModel.colors.healingBrushSampleSource.get(),
                         .mapped = layerSpaceStrokeSamples(layer, samples),
                         .diameter = brush.brushSize.get() * brushScaleFactor(layer),
                         .sensitivity = brush.retouchPressureSensitivity.get() / 100};
    stroke.effective = ImageEditorHealingBrushKernel::effectiveDiameter(
        stroke.mapped, brush.retouchPressureControlsSize.get(), stroke.diameter, stroke.sensitivity);
    if (stroke.mapped.empty() || !std::isfinite(stroke.effective) || stroke.effective > 1e5)
        return std::nullopt;
    return stroke;
}

// The part of the layer the stroke, its ring and its source `sourceOffset`
// (layer pixels) away reach, healed and written in place: from the layer
// itself, or from the sampled composite moved by `sampledCanvasOffset` (the
// source offset then none). `beforeCommit` runs once the part is healed.
// A large part is healed on a worker and lands as the stroke's step unless
// the document changed meanwhile; the kernel reads only what it is handed.
// False when the stroke fails, nothing when it reaches no part of the layer.
std::optional<bool> healPartInPlace(ImageEditorViewModel& viewModel, InPlaceStroke stroke, QPointF sourceOffset,
                                    int diffusion, const QString& historyKey, const QString& appliedStatusKey,
                                    std::function<void(ImageEditorViewModel&)> beforeCommit = {},
                                    std::optional<QSizeF> sampledCanvasOffset = std::nullopt)
{
    const auto& brush = viewModel.brush;
    if (!std::isfinite(sourceOffset.x()) || !std::isfinite(sourceOffset.y()) || std::abs(sourceOffset.x()) > 1e6
        || std::abs(sourceOffset.y()) > 1e6)
        return std::nullopt;
    const ImageEditorLayer& layer = viewModel.document.get().layers[stroke.index];
    const QImage& bitmap = layer.image.bitmap;
    const double effective = stroke.effective;
    const QRect reach = strokeReach(stroke.mapped, effective);
    const int ring = int(std::ceil(0.9 * effective)) + 2;
    const int blur = int(std::ceil(3 * ImageEditorHealingBrushKernel::diffusionBlurRadius(diffusion).radius)) + 6;
    const QPoint moved(int(std::round(sourceOffset.x())), int(std::round(sourceOffset.y())));
    const QRect targetReach = reach.adjusted(-ring, -ring, ring, ring);
    const QRect sourceReach = reach.translated(moved).adjusted(-ring - blur, -ring - blur, ring + blur, ring + blur);
    const QRect target = targetReach.intersected(bitmap.rect());
    const QRect source = sourceReach.intersected(bitmap.rect());
    const QRect read = target | source;
    const QRect box = reach.intersected(bitmap.rect());
    if (box.isEmpty() || read.isEmpty())
        return std::nullopt;
    // A source far from the stroke: the stroke's part and the source's laid
    // one above the other, with the offset between them made to match,
    // rather than all that lies between. Only where neither meets the
    // layer's edge, where the whole layer's healing stops at that edge.
    const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    const bool stacked = !sampledCanvasOffset && target == targetReach && source == sourceReach
                         && area(read) > 2 * (area(target) + area(source));
    const QPoint origin = stacked ? target.topLeft() : read.topLeft();
    const QSize partSize =
        stacked ? QSize(std::max(target.width(), source.width()), target.height() + source.height()) : read.size();
    if (stacked)
        sourceOffset += QPointF(target.topLeft() - source.topLeft() + QPoint(0, target.height()));
    for (ImageEditorBrushStrokeSample& sample : stroke.mapped)
        sample.point -= QPointF(origin);
    // The part is copied where the kernel runs: on a worker, the 10 MB or
    // so of a long stroke's part are fresh memory the window's thread would
    // otherwise fault in. The document is held still until the work lands,
    // and the share of the layer's bitmap goes before then, so that the
    // stroke's write in place finds it alone.
    std::function<QImage()> copyPart = [bitmap, stacked, partSize, target, source, read]() {
        if (!stacked)
            return bitmap.copy(read);
        QImage part(partSize, bitmap.format());
        if (part.isNull())
            return part;
        part.fill(Qt::transparent);
        const auto place = [&](const QRect& from, int top) {
            for (int y = 0; y < from.height(); ++y)
                std::memcpy(part.scanLine(top + y), bitmap.constScanLine(from.top() + y) + 4 * from.left(),
                            std::size_t(from.width()) * 4);
        };
        place(target, 0);
        place(source, target.height());
        return part;
    };
    std::vector<ImageEditorSampledBrushInput> sampled;
    if (sampledCanvasOffset) {
        auto parts = sampledBrushInputParts(viewModel, layer, {*sampledCanvasOffset, QSizeF(0, 0)}, stroke.sampleSource,
                                            viewModel.colors.healingBrushIgnoresAdjustmentLayers.get(), read);
        if (!parts || parts->size() != 2)
            return false;
        sampled = std::move(*parts);
    }
    auto work = [stroke = std::move(stroke), copyPart = std::move(copyPart), sampled = std::move(sampled),
                 sizing = brush.retouchPressureControlsSize.get(), opacity = brush.opacity.get(),
                 hardness = brush.hardness.get(), diffusion, sourceOffset, partSize, box, origin, historyKey,
                 appliedStatusKey, beforeCommit = std::move(beforeCommit)]() mutable {
        std::optional<QImage> pixels;
        QImage partBitmap = std::exchange(copyPart, nullptr)();
        if (partBitmap.isNull())
            return ImageEditorBackgroundWork::Finish(
                [](ImageEditorViewModel& viewModel) { setStatus(viewModel, "imageEditor.status.retouchOutOfMemory"); });
        {
            // The part's handle on the bitmap goes before the write.
            const QSizeF partPoints(partBitmap.size());
            const PlatformImage part(partPoints, std::exchange(partBitmap, QImage()));
            const std::optional<PlatformImage> healed = ImageEditorHealingBrushKernel::healedImage(
                stroke.mapped, sampled.empty() ? part : sampled[0].image, sampled.empty() ? part : sampled[1].image,
                sizing, diffusion, sourceOffset, stroke.diameter, opacity, hardness, stroke.sensitivity, part);
            sampled.clear();
            if (healed) {
                QImage converted = toWorkingFormat(healed->bitmap);
                if (converted.size() == partSize)
                    pixels = std::move(converted);
            }
        }
        return ImageEditorBackgroundWork::Finish([pixels = std::move(pixels), at = stroke.index, box, origin,
                                                  historyKey, appliedStatusKey,
                                                  beforeCommit](ImageEditorViewModel& viewModel) mutable {
            if (!pixels) {
                setStatus(viewModel, "imageEditor.status.retouchOutOfMemory");
                return;
            }
            if (beforeCommit)
                beforeCommit(viewModel);
            if (commitLayerRectInPlace(viewModel, at, box, *pixels, box.topLeft() - origin, L10n::string(historyKey),
                                       QStringLiteral("imageEditor.status.retouchUnchanged")))
                setStatusText(viewModel, L10n::string(appliedStatusKey));
            // The healed part, some 10 MB for a long stroke, goes where its
            // pages given back do not hold the landing's turn.
            LettingGo::later(std::exchange(pixels, std::nullopt));
        });
    };
    runRetouchWork(viewModel, qint64(partSize.width()) * partSize.height(), std::move(work));
    return true;
}

std::optional<bool> healInside(ImageEditorViewModel& viewModel,
                               const std::vector<ImageEditorBrushStrokeSample>& samples,
                               const ImageEditorSampledBrushOffsetResolution& offset, int diffusion)
{
    std::optional<InPlaceStroke> stroke = inPlaceStroke(viewModel, samples);
    if (!stroke)
        return std::nullopt;
    const ImageEditorLayer& layer = viewModel.document.get().layers[stroke->index];
    // A composite comes moved into the layer's place already.
    std::optional<QSizeF> sampledCanvasOffset;
    QPointF sourceOffset;
    if (stroke->sampleSource == ImageEditorCloneSampleSource::currentLayer) {
        const QSizeF imageSize = layer.image.size;
        sourceOffset = QPointF(offset.canvasOffset.width() * imageSize.width() / std::max(layer.frame.width(), 1.0),
                               offset.canvasOffset.height() * imageSize.height() / std::max(layer.frame.height(), 1.0));
    } else if (sampledBrushInputPartIsExact(viewModel, layer, offset.canvasOffset)
               && sampledBrushInputPartIsExact(viewModel, layer, QSizeF(0, 0))) {
        sampledCanvasOffset = offset.canvasOffset;
    } else {
        return std::nullopt;
    }
    // Kept before the commit: a refused stroke still fixes the alignment.
    return healPartInPlace(
        viewModel, std::move(*stroke), sourceOffset, diffusion, QStringLiteral("imageEditor.history.healingBrush"),
        QStringLiteral("imageEditor.status.healingApplied"),
        [next = offset.nextAlignedOffset](ImageEditorViewModel& viewModel) {
            viewModel.documentLevel.healingBrushAlignedCanvasOffset = next;
        },
        sampledCanvasOffset);
}

std::optional<bool> spotHealInside(ImageEditorViewModel& viewModel,
                                   const std::vector<ImageEditorBrushStrokeSample>& samples, int diffusion)
{
    std::optional<InPlaceStroke> stroke = inPlaceStroke(viewModel, samples);
    if (!stroke || stroke->sampleSource != ImageEditorCloneSampleSource::currentLayer)
        return std::nullopt;
    const QImage& bitmap = viewModel.document.get().layers[stroke->index].image.bitmap;
    if (bitmap.bytesPerLine() != qsizetype(bitmap.width()) * 4)
        return std::nullopt;
    std::vector<QPointF> points;
    points.reserve(stroke->mapped.size());
    for (const ImageEditorBrushStrokeSample& sample : stroke->mapped)
        points.push_back(sample.point);
    const std::span<const std::uint8_t> pixels(bitmap.constBits(), std::size_t(bitmap.sizeInBytes()));
    const std::optional<QPointF> offset = ImageEditorHealingBrushKernel::spotSourceOffset(
        pixels, bitmap.width(), bitmap.height(), points, ImageEditorHealingBrushKernel::strokeCenter(points),
        stroke->effective);
    if (!offset)
        return false;
    return healPartInPlace(viewModel, std::move(*stroke), *offset, diffusion,
                           QStringLiteral("imageEditor.history.spotHealingBrush"),
                           QStringLiteral("imageEditor.status.spotHealingApplied"));
}

} // namespace

namespace {

void applyHealingStrokeOnce(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples)
{
    if (samples.empty())
        return;
    const bool spot = viewModel.colors.healingBrushMode.get() == ImageEditorHealingBrushMode::spot;
    if (spot) {
        const int diffusion = int(std::clamp<qint64>(viewModel.colors.healingBrushDiffusion.get(), 0, 1'000));
        if (const std::optional<bool> done = spotHealInside(viewModel, samples, diffusion)) {
            if (!*done)
                setStatus(viewModel, "imageEditor.status.retouchOutOfMemory");
            return;
        }
    } else if (viewModel.colors.healingBrushMode.get() == ImageEditorHealingBrushMode::source
               && viewModel.colors.healingSourcePoint.get()) {
        const ImageEditorSampledBrushOffsetResolution offset(
            viewModel.colors.isHealingBrushAligned.get(), viewModel.documentLevel.healingBrushAlignedCanvasOffset,
            *viewModel.colors.healingSourcePoint.get(), samples.front().point);
        const int diffusion = int(std::clamp<qint64>(viewModel.colors.healingBrushDiffusion.get(), 0, 1'000));
        if (const std::optional<bool> done = healInside(viewModel, samples, offset, diffusion)) {
            if (!*done)
                setStatus(viewModel, "imageEditor.status.retouchOutOfMemory");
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
    const QString failed = QStringLiteral("imageEditor.status.retouchOutOfMemory");
    const QString unchanged = QStringLiteral("imageEditor.status.retouchUnchanged");

    if (colors.healingBrushMode.get() == ImageEditorHealingBrushMode::spot) {
        const auto sample = sampledBrushInput(viewModel, target->layer, QSizeF(0, 0), sampleSource, ignoresAdjustments);
        if (!sample) {
            setStatusText(viewModel, L10n::string(failed));
            return;
        }
        const std::optional<PlatformImage> healed = ImageEditorHealingBrushKernel::spotHealedImage(
            mapped, sample->image, brush.retouchPressureControlsSize.get(), diffusion, target->diameter,
            brush.opacity.get(), brush.hardness.get(), brush.retouchPressureSensitivity.get() / 100,
            target->workingCopy);
        if (!healed) {
            setStatusText(viewModel, L10n::string(failed));
            return;
        }
        if (commitSelectedLayerImage(viewModel, *healed,
                                     L10n::string(QStringLiteral("imageEditor.history.spotHealingBrush")), true,
                                     unchanged))
            setStatus(viewModel, "imageEditor.status.spotHealingApplied");
        return;
    }

    const std::optional<QPointF> source = colors.healingSourcePoint.get();
    if (!source) {
        setStatus(viewModel, "imageEditor.status.healingSourceMissing");
        return;
    }
    const ImageEditorSampledBrushOffsetResolution offset(colors.isHealingBrushAligned.get(),
                                                         viewModel.documentLevel.healingBrushAlignedCanvasOffset,
                                                         *source, samples.front().point);
    const auto inputs = sampledBrushInputs(viewModel, target->layer, {offset.canvasOffset, QSizeF(0, 0)}, sampleSource,
                                           ignoresAdjustments);
    if (!inputs || inputs->size() != 2) {
        setStatusText(viewModel, L10n::string(failed));
        return;
    }
    const ImageEditorSampledBrushInput& from = (*inputs)[0];
    const std::optional<PlatformImage> healed = ImageEditorHealingBrushKernel::healedImage(
        mapped, from.image, (*inputs)[1].image, brush.retouchPressureControlsSize.get(), diffusion,
        QPointF(from.localOffset.width(), from.localOffset.height()), target->diameter, brush.opacity.get(),
        brush.hardness.get(), brush.retouchPressureSensitivity.get() / 100, target->workingCopy);
    if (!healed) {
        setStatusText(viewModel, L10n::string(failed));
        return;
    }
    // Kept before the commit: a refused stroke still fixes the alignment.
    viewModel.documentLevel.healingBrushAlignedCanvasOffset = offset.nextAlignedOffset;
    if (commitSelectedLayerImage(viewModel, *healed, L10n::string(QStringLiteral("imageEditor.history.healingBrush")),
                                 true, unchanged))
        setStatus(viewModel, "imageEditor.status.healingApplied");
}

} // namespace

// As the clone stamp's, refused memory for its pixels.
void applyHealingStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples)
{
    ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel, [&] { applyHealingStrokeOnce(viewModel, samples); });
}

} // namespace nilt
