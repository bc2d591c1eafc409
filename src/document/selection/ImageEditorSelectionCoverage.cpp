#include "document/selection/ImageEditorSelectionCoverage.h"

#include "document/selection/ImageEditorSelectionMaskImage.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorSelectionMaskImages.h"

#include <QPainter>

#include <cmath>

namespace nilt {
namespace {

bool hasArea(QSizeF size)
{
    return size.width() > 0 && size.height() > 0 && std::isfinite(size.width()) && std::isfinite(size.height());
}

bool isUsable(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height()) && rect.width() > 0 && rect.height() > 0;
}

// The part of `coverage` under `rect` filling `outputSize`.
std::optional<PlatformImage> regionOf(const PlatformImage& coverage, bool pixelExact, const QRectF& rect,
                                      QSizeF outputSize, QSizeF canvasSize)
{
    return ImageEditorImageProcessing::renderedImage(outputSize, [&](QPainter& painter, const QRectF& bounds) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const double sx = bounds.width() / rect.width();
        const double sy = bounds.height() / rect.height();
        if (pixelExact) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(QRectF(-rect.x() * sx, -rect.y() * sy, canvasSize.width() * sx,
                                     canvasSize.height() * sy),
                              coverage.bitmap);
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const double px = coverage.bitmap.width() / coverage.size.width();
        const double py = coverage.bitmap.height() / coverage.size.height();
        painter.drawImage(bounds, coverage.bitmap,
                          QRectF(rect.x() * px, rect.y() * py, rect.width() * px, rect.height() * py));
    });
}

} // namespace

std::optional<PlatformImage> featheredMaskImage(const ImageEditorSelection& selection, QSizeF canvasSize,
                                                double feather)
{
    if (!hasArea(canvasSize))
        return std::nullopt;
    std::optional<PlatformImage> mask;
    if (const std::optional<ImageEditorSelectionMask>& raster = selection.rasterMask)
        mask = grayscaleImageFitted(raster->width, raster->height, raster->alpha, selection.isInverted, canvasSize);
    if (!mask)
        mask = ImageEditorImageProcessing::selectionMaskImage(selection, canvasSize, canvasSize.height());
    if (!mask)
        return std::nullopt;
    if (feather > 0) {
        if (std::optional<PlatformImage> blurred = ImageEditorImageProcessing::gaussianBlurredImage(feather, *mask))
            mask = std::move(blurred);
    }
    return mask;
}

std::optional<PlatformImage> maskRegionImage(const ImageEditorSelection& selection, bool pixelExact,
                                             const QRectF& rect, QSizeF outputSize, QSizeF canvasSize,
                                             double feather)
{
    if (!hasArea(outputSize) || !isUsable(rect))
        return std::nullopt;
    const std::optional<PlatformImage> coverage = featheredMaskImage(selection, canvasSize, feather);
    if (!coverage || !coverage->hasBitmap())
        return std::nullopt;
    return regionOf(*coverage, pixelExact, rect, outputSize, canvasSize);
}

std::optional<ImageEditorSelectionMask> unfeatheredRegionMask(const ImageEditorSelection& selection,
                                                              const QRectF& rect, QSizeF outputSize,
                                                              QSizeF canvasSize)
{
    const std::optional<QSize> pixels = pixelSizeForPoints(outputSize);
    if (!pixels || !pixelSizeForPoints(canvasSize) || !isUsable(rect) || !hasArea(outputSize))
        return std::nullopt;
    const std::optional<PlatformImage> region = maskRegionImage(selection, false, rect, outputSize, canvasSize, 0);
    if (!region || region->bitmap.size() != *pixels)
        return std::nullopt;
    const qint64 w = pixels->width();
    const qint64 h = pixels->height();
    ImageEditorSelectionMask mask{w, h, SharedBytes(std::size_t(w * h), 0)};
    std::uint8_t* out = mask.alpha.mutableData();
    for (qint64 y = 0; y < h; ++y) {
        const uchar* row = region->bitmap.constScanLine(int(y));
        for (qint64 x = 0; x < w; ++x)
            out[y * w + x] = row[4 * x];
    }
    return mask;
}

} // namespace nilt
