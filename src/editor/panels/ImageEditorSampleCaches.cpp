#include "editor/panels/ImageEditorSampleCaches.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/RectMath.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <algorithm>
#include <cmath>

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

std::optional<PlatformImage> colorSamplerSourceImage(ImageEditorViewModel& viewModel,
                                                     ImageEditorColorSamplerSource source, bool ignoresAdjustmentLayers)
{
    if (source == ImageEditorColorSamplerSource::composite && !ignoresAdjustmentLayers)
        return viewModel.currentImage();
    const ImageEditorDocument& document = viewModel.document.get();
    if (!isColorSamplerSourceAvailable(document, source))
        return std::nullopt;
    const std::optional<QUuid> layerID =
        source == ImageEditorColorSamplerSource::composite ? std::nullopt : document.selectedLayerID;
    if (const auto& cached = viewModel.cachedLayerColorSamplerImage;
        cached && cached->source == source && cached->layerID == layerID
        && cached->ignoresAdjustmentLayers == ignoresAdjustmentLayers)
        return cached->image;
    const std::optional<ImageEditorLayerIDs> ids = sampledLayerIDs(document, source, ignoresAdjustmentLayers);
    if (!ids)
        return std::nullopt;
    PlatformImage image = renderedImageLimitedTo(document, *ids);
    viewModel.cachedLayerColorSamplerImage =
        ImageEditorLayerColorSamplerImageCache{source, layerID, ignoresAdjustmentLayers, image};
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
    const std::optional<PlatformImage> image = colorSamplerSourceImage(
        viewModel, source, ignoresAdjustmentLayers.value_or(viewModel.readouts.colorSamplerIgnoresAdjustmentLayers));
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
    const auto rowAt = [&](int y) {
        return readsInPlace ? bitmap.constScanLine(y) : pixels.data() + std::size_t(y) * std::size_t(width) * 4;
    };
    const auto cell = [](double at, int cells, double extent) {
        const double c = cells * (at / std::max(1.0, extent));
        return std::clamp(c < 0 ? 0 : c >= cells ? cells - 1 : int(c), 0, cells - 1);
    };
    const int px = cell(point.x(), width, image->size.width());
    const int py = cell(point.y(), height, image->size.height());
    const int r = sideLength(size) / 2;
    ImageEditorColorSampleSums sums;
    for (int dy = -r; dy <= r; ++dy) {
        const std::uint8_t* row = rowAt(std::clamp(py + dy, 0, height - 1));
        for (int dx = -r; dx <= r; ++dx) {
            const std::uint8_t* pixel = row + std::size_t(std::clamp(px + dx, 0, width - 1)) * 4;
            sums.red += pixel[0];
            sums.green += pixel[1];
            sums.blue += pixel[2];
            sums.alpha += pixel[3];
            ++sums.count;
        }
    }
    return sums;
}

std::optional<RGBAColor> sampledColor(ImageEditorViewModel& viewModel, ImageEditorColorSamplerSampleSize size,
                                      ImageEditorColorSamplerSource source, std::optional<bool> ignoresAdjustmentLayers,
                                      QPointF point)
{
    const auto sums = sampledColorSums(viewModel, size, source, ignoresAdjustmentLayers, point);
    return sums ? std::optional(sums->premultipliedAverage()) : std::nullopt;
}

void revalidateColorSamplerPoints(ImageEditorViewModel& viewModel)
{
    if (viewModel.colors.colorSamplerPoints.get().empty())
        return;
    std::vector<ImageEditorColorSamplerPoint> points;
    for (ImageEditorColorSamplerPoint point : viewModel.colors.colorSamplerPoints.get()) {
        // A sampler that can no longer read a colour would show a stale one.
        if (const std::optional<RGBAColor> color = colorAt(viewModel, point.point)) {
            point.color = *color;
            points.push_back(point);
        }
    }
    viewModel.colors.colorSamplerPoints = std::move(points);
}

} // namespace nilt
