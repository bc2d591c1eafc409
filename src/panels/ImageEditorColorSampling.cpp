#include "panels/ImageEditorColorSampling.h"

#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorColorSamplerPoint.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "panels/ImageEditorColorSamplerOptions.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <QImage>
#include <QObject>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace nilt {

std::optional<RGBAColor> eyedropperColor(ImageEditorViewModel& viewModel, QPointF point)
{
    const auto sums = sampledColorSums(
        viewModel, viewModel.readouts.selectedColorSamplerSampleSize.get(),
        effectiveColorSamplerSource(viewModel.document.get(), viewModel.readouts.selectedColorSamplerSource.get()),
        std::nullopt, point);
    return sums ? std::optional(sums->straightColor()) : std::nullopt;
}

void takeSampledColor(ImageEditorViewModel& viewModel, ImageEditorColorSampleTarget target, const RGBAColor& color,
                      const char* foregroundStatusKey, const char* backgroundStatusKey)
{
    const bool isForeground = target == ImageEditorColorSampleTarget::foreground;
    (isForeground ? viewModel.colors.foregroundColor : viewModel.colors.backgroundColor) = color;
    setStatus(viewModel, isForeground ? foregroundStatusKey : backgroundStatusKey);
}

namespace {

// The one `Waiting` child of the view model, made on first use.
template <typename Waiting>
Waiting& waitingOf(ImageEditorViewModel& viewModel)
{
    if (auto* found = viewModel.findChild<Waiting*>(Waiting::name(), Qt::FindDirectChildrenOnly))
        return *found;
    return *new Waiting(viewModel);
}

// The eyedropper's pick waiting for the image it reads, made on a worker:
// the latest one asked for while it is made. A child of the view model.
class EyedropperPickWaiting : public QObject {
public:
    struct Pick {
        ImageEditorColorSampleTarget target = ImageEditorColorSampleTarget::foreground;
        QPointF point;
    };

    explicit EyedropperPickWaiting(ImageEditorViewModel& viewModel) : QObject(&viewModel) { setObjectName(name()); }
    static QString name() { return QStringLiteral("nilt.eyedropperPickWaiting"); }

    void ask(Pick pick)
    {
        latest = pick;
        auto& viewModel = *static_cast<ImageEditorViewModel*>(parent());
        (void)readSamplerSourceImageOnAWorker(viewModel, this, [this, &viewModel](const PlatformImage& image) {
            const std::optional<Pick> pick = std::exchange(latest, std::nullopt);
            if (!pick)
                return;
            if (const std::optional<ImageEditorColorSampleSums> sums =
                    sampledColorSumsOf(image, viewModel.readouts.selectedColorSamplerSampleSize.get(), pick->point))
                takeSampledColor(viewModel, pick->target, sums->straightColor(), "imageEditor.status.colorSampled",
                                 "imageEditor.status.colorSampledBackground");
        });
    }

private:
    std::optional<Pick> latest;
};

} // namespace

std::optional<RGBAColor> sampleColor(ImageEditorViewModel& viewModel, ImageEditorColorSampleTarget target,
                                     QPointF point)
{
    // Right after a write left a large canvas's composite to a worker in a
    // document composited only whole (effects reaching past a layer, a layer
    // off the pixel grid), or with the layers it reads not held, the read
    // would hold the window for the whole canvas.
    if (colorSamplingReadsOnAWorker(viewModel)) {
        waitingOf<EyedropperPickWaiting>(viewModel).ask({target, point});
        return std::nullopt;
    }
    const std::optional<RGBAColor> color = eyedropperColor(viewModel, point);
    if (!color)
        return std::nullopt;
    takeSampledColor(viewModel, target, *color, "imageEditor.status.colorSampled",
                     "imageEditor.status.colorSampledBackground");
    return color;
}

bool readLayerSamplerImageOnAWorker(ImageEditorViewModel& viewModel, const void* key, std::function<void()> landed)
{
    const ImageEditorColorSamplerSource source =
        effectiveColorSamplerSource(viewModel.document.get(), viewModel.readouts.selectedColorSamplerSource.get());
    if (source == ImageEditorColorSamplerSource::composite && !viewModel.readouts.colorSamplerIgnoresAdjustmentLayers)
        return false;
    return readSamplerSourceImageOnAWorker(viewModel, key,
                                           [landed = std::move(landed)](const PlatformImage&) { landed(); });
}

namespace {

// Pins a sampler of `color` at the point, the oldest dropped for a fifth.
void pinColorSamplerOf(ImageEditorViewModel& viewModel, QPointF point, const RGBAColor& color)
{
    std::vector<ImageEditorColorSamplerPoint> points = viewModel.colors.colorSamplerPoints.get();
    if (points.size() >= std::size_t(ImageEditorColorSamplerPoint::maximumCount))
        points.erase(points.begin());
    ImageEditorColorSamplerPoint sampler;
    sampler.point = point;
    sampler.color = color;
    points.push_back(sampler);
    const qint64 count = qint64(points.size());
    viewModel.colors.colorSamplerPoints = std::move(points);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.colorSamplerAdded"), count));
}

// The samplers clicked while the image they read is made on a worker, in
// the order clicked, each pinned with its colour as the image lands. A child
// of the view model.
class ColorSamplerPinsWaiting : public QObject {
public:
    explicit ColorSamplerPinsWaiting(ImageEditorViewModel& viewModel) : QObject(&viewModel) { setObjectName(name()); }
    static QString name() { return QStringLiteral("nilt.colorSamplerPinsWaiting"); }

    void ask(QPointF point)
    {
        auto& viewModel = *static_cast<ImageEditorViewModel*>(parent());
        points.push_back(point);
        const bool asked =
            readSamplerSourceImageOnAWorker(viewModel, this, [this, &viewModel](const PlatformImage& image) {
                for (const QPointF at : std::exchange(points, {}))
                    if (const std::optional<RGBAColor> color = colorSamplerColorOf(viewModel, image, at))
                        pinColorSamplerOf(viewModel, at, *color);
            });
        // Read here after all (the source's image is held by now, say).
        if (!asked)
            for (const QPointF at : std::exchange(points, {}))
                addColorSampler(viewModel, at);
    }

private:
    std::vector<QPointF> points;
};

// Moves the sampler, reading its colour again here or, where `readsHere` is
// false, keeping it for the caller to read.
bool moveColorSamplerReading(ImageEditorViewModel& viewModel, const QUuid& id, QPointF point, bool readsHere)
{
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return false;
    const QPointF kept(std::clamp(point.x(), 0.0, std::max(canvasSize.width() - 1, 0.0)),
                       std::clamp(point.y(), 0.0, std::max(canvasSize.height() - 1, 0.0)));
    std::vector<ImageEditorColorSamplerPoint> points = viewModel.colors.colorSamplerPoints.get();
    const auto it = std::find_if(points.begin(), points.end(), [&](const auto& p) { return p.id == id; });
    if (it == points.end())
        return false;
    it->point = kept;
    if (readsHere)
        it->color = colorSamplerColor(viewModel, kept).value_or(it->color);
    viewModel.colors.colorSamplerPoints = std::move(points);
    setStatus(viewModel, "imageEditor.status.colorSamplerMoved");
    return true;
}

} // namespace

bool addColorSampler(ImageEditorViewModel& viewModel, QPointF point)
{
    const std::optional<RGBAColor> color = colorSamplerColor(viewModel, point);
    if (!color)
        return false;
    pinColorSamplerOf(viewModel, point, *color);
    return true;
}

bool addColorSampler(ImageEditorViewModel& viewModel, QPointF point,
                     std::optional<ImageEditorColorSamplerSampleSize> sampleSize,
                     std::optional<ImageEditorColorSamplerSource> source, std::optional<bool> ignoresAdjustmentLayers)
{
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    // The pixel under the point must exist: the far edges are off the canvas.
    const bool onCanvas =
        point.x() >= 0 && point.y() >= 0 && point.x() < canvasSize.width() && point.y() < canvasSize.height();
    if (!onCanvas)
        return false;
    if (sampleSize)
        setColorSamplerSampleSize(viewModel, *sampleSize);
    if (source)
        setColorSamplerSource(viewModel, *source);
    if (ignoresAdjustmentLayers)
        setColorSamplerIgnoresAdjustmentLayers(viewModel, *ignoresAdjustmentLayers);
    return addColorSampler(viewModel, point);
}

bool moveColorSampler(ImageEditorViewModel& viewModel, const QUuid& id, QPointF point)
{
    return moveColorSamplerReading(viewModel, id, point, true);
}

void removeColorSampler(ImageEditorViewModel& viewModel, const QUuid& id)
{
    std::vector<ImageEditorColorSamplerPoint> points = viewModel.colors.colorSamplerPoints.get();
    const auto removed = std::erase_if(points, [&](const auto& p) { return p.id == id; });
    if (removed == 0)
        return;
    viewModel.colors.colorSamplerPoints = std::move(points);
    setStatus(viewModel, "imageEditor.status.colorSamplerRemoved");
}

bool pinColorSampler(ImageEditorViewModel& viewModel, QPointF point)
{
    if (!colorSamplingReadsOnAWorker(viewModel))
        return addColorSampler(viewModel, point);
    if (!RectMath::contains(QRectF(QPointF(0, 0), viewModel.document.get().canvasSize), point))
        return false;
    waitingOf<ColorSamplerPinsWaiting>(viewModel).ask(point);
    return true;
}

bool dropColorSampler(ImageEditorViewModel& viewModel, const QUuid& id, QPointF point)
{
    const bool readsHere = !colorSamplingReadsOnAWorker(viewModel);
    if (!moveColorSamplerReading(viewModel, id, point, readsHere))
        return false;
    // Every sampler is read again off the image as it lands.
    if (!readsHere)
        revalidateColorSamplerPoints(viewModel);
    return true;
}

} // namespace nilt
