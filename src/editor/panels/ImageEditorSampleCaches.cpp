#include "editor/panels/ImageEditorSampleCaches.h"

#include "document/ImageEditorLentDocument.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "platform/RectMath.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorFrameBudget.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace nilt {
namespace {

// A side of the pixels read: the point size rounded, at least 1.
int pointerSampleSide(double points) { return std::max(1, int(std::round(points))); }

// Makes the held pixels for `image`: its point size rounded (at least 1)
// a side, drawn without interpolation so the bytes are copies.
bool holdPixels(ImageEditorViewModel& viewModel, const PlatformImage& image)
{
    if (!image.hasBitmap() || image.bitmap.width() <= 0 || image.bitmap.height() <= 0) {
        invalidatePointerSampleCaches(viewModel);
        return false;
    }
    const int width = pointerSampleSide(image.size.width());
    const int height = pointerSampleSide(image.size.height());
    QImage bitmap = toWorkingFormat(image.bitmap);
    if (bitmap.width() != width || bitmap.height() != height)
        bitmap = bitmap.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (bitmap.isNull()) {
        invalidatePointerSampleCaches(viewModel);
        return false;
    }
    std::vector<std::uint8_t>& pixels = viewModel.cachedPointerSamplePixels;
    pixels.resize(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        std::copy_n(bitmap.constScanLine(y), std::size_t(width) * 4, pixels.data() + std::size_t(y) * width * 4);
    viewModel.cachedPointerSampleImage = image;
    viewModel.cachedPointerSampleWidth = width;
    viewModel.cachedPointerSampleHeight = height;
    return true;
}

// Pixels are held for one image at a time; the composite is told apart by
// its bitmap, which stays the same object until the document changes.
bool isHeld(const ImageEditorViewModel& viewModel, const PlatformImage& image)
{
    const auto& held = viewModel.cachedPointerSampleImage;
    return held && held->bitmap.cacheKey() == image.bitmap.cacheKey() && held->size == image.size;
}

// The pixel of `cells` along an extent that a point at `at` lies in, the
// edges' for points off it.
int sampledCell(double at, int cells, double extent)
{
    const double c = cells * (at / std::max(1.0, extent));
    return std::clamp(c < 0 ? 0 : c >= cells ? cells - 1 : int(c), 0, cells - 1);
}

// The square `r` pixels each way round `centre`, its pixels clamped onto
// `size`; `pixelAt` gives the bytes of a pixel there.
template <typename PixelAt>
ImageEditorColorSampleSums summedSquare(QPoint centre, int r, QSize size, const PixelAt& pixelAt)
{
    ImageEditorColorSampleSums sums;
    for (int dy = -r; dy <= r; ++dy) {
        const int y = std::clamp(centre.y() + dy, 0, size.height() - 1);
        for (int dx = -r; dx <= r; ++dx) {
            const std::uint8_t* pixel = pixelAt(std::clamp(centre.x() + dx, 0, size.width() - 1), y);
            sums.red += pixel[0];
            sums.green += pixel[1];
            sums.blue += pixel[2];
            sums.alpha += pixel[3];
            ++sums.count;
        }
    }
    return sums;
}

// The layer an image of the layers `source` reads is made for.
std::optional<QUuid> samplerImageLayerID(const ImageEditorDocument& document, ImageEditorColorSamplerSource source)
{
    return source == ImageEditorColorSamplerSource::composite ? std::nullopt : document.selectedLayerID;
}

// The image of the layers `source` reads held for it, if any.
const PlatformImage* heldLayerSamplerImage(const ImageEditorViewModel& viewModel, ImageEditorColorSamplerSource source,
                                           bool ignoresAdjustmentLayers)
{
    const std::optional<QUuid> layerID = samplerImageLayerID(viewModel.document.get(), source);
    const auto& cached = viewModel.cachedLayerColorSamplerImage;
    return cached && cached->source == source && cached->layerID == layerID
                   && cached->ignoresAdjustmentLayers == ignoresAdjustmentLayers
               ? &cached->image
               : nullptr;
}

// Whether every layer the ids take composites in place, and every group
// too (a group's look reaches the layers in it): then, as for the whole
// document, the composite of a part of the canvas limited to the ids is
// the limited composite's pixels there.
bool sampledLayersCompositeInPlace(const ImageEditorDocument& document, const ImageEditorLayerIDs& ids)
{
    return std::ranges::all_of(document.layers, [&](const ImageEditorLayer& layer) {
        if (layer.isGroup())
            return compositesInPlace(layer);
        return !isLayerIncluded(document, layer, ids) || compositesInPlace(layer);
    });
}

// The layers a part of the canvas is composited from for a sample of the
// source, where no image of it is held (a write changed it since, its
// composite perhaps being made on a worker) and they composite in place:
// by the same compositor, the part then has the whole image's pixels, and
// a hover costs the pixels it reads, not the canvas. Nothing where an image
// is held or only a whole one tells.
struct SampledPartLayers {
    std::optional<ImageEditorLayerIDs> ids;
};
std::optional<SampledPartLayers> sampledPartLayers(const ImageEditorViewModel& viewModel,
                                                   ImageEditorColorSamplerSource source, bool ignoresAdjustmentLayers)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const QSize canvas = document.canvasSize.toSize();
    if (canvas.isEmpty() || QSizeF(canvas) != document.canvasSize)
        return std::nullopt;
    if (source == ImageEditorColorSamplerSource::composite && !ignoresAdjustmentLayers) {
        if (viewModel.cachedCurrentImage || !compositesInPlace(document))
            return std::nullopt;
        return SampledPartLayers{};
    }
    if (!isColorSamplerSourceAvailable(document, source)
        || heldLayerSamplerImage(viewModel, source, ignoresAdjustmentLayers))
        return std::nullopt;
    std::optional<ImageEditorLayerIDs> ids = sampledLayerIDs(document, source, ignoresAdjustmentLayers);
    if (!ids || !sampledLayersCompositeInPlace(document, *ids))
        return std::nullopt;
    return SampledPartLayers{std::move(ids)};
}

std::optional<ImageEditorColorSampleSums> sumsComposedWhereSampled(const ImageEditorViewModel& viewModel,
                                                                   ImageEditorColorSamplerSource source,
                                                                   bool ignoresAdjustmentLayers, int r, QPointF point)
{
    const std::optional<SampledPartLayers> layers = sampledPartLayers(viewModel, source, ignoresAdjustmentLayers);
    if (!layers)
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const QSize canvas = document.canvasSize.toSize();
    const QPoint centre(sampledCell(point.x(), canvas.width(), canvas.width()),
                        sampledCell(point.y(), canvas.height(), canvas.height()));
    const QRect square = QRect(centre - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1)).intersected(QRect(QPoint(), canvas));
    const PlatformImage part = renderedRegion(document, layers->ids, square);
    if (part.bitmap.format() != workingFormat || part.bitmap.size() != square.size())
        return std::nullopt;
    return summedSquare(centre, r, canvas, [&](int x, int y) {
        return part.bitmap.constScanLine(y - square.top()) + std::size_t(x - square.left()) * 4;
    });
}

// A sampler's colour in the image it reads: nothing off the canvas.
std::optional<RGBAColor> colorAt(ImageEditorViewModel& viewModel, QPointF point)
{
    const QRectF canvas(QPointF(0, 0), viewModel.document.get().canvasSize);
    if (!RectMath::contains(canvas, point))
        return std::nullopt;
    return sampledColor(
        viewModel, viewModel.readouts.selectedColorSamplerSampleSize,
        effectiveColorSamplerSource(viewModel.document.get(), viewModel.readouts.selectedColorSamplerSource),
        std::nullopt, point);
}

} // namespace

bool isColorSamplerSourceAvailable(const ImageEditorDocument& document, ImageEditorColorSamplerSource source)
{
    switch (source) {
    case ImageEditorColorSamplerSource::composite:
        return true;
    case ImageEditorColorSamplerSource::selectedLayer: {
        const std::optional<ImageEditorLayer> layer = document.selectedLayer();
        return layer && !layer->isAdjustmentLayer() && !layer->isFilterLayer();
    }
    case ImageEditorColorSamplerSource::currentAndBelow:
        return document.selectedLayer().has_value();
    }
    return false;
}

ImageEditorColorSamplerSource effectiveColorSamplerSource(const ImageEditorDocument& document,
                                                          ImageEditorColorSamplerSource source)
{
    return isColorSamplerSourceAvailable(document, source) ? source : ImageEditorColorSamplerSource::composite;
}

void invalidatePointerSampleCaches(ImageEditorViewModel& viewModel)
{
    viewModel.cachedPointerSampleImage.reset();
    if (!viewModel.cachedPointerSamplePixels.empty())
        viewModel.cachedPointerSamplePixels.clear();
    viewModel.cachedPointerSampleWidth = 0;
    viewModel.cachedPointerSampleHeight = 0;
    viewModel.cachedLayerColorSamplerImage.reset();
}

std::optional<RGBAColor> colorSamplerColor(ImageEditorViewModel& viewModel, QPointF point)
{
    return colorAt(viewModel, point);
}

std::optional<RGBAColor> colorSamplerColorOf(const ImageEditorViewModel& viewModel, const PlatformImage& image,
                                             QPointF point)
{
    const QRectF canvas(QPointF(0, 0), viewModel.document.get().canvasSize);
    if (!RectMath::contains(canvas, point))
        return std::nullopt;
    const auto sums = sampledColorSumsOf(image, viewModel.readouts.selectedColorSamplerSampleSize.get(), point);
    return sums ? std::optional(sums->premultipliedAverage()) : std::nullopt;
}

bool colorSamplingCompositesWholeCanvas(const ImageEditorViewModel& viewModel)
{
    const ImageEditorColorSamplerSource source =
        effectiveColorSamplerSource(viewModel.document.get(), viewModel.readouts.selectedColorSamplerSource.get());
    const bool ignores = viewModel.readouts.colorSamplerIgnoresAdjustmentLayers.get();
    const bool held = source == ImageEditorColorSamplerSource::composite && !ignores
                          ? viewModel.cachedCurrentImage.has_value()
                          : heldLayerSamplerImage(viewModel, source, ignores) != nullptr;
    return !held && !sampledPartLayers(viewModel, source, ignores);
}

std::optional<PlatformImage> colorSamplerSourceImage(ImageEditorViewModel& viewModel,
                                                     ImageEditorColorSamplerSource source, bool ignoresAdjustmentLayers)
{
    // Refused memory, the composite gives no sample: not a clear pixel's.
    if (source == ImageEditorColorSamplerSource::composite && !ignoresAdjustmentLayers)
        return viewModel.currentImageUnlessRefused();
    const ImageEditorDocument& document = viewModel.document.get();
    if (!isColorSamplerSourceAvailable(document, source))
        return std::nullopt;
    if (const PlatformImage* held = heldLayerSamplerImage(viewModel, source, ignoresAdjustmentLayers))
        return *held;
    const std::optional<ImageEditorLayerIDs> ids = sampledLayerIDs(document, source, ignoresAdjustmentLayers);
    if (!ids)
        return std::nullopt;
    PlatformImage image = renderedImageLimitedTo(document, *ids);
    viewModel.cachedLayerColorSamplerImage = ImageEditorLayerColorSamplerImageCache{
        source, samplerImageLayerID(document, source), ignoresAdjustmentLayers, image};
    return image;
}

RGBAColor ImageEditorColorSampleSums::premultipliedAverage() const
{
    if (count <= 0)
        return RGBAColor::clear();
    const double scale = double(count) * 255;
    return RGBAColor{red / scale, green / scale, blue / scale, alpha / scale};
}

RGBAColor ImageEditorColorSampleSums::straightColor() const
{
    if (count <= 0 || alpha == 0)
        return RGBAColor::clear();
    const double a = alpha;
    return RGBAColor{std::min(red / a, 1.0), std::min(green / a, 1.0), std::min(blue / a, 1.0),
                     alpha / (double(count) * 255)};
}

std::optional<ImageEditorColorSampleSums> sampledColorSums(ImageEditorViewModel& viewModel,
                                                           ImageEditorColorSamplerSampleSize size,
                                                           ImageEditorColorSamplerSource source,
                                                           std::optional<bool> ignoresAdjustmentLayers, QPointF point)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    const bool ignores = ignoresAdjustmentLayers.value_or(viewModel.readouts.colorSamplerIgnoresAdjustmentLayers);
    const int r = sideLength(size) / 2;
    if (std::optional<ImageEditorColorSampleSums> sums = sumsComposedWhereSampled(viewModel, source, ignores, r, point))
        return sums;
    const std::optional<PlatformImage> image = colorSamplerSourceImage(viewModel, source, ignores);
    if (!image)
        return std::nullopt;
    // A bitmap of the working format at the point size is read where it
    // lies: a copy would cost the whole canvas after every change.
    const QImage& bitmap = image->bitmap;
    const bool readsInPlace = bitmap.format() == workingFormat
                              && bitmap.width() == pointerSampleSide(image->size.width())
                              && bitmap.height() == pointerSampleSide(image->size.height());
    if (!readsInPlace && !isHeld(viewModel, *image) && !holdPixels(viewModel, *image))
        return std::nullopt;
    const int width = readsInPlace ? bitmap.width() : viewModel.cachedPointerSampleWidth;
    const int height = readsInPlace ? bitmap.height() : viewModel.cachedPointerSampleHeight;
    const std::vector<std::uint8_t>& pixels = viewModel.cachedPointerSamplePixels;
    if (width < 1 || height < 1 || (!readsInPlace && pixels.empty()))
        return std::nullopt;
    const QPoint centre(sampledCell(point.x(), width, image->size.width()),
                        sampledCell(point.y(), height, image->size.height()));
    return summedSquare(centre, r, QSize(width, height), [&](int x, int y) {
        return (readsInPlace ? bitmap.constScanLine(y) : pixels.data() + std::size_t(y) * std::size_t(width) * 4)
               + std::size_t(x) * 4;
    });
}

std::optional<ImageEditorColorSampleSums> sampledColorSumsOf(const PlatformImage& image,
                                                             ImageEditorColorSamplerSampleSize size, QPointF point)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || !image.hasBitmap())
        return std::nullopt;
    const int width = pointerSampleSide(image.size.width());
    const int height = pointerSampleSide(image.size.height());
    QImage bitmap = image.bitmap.format() == workingFormat ? image.bitmap : toWorkingFormat(image.bitmap);
    if (bitmap.width() != width || bitmap.height() != height)
        bitmap = bitmap.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (bitmap.isNull())
        return std::nullopt;
    const QPoint centre(sampledCell(point.x(), width, image.size.width()),
                        sampledCell(point.y(), height, image.size.height()));
    return summedSquare(centre, sideLength(size) / 2, QSize(width, height),
                        [&](int x, int y) { return bitmap.constScanLine(y) + std::size_t(x) * 4; });
}

std::optional<RGBAColor> sampledColor(ImageEditorViewModel& viewModel, ImageEditorColorSamplerSampleSize size,
                                      ImageEditorColorSamplerSource source, std::optional<bool> ignoresAdjustmentLayers,
                                      QPointF point)
{
    const auto sums = sampledColorSums(viewModel, size, source, ignoresAdjustmentLayers, point);
    return sums ? std::optional(sums->premultipliedAverage()) : std::nullopt;
}

namespace {

// The image the colour samplers read, made on a worker, and those waiting
// for it: one a key, each given the image as it lands on the document it
// was made of. The composite made there is read, not kept: the canvas's
// own, made on a worker with what the window draws and summarises of it,
// lands as it would have. The layers a source takes, composited alone, are
// kept as the image held for the source. A child of the view model.
class SamplerImageOnAWorker : public QObject {
public:
    explicit SamplerImageOnAWorker(ImageEditorViewModel& viewModel) : QObject(&viewModel) { setObjectName(name()); }
    static QString name() { return QStringLiteral("nilt.samplerImageOnAWorker"); }
    static SamplerImageOnAWorker& of(ImageEditorViewModel& viewModel)
    {
        if (auto* found = viewModel.findChild<SamplerImageOnAWorker*>(name(), Qt::FindDirectChildrenOnly))
            return *found;
        return *new SamplerImageOnAWorker(viewModel);
    }

    void ask(const void* key, std::function<void(const PlatformImage&)> landed)
    {
        if (!std::ranges::any_of(waiting, [&](const Waiting& w) { return w.key == key; }))
            waiting.push_back({key, std::move(landed)});
        if (!making)
            make();
    }

private:
    struct Waiting {
        const void* key = nullptr;
        std::function<void(const PlatformImage&)> landed;
    };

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
                waiting.clear();
                return;
            }
        }
        const ImageEditorFillLayerColors colors{model.colors.foregroundColor.get(), model.colors.backgroundColor.get()};
        making = true;
        // Lent to the worker, which reads it where it lies: a stroke begun
        // meanwhile takes its layer back (stopping an image being made at
        // its next band) instead of copying it, and the image is made again.
        const std::shared_ptr<ImageEditorLentDocument> lent = ImageEditorLentDocument::lend(document);
        ImageEditorWorkerPools::readThenLand(
            this,
            [lent, colors, ids = std::move(ids)] {
                const std::optional<ImageEditorLentDocument::Reading> reading = lent->read();
                if (!reading)
                    return PlatformImage();
                const ScopedFillLayerColors scoped(colors);
                return ids ? renderedImageLimitedTo(reading->document(), *ids) : renderedImage(reading->document());
            },
            [this, stamp = documentStamp(model), source, ignores, layerID = samplerImageLayerID(document, source),
             whole, lent](const PlatformImage& image) {
                making = false;
                ImageEditorViewModel& model = viewModel();
                if (documentStamp(model) != stamp || lent->wasReclaimed()) {
                    // Written meanwhile: the new document is read, on a
                    // worker, once the hold that gave this reading up has
                    // ended: lent again at once, the layer would be read
                    // beside the write the hold is for.
                    ImageEditorLentDocument::afterHolds([cache = QPointer(this)] {
                        if (cache && !cache->making && !cache->waiting.empty())
                            cache->make();
                    });
                    return;
                }
                if (!whole)
                    model.cachedLayerColorSamplerImage =
                        ImageEditorLayerColorSamplerImageCache{source, layerID, ignores, image};
                for (const Waiting& w : std::exchange(waiting, {}))
                    w.landed(image);
            });
    }

    std::vector<Waiting> waiting;
    bool making = false;
};

// The pinned samplers read again off `image` where given (the source's
// image made on a worker), else as the readout reads.
void revalidateColorSamplerPointsFrom(ImageEditorViewModel& viewModel, const PlatformImage* image)
{
    if (viewModel.colors.colorSamplerPoints.get().empty())
        return;
    std::vector<ImageEditorColorSamplerPoint> points;
    for (ImageEditorColorSamplerPoint point : viewModel.colors.colorSamplerPoints.get()) {
        const std::optional<RGBAColor> color =
            image ? colorSamplerColorOf(viewModel, *image, point.point) : colorAt(viewModel, point.point);
        // A sampler that can no longer read a colour would show a stale one.
        if (color) {
            point.color = *color;
            points.push_back(point);
        }
    }
    viewModel.colors.colorSamplerPoints = std::move(points);
}

} // namespace

bool colorSamplingReadsOnAWorker(const ImageEditorViewModel& viewModel)
{
    return ImageEditorBackgroundWork::runsInBackground(viewModel)
           && canvasTakesOverAFrame(viewModel.document.get().canvasSize)
           && colorSamplingCompositesWholeCanvas(viewModel);
}

bool readSamplerSourceImageOnAWorker(ImageEditorViewModel& viewModel, const void* key,
                                     std::function<void(const PlatformImage&)> landed)
{
    if (!colorSamplingReadsOnAWorker(viewModel))
        return false;
    SamplerImageOnAWorker::of(viewModel).ask(key, std::move(landed));
    return true;
}

void revalidateColorSamplerPoints(ImageEditorViewModel& viewModel)
{
    if (viewModel.colors.colorSamplerPoints.get().empty())
        return;
    // Right after a write left a large composite to a worker, in a document
    // composited only whole, the colours stand until the image they read
    // lands: read here, it would hold the window for the whole canvas.
    static const char revalidation = 0;
    if (readSamplerSourceImageOnAWorker(viewModel, &revalidation, [&viewModel](const PlatformImage& image) {
            revalidateColorSamplerPointsFrom(viewModel, &image);
        }))
        return;
    revalidateColorSamplerPointsFrom(viewModel, nullptr);
}

} // namespace nilt
