/*
 * Redraws a layer's image at a whole multiple of its size, then brings the rest of the layer in
 * line: style sizes and filter sampling scales are multiplied, and the masks go through
 * ImageEditorFractionalPixelMove::apply. The work happens on a copy, so any failing step gives
 * nothing and leaves the given layer alone.
 */
#include "render/selection/ImageEditorLayerPixelAlignment.h"

#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorMaskSampling.h"
#include "render/import/ImageEditorLayerStyleScaling.h"
#include "render/layers/ImageEditorFractionalPixelMove.h"

#include <algorithm>
#include <cmath>

namespace nilt {

std::optional<ImageEditorLayer> pixelAlignedForEditing(const ImageEditorLayer& layer)
{
    const QRectF frame = layer.frame;
    const QSizeF imageSize = layer.image.size;
    if (!std::isfinite(frame.x()) || !std::isfinite(frame.y()) || !std::isfinite(frame.width())
        || !std::isfinite(frame.height()) || !(frame.width() > 0) || !(frame.height() > 0)
        || !std::isfinite(imageSize.width()) || !std::isfinite(imageSize.height()))
        return std::nullopt;
    if (!(imageSize.width() > 0) || !(imageSize.height() > 0))
        return std::nullopt;
    const double ratio = std::max(frame.width() / imageSize.width(), frame.height() / imageSize.height());
    // The small tolerance keeps rounding noise just above a whole ratio from adding a step. A 100
    // × 100 image in a 250 × 120 frame has a ratio of 2.5, so it becomes 300 × 300; an image
    // denser than its frame keeps factor 1.
    const double factor = std::max(1.0, std::ceil(ratio - 1e-9));
    const std::optional<QSize> pixels =
        ImageEditorMaskSampling::pixelSize(imageSize.width() * factor, imageSize.height() * factor);
    if (!pixels)
        return std::nullopt;
    if (imageSize == QSizeF(*pixels))
        return layer;
    const QSizeF target(*pixels);
    std::optional<PlatformImage> redrawn = ImageEditorImageProcessing::redrawnImage(layer.image, target, target);
    if (!redrawn)
        return std::nullopt;
    const double scale = target.width() / imageSize.width();
    ImageEditorLayer copy = layer;
    copy.image = std::move(*redrawn);
    copy.style = scaled(layer.style, scale);
    for (ImageEditorSmartFilter& filter : copy.smartFilters) {
        if (!filter.appliesToBackdrop)
            filter.pixelSamplingScale = ImageEditorMaskSampling::samplingScale(filter.pixelSamplingScale) * scale;
    }
    // apply() skips linked masks, but here the image's units change under an unmoved frame, so the
    // vector mask's points need mapping either way. Unlinking a separate source keeps the layer's
    // own flag on the copy.
    ImageEditorLayer source = layer;
    source.isMaskLinked = false;
    if (!ImageEditorFractionalPixelMove::apply(source, copy))
        return std::nullopt;
    return copy;
}

} // namespace nilt
