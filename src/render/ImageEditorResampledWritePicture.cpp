/*
 * Patches a composite where layer pixels were written instead of rendering the whole canvas. The
 * writes are first turned into canvas regions, then the layers not written are checked, and only
 * then is anything painted. Each refusal comes before that painting and the final move, which is
 * what leaves the caller's composite untouched when nothing is returned.
 */
#include "render/ImageEditorResampledWritePicture.h"

#include "document/ImageEditorDocument.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorFrameBudget.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Whether the layer composites in place once drawn at its pixels' own size.
bool compositesInPlaceUnscaled(const ImageEditorLayer& layer)
{
    ImageEditorLayer unscaled = layer;
    // A whole-pixel origin and the bitmap's own size take scaling and fractions out of the frame,
    // so the layer's other properties decide.
    unscaled.frame = QRectF(std::floor(layer.frame.x()), std::floor(layer.frame.y()), layer.image.bitmap.width(),
                            layer.image.bitmap.height());
    unscaled.image.size = unscaled.frame.size();
    return compositesInPlace(unscaled);
}

} // namespace

std::optional<ImageEditorResampledWritePicture>
resampledWritePicture(PlatformImage& composite, const ImageEditorDocument& document,
                      std::span<const ImageEditorLayerPixelsWrite> writes)
{
    const QRect canvas(QPoint(0, 0), document.canvasSize.toSize());
    if (writes.empty() || !composite.hasBitmap() || composite.bitmap.size() != canvas.size())
        return std::nullopt;
    std::vector<QRect> regions;
    qint64 area = 0;
    for (const ImageEditorLayerPixelsWrite& write : writes) {
        const std::optional<std::size_t> i = document.layers.indexOf(write.layerID);
        if (!i)
            return std::nullopt;
        const ImageEditorLayer& layer = document.layers[*i];
        if (!layer.isVisible)
            continue;
        const QSize pixels = layer.image.bitmap.size();
        // The write must name the bitmap the layer holds now; an empty one would divide by zero
        // below.
        if (layer.image.bitmap.cacheKey() != write.bitmapKey || pixels.isEmpty() || !compositesInPlaceUnscaled(layer))
            return std::nullopt;
        const double sx = layer.frame.width() / pixels.width();
        const double sy = layer.frame.height() / pixels.height();
        // A written pixel weighs on the canvas pixels its neighbours'
        // samples reach too.
        const int reach = int(std::ceil(std::max(sx, sy))) + 2;
        for (const QRect& rect : write.rects) {
            const QRectF onCanvas(layer.frame.x() + rect.x() * sx, layer.frame.y() + rect.y() * sy, rect.width() * sx,
                                  rect.height() * sy);
            // With 100 pixels drawn 250 wide from x 0, and no taller scale, reach is 5: a rect at
            // x 10, 4 wide, covers canvas pixels 25 to 34 and grows to 20 to 39.
            const QRect region = onCanvas.toAlignedRect().adjusted(-reach, -reach, reach, reach).intersected(canvas);
            if (region.isEmpty())
                continue;
            // Overlapping regions count in full each time, so the sum may exceed the area really
            // covered.
            area += qint64(region.width()) * region.height();
            if (area > pixelsWorkedInAFrame)
                return std::nullopt;
            regions.push_back(region);
        }
    }
    for (const ImageEditorLayer& layer : document.layers) {
        const bool written = std::ranges::any_of(
            writes, [&](const ImageEditorLayerPixelsWrite& write) { return write.layerID == layer.id; });
        if (!written && !compositesInPlace(layer))
            return std::nullopt;
    }
    // Writes to hidden layers or off the canvas leave no regions, and the composite is handed over
    // unchanged.
    if (!regions.empty()) {
        const std::vector<PlatformImage> parts = renderedRegions(document, std::nullopt, regions);
        QPainter painter(&composite.bitmap);
        // Source mode replaces old pixels, alpha included; blending over them would let the old
        // content show through translucent parts.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (std::size_t i = 0; i < regions.size() && i < parts.size(); ++i)
            painter.drawImage(regions[i].topLeft(), parts[i].bitmap);
    }
    return ImageEditorResampledWritePicture{std::move(composite), std::move(regions)};
}

} // namespace nilt
