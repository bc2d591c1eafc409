#include "panels/ImageEditorColorSampling.h"

#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorColorSamplerPoint.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "panels/ImageEditorColorSamplerOptions.h"
#include "platform/L10n.h"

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
    static EyedropperPickWaiting& of(ImageEditorViewModel& viewModel)
    {
        if (auto* found = viewModel.findChild<EyedropperPickWaiting*>(name(), Qt::FindDirectChildrenOnly))
            return *found;
        return *new EyedropperPickWaiting(viewModel);
    }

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
        EyedropperPickWaiting::of(viewModel).ask({target, point});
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

bool addColorSampler(ImageEditorViewModel& viewModel, QPointF point)
{
    const std::optional<RGBAColor> color = colorSamplerColor(viewModel, point);
    if (!color)
        return false;
    std::vector<ImageEditorColorSamplerPoint> points = viewModel.colors.colorSamplerPoints.get();
    if (points.size() >= std::size_t(ImageEditorColorSamplerPoint::maximumCount))
        points.erase(points.begin());
    ImageEditorColorSamplerPoint sampler;
    sampler.point = point;
    sampler.color = *color;
    points.push_back(sampler);
    const qint64 count = qint64(points.size());
    viewModel.colors.colorSamplerPoints = std::move(points);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.colorSamplerAdded"), count));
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
    it->color = colorSamplerColor(viewModel, kept).value_or(it->color);
    viewModel.colors.colorSamplerPoints = std::move(points);
    setStatus(viewModel, "imageEditor.status.colorSamplerMoved");
    return true;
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

} // namespace nilt
