/*
 * Decides whether a layer's masks are finer than its image and, if so, rebuilds it as a plain
 * pixel layer at the finer size. upsampledSize() does the arithmetic alone, and upsampledLayer()
 * starts from its answer, so both agree on pixels and factor. The rebuilt layer gets its content
 * baked in, its vector mask mapped to the new image size, its raster mask unchanged and its style
 * scaled.
 */
#include "render/selection/ImageEditorLayerUpsampling.h"

#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorMaskSampling.h"
#include "platform/RectMath.h"
#include "render/ImageEditorLayerContent.h"
#include "render/import/ImageEditorLayerStyleScaling.h"
#include "render/layers/ImageEditorFractionalPixelMove.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorMaskSampling {

namespace {

QSizeF largerEach(QSizeF a, QSizeF b) { return {std::max(a.width(), b.width()), std::max(a.height(), b.height())}; }

std::optional<PlatformImage> redrawn(const PlatformImage& image, QSize pixels)
{
    return ImageEditorImageProcessing::redrawnImage(image, QSizeF(pixels), QSizeF(pixels));
}

} // namespace

std::optional<UpsampledSize> upsampledSize(const ImageEditorLayer& layer)
{
    const QSizeF imageSize = layer.image.size;
    if (layer.isGroup() || !(imageSize.width() > 0) || !(imageSize.height() > 0))
        return std::nullopt;
    // Disabled masks do not ask for more pixels; the cutout mask has no such switch here.
    const bool rasterMask = layer.isMaskEnabled && layer.mask;
    const bool vectorMask = layer.isVectorMaskEnabled && layer.vectorMask;
    if (!rasterMask && !vectorMask && !layer.postFilterCutoutMask)
        return std::nullopt;

    // The factor comes from the sizes at hand, never from a stored scale, and
    // the pixel limit below bounds the work whatever the masks claim.
    QSizeF target = imageSize;
    if (vectorMask)
        target = largerEach(target, RectMath::standardized(layer.frame).size());
    if (rasterMask)
        target = largerEach(target, layer.mask->size);
    if (layer.postFilterCutoutMask)
        target = largerEach(target, layer.postFilterCutoutMask->size);
    // The factor is rounded up while the target may stay in between: a 100 pixel image with a 250
    // pixel mask gives factor 3 and a target of 250.
    const double factor =
        std::ceil(std::max(target.width() / imageSize.width(), target.height() / imageSize.height()) - 1e-9);
    // Effect sizes are scaled by the whole factor, so with visible effects the image must grow by
    // exactly that factor too, to 300 in the example above.
    if (hasVisibleEffect(layer.style))
        target = QSizeF(imageSize.width() * factor, imageSize.height() * factor);
    if (!(factor > 1))
        return std::nullopt;
    const auto pixels = pixelSize(target.width(), target.height());
    if (!pixels)
        return std::nullopt;
    return UpsampledSize{*pixels, factor};
}

std::optional<UpsampledLayer> upsampledLayer(const ImageEditorLayer& layer)
{
    const std::optional<UpsampledSize> size = upsampledSize(layer);
    if (!size)
        return std::nullopt;
    const double factor = size->factor;
    const QSize pixels = size->pixels;
    auto image = redrawn(contentImage(layer), pixels);
    if (!image)
        return std::nullopt;
    ImageEditorLayer copy = layer;
    copy.image = std::move(*image);
    copy.kind = ImageEditorLayerKind::Pixel{};
    // The drawn content already includes the filters; keeping them would apply them twice.
    copy.smartFilters.clear();
    if (copy.niltFigma->niltFigmaImageFill || copy.niltFigma->niltFigmaImageFillSourceImage) {
        NiltFigmaLayerImport& figma = copy.niltFigma.edit();
        figma.niltFigmaImageFill.reset();
        figma.niltFigmaImageFillSourceImage.reset();
    }
    // The raster mask is left out on both sides of the apply() call, which then just maps the
    // vector mask. This avoids resampling a mask that is put back as it was.
    copy.setMask(std::nullopt);

    ImageEditorLayer unmasked = layer;
    unmasked.setMask(std::nullopt);
    unmasked.isMaskLinked = false;
    if (!ImageEditorFractionalPixelMove::apply(unmasked, copy))
        return std::nullopt;

    copy.setMask(layer.mask);
    // Set after setMask, so that the layer's own value is the one that remains.
    copy.maskFeatherSamplingScale = layer.maskFeatherSamplingScale;
    copy.postFilterCutoutMask.reset();
    if (layer.postFilterCutoutMask) {
        copy.postFilterCutoutMask = redrawn(*layer.postFilterCutoutMask, pixels);
        if (!copy.postFilterCutoutMask)
            return std::nullopt;
    }
    copy.style = scaled(layer.style, factor);
    return UpsampledLayer{std::move(copy), factor};
}

} // namespace nilt::ImageEditorMaskSampling
