#include "editor/panels/ImageEditorSampleCaches.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/RectMath.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// The image the samplers read for the source in force, from the cache when
// it was made for the same key.
std::optional<PlatformImage> samplerImage(ImageEditorViewModel& viewModel)
{
    const ImageEditorColorSamplerSource source =
        effectiveColorSamplerSource(viewModel.document.get(), viewModel.readouts.selectedColorSamplerSource);
    const bool ignoresAdjustments = viewModel.readouts.colorSamplerIgnoresAdjustmentLayers;
    if (source == ImageEditorColorSamplerSource::composite && !ignoresAdjustments)
        return viewModel.currentImage();
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<QUuid> layerID = document.selectedLayerID;
    if (const auto& cached = viewModel.cachedLayerColorSamplerImage;
        cached && cached->source == source && cached->layerID == layerID
        && cached->ignoresAdjustmentLayers == ignoresAdjustments)
        return cached->image;
    const std::optional<ImageEditorLayerIDs> ids = sampledLayerIDs(document, source, ignoresAdjustments);
    if (!ids)
        return std::nullopt;
    PlatformImage image = renderedImageLimitedTo(document, *ids);
    viewModel.cachedLayerColorSamplerImage = ImageEditorLayerColorSamplerImageCache{source, layerID,
                                                                                    ignoresAdjustments, image};
    return image;
}

// The straight colour averaged over the square of `side` pixels centred on
// the point, clipped to the image; nothing outside it.
std::optional<RGBAColor> averagedColor(const PlatformImage& image, QPointF point, int side)
{
    if (!image.hasBitmap() || !std::isfinite(point.x()) || !std::isfinite(point.y()) || image.size.isEmpty())
        return std::nullopt;
    const QImage bitmap = toWorkingFormat(image.bitmap);
    const double x = point.x() * bitmap.width() / image.size.width();
    const double y = point.y() * bitmap.height() / image.size.height();
    if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height())
        return std::nullopt;
    const int centerX = int(x);
    const int centerY = int(y);
    const int radius = side / 2;
    double sums[4] = {0, 0, 0, 0};
    int count = 0;
    for (int row = std::max(0, centerY - radius); row <= std::min(bitmap.height() - 1, centerY + radius); ++row) {
        const uchar* line = bitmap.constScanLine(row);
        for (int column = std::max(0, centerX - radius); column <= std::min(bitmap.width() - 1, centerX + radius);
             ++column) {
            for (int channel = 0; channel < 4; ++channel)
                sums[channel] += line[column * 4 + channel];
            ++count;
        }
    }
    const double alpha = sums[3] / count;
    if (alpha <= 0)
        return RGBAColor::clear();
    // Premultiplied sums: dividing by the summed alpha gives the straight
    // colour of the averaged pixels.
    return RGBAColor{sums[0] / sums[3], sums[1] / sums[3], sums[2] / sums[3], alpha / 255.0};
}

// A sampler's colour in the image it reads: nothing off the canvas.
std::optional<RGBAColor> colorAt(const ImageEditorViewModel& viewModel, const std::optional<PlatformImage>& image,
                                 QPointF point)
{
    const QRectF canvas(QPointF(0, 0), viewModel.document.get().canvasSize);
    if (!image || !RectMath::contains(canvas, point))
        return std::nullopt;
    return averagedColor(*image, point, sideLength(viewModel.readouts.selectedColorSamplerSampleSize));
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
    return colorAt(viewModel, samplerImage(viewModel), point);
}

void revalidateColorSamplerPoints(ImageEditorViewModel& viewModel)
{
    if (viewModel.colors.colorSamplerPoints.get().empty())
        return;
    const std::optional<PlatformImage> image = samplerImage(viewModel);
    std::vector<ImageEditorColorSamplerPoint> points;
    for (ImageEditorColorSamplerPoint point : viewModel.colors.colorSamplerPoints.get()) {
        // A sampler that can no longer read a colour would show a stale one.
        if (const std::optional<RGBAColor> color = colorAt(viewModel, image, point.point)) {
            point.color = *color;
            points.push_back(point);
        }
    }
    viewModel.colors.colorSamplerPoints = std::move(points);
}

} // namespace nilt
