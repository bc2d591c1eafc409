#include "panels/ImageEditorColorSampling.h"

#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorColorSamplerPoint.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "panels/ImageEditorColorSamplerOptions.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorFrameBudget.h"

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

// The image the colour samplers read, made on a worker, and the
// eyedropper's pick waiting for it: the latest one asked for while it is
// made. The composite made there is read, not kept: the canvas's own, made
// on a worker with what the window draws and summarises of it, lands as it
// would have. The layers a source takes, composited alone, are kept for the
// readout and the picks after. A child of the view model.
class SamplerImageOnAWorker : public QObject {
public:
    struct Pick {
        ImageEditorColorSampleTarget target = ImageEditorColorSampleTarget::foreground;
        QPointF point;
    };

    explicit SamplerImageOnAWorker(ImageEditorViewModel& viewModel) : QObject(&viewModel) { setObjectName(name()); }
    static QString name() { return QStringLiteral("nilt.samplerImageOnAWorker"); }
    static SamplerImageOnAWorker& of(ImageEditorViewModel& viewModel)
    {
        if (auto* found = viewModel.findChild<SamplerImageOnAWorker*>(name(), Qt::FindDirectChildrenOnly))
            return *found;
        return *new SamplerImageOnAWorker(viewModel);
    }

    void ask(std::optional<Pick> pick, std::function<void()> landed = {})
    {
        if (pick)
            latest = pick;
        // One call back waiting is enough: it reads the pointer as it is then.
        if (landed && landings.empty())
            landings.push_back(std::move(landed));
        if (!making)
            make();
    }

private:
    ImageEditorViewModel& viewModel() const { return *static_cast<ImageEditorViewModel*>(parent()); }

    void make()
    {
        ImageEditorViewModel& model = viewModel();
        const ImageEditorDocument& document = model.document.get();
        const ImageEditorColorSamplerSource source =
            effectiveColorSamplerSource(document, model.readouts.selectedColorSamplerSource.get());
        const bool ignores = model.readouts.colorSamplerIgnoresAdjustmentLayers.get();
        const bool whole = source == ImageEditorColorSamplerSource::composite && !ignores;
        std::optional<ImageEditorLayerIDs> ids;
        if (!whole) {
            ids = sampledLayerIDs(document, source, ignores);
            if (!ids) {
                latest.reset();
                landings.clear();
                return;
            }
        }
        const ImageEditorFillLayerColors colors{model.colors.foregroundColor.get(), model.colors.backgroundColor.get()};
        const std::optional<QUuid> layerID = whole ? std::nullopt : document.selectedLayerID;
        making = true;
        ImageEditorWorkerPools::readThenLand(
            this,
            [document, colors, ids = std::move(ids)] {
                const ScopedFillLayerColors scoped(colors);
                return ids ? renderedImageLimitedTo(document, *ids) : renderedImage(document);
            },
            [this, stamp = documentStamp(model), source, ignores, layerID](PlatformImage image) {
                making = false;
                const std::optional<Pick> pick = std::exchange(latest, std::nullopt);
                ImageEditorViewModel& model = viewModel();
                if (documentStamp(model) != stamp) {
                    // Written meanwhile: the new document is read, on a worker.
                    if (pick || !landings.empty())
                        ask(pick);
                    return;
                }
                if (source != ImageEditorColorSamplerSource::composite || ignores)
                    model.cachedLayerColorSamplerImage =
                        ImageEditorLayerColorSamplerImageCache{source, layerID, ignores, image};
                if (pick) {
                    if (const std::optional<ImageEditorColorSampleSums> sums =
                            sampledColorSumsOf(image, model.readouts.selectedColorSamplerSampleSize.get(), pick->point))
                        takeSampledColor(model, pick->target, sums->straightColor(), "imageEditor.status.colorSampled",
                                         "imageEditor.status.colorSampledBackground");
                }
                for (const std::function<void()>& landed : std::exchange(landings, {}))
                    landed();
            });
    }

    std::optional<Pick> latest;
    std::vector<std::function<void()>> landings;
    bool making = false;
};

// Whether the pick would composite a canvas larger than a frame on the
// window's thread: right after a write left the composite to a worker in a
// document composited only whole (effects reaching past a layer, a layer
// off the pixel grid), or with the layers it reads not held.
bool picksOnAWorker(const ImageEditorViewModel& viewModel)
{
    return ImageEditorBackgroundWork::runsInBackground(viewModel)
           && canvasTakesOverAFrame(viewModel.document.get().canvasSize)
           && colorSamplingCompositesWholeCanvas(viewModel);
}

} // namespace

std::optional<RGBAColor> sampleColor(ImageEditorViewModel& viewModel, ImageEditorColorSampleTarget target,
                                     QPointF point)
{
    if (picksOnAWorker(viewModel)) {
        SamplerImageOnAWorker::of(viewModel).ask(SamplerImageOnAWorker::Pick{target, point});
        return std::nullopt;
    }
    const std::optional<RGBAColor> color = eyedropperColor(viewModel, point);
    if (!color)
        return std::nullopt;
    takeSampledColor(viewModel, target, *color, "imageEditor.status.colorSampled",
                     "imageEditor.status.colorSampledBackground");
    return color;
}

bool readLayerSamplerImageOnAWorker(ImageEditorViewModel& viewModel, std::function<void()> landed)
{
    const ImageEditorColorSamplerSource source =
        effectiveColorSamplerSource(viewModel.document.get(), viewModel.readouts.selectedColorSamplerSource.get());
    if ((source == ImageEditorColorSamplerSource::composite && !viewModel.readouts.colorSamplerIgnoresAdjustmentLayers)
        || !picksOnAWorker(viewModel))
        return false;
    SamplerImageOnAWorker::of(viewModel).ask(std::nullopt, std::move(landed));
    return true;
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
