/*
 * Small conversions around a layer: its kind to the panel's filter class, stroke samples from
 * canvas to image pixels, and an image to raw bytes. They share no state and leave their inputs
 * unchanged.
 */
#include "editor/ImageEditorLayerHelpers.h"

#include "document/ImageEditorLayer.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "render/ImageEditorImageBlend.h"

#include <algorithm>

namespace nilt {

ImageEditorLayerKindFilter forLayer(const ImageEditorLayer& layer)
{
    using Case = ImageEditorLayerKind::Case;
    switch (layer.kind.kindCase()) {
    case Case::text:
        return ImageEditorLayerKindFilter::text;
    case Case::shape:
        return ImageEditorLayerKindFilter::shape;
    case Case::adjustment:
        return ImageEditorLayerKindFilter::adjustment;
    case Case::filter:
        return ImageEditorLayerKindFilter::filter;
    case Case::solidColorFill:
        return ImageEditorLayerKindFilter::solidColorFill;
    case Case::patternFill:
        return ImageEditorLayerKindFilter::patternFill;
    case Case::gradientFill:
        return ImageEditorLayerKindFilter::gradientFill;
    case Case::smartObject:
        return ImageEditorLayerKindFilter::smartObject;
    case Case::group:
        return ImageEditorLayerKindFilter::group;
    case Case::pixel:
        return ImageEditorLayerKindFilter::pixel;
    }
    // Reached only when the value matches no case above; such a layer counts as pixel.
    return ImageEditorLayerKindFilter::pixel;
}

std::vector<ImageEditorBrushStrokeSample>
layerImageStrokeSamples(const std::vector<ImageEditorBrushStrokeSample>& samples, const ImageEditorLayer& layer)
{
    const QRectF frame = layer.frame;
    const QSizeF imageSize = layer.image.size;
    // Keeps the division below from meeting a zero or negative side.
    const double width = std::max(1.0, frame.width());
    const double height = std::max(1.0, frame.height());
    std::vector<ImageEditorBrushStrokeSample> mapped;
    mapped.reserve(samples.size());
    for (const ImageEditorBrushStrokeSample& sample : samples) {
        ImageEditorBrushStrokeSample moved = sample;
        // The offset within the frame is scaled by image size over frame size. With a frame at x
        // 100, 200 wide, and an image 400 wide, x 150 becomes 50 / 200 * 400 = 100; x 90 becomes
        // -20.
        moved.point = QPointF((sample.point.x() - frame.x()) / width * imageSize.width(),
                              (sample.point.y() - frame.y()) / height * imageSize.height());
        mapped.push_back(moved);
    }
    return mapped;
}

std::optional<QByteArray> premultipliedRGBABytes(const PlatformImage& image)
{
    // One side that is not above 0 replaces both: 0 x 50 becomes 1 x 1, not 1 x 50.
    const QSizeF size = image.size.width() > 0 && image.size.height() > 0 ? image.size : QSizeF(1, 1);
    // If redrawing fails, the image itself is used, so a missing bitmap has to be checked after
    // this step.
    const PlatformImage redrawn = ImageEditorImageProcessing::redrawnImage(image, size, size).value_or(image);
    if (!redrawn.hasBitmap())
        return std::nullopt;
    // Taken from the bitmap rather than from the size above, so the byte count also fits when the
    // original image was kept. Callers get width * height * 4 bytes only for these pixel
    // dimensions.
    const QSize pixels = redrawn.bitmap.size();
    return premultipliedRGBABytes(redrawn, pixels.width(), pixels.height(), pixels.width(), pixels.height());
}

} // namespace nilt
