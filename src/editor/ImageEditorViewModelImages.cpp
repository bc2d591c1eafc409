// Image and mask operations shared by painting, masking, filtering and the
// previews: crops, silhouettes, resizes, the selection as a mask image, the
// limiting of a mask edit to the selection, one layer drawn with its blend
// mode, the cached alpha-channel previews, and dropping the rendered caches.

#include "editor/ImageEditorViewModel.h"

#include "document/ImageEditorHistoryLettingGo.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "document/selection/ImageEditorSelectionMaskImage.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "platform/RectMath.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorFrameBudget.h"
#include "render/ImageEditorLayerRendering.h"

#include <algorithm>
#include <new>
#include <cmath>

namespace nilt {
namespace {

// A picture past this size that a write drops goes to the letting-go
// thread: a channel or mask preview of a 4096 x 4096 canvas is 16-64 MiB,
// whose pages the system takes back for milliseconds of the window's turn.
constexpr qsizetype droppedApartBytes = qsizetype(8) << 20;

template <typename Map>
void dropCachedPictures(Map& map, std::vector<PlatformImage>& large)
{
    if (map.empty())
        return;
    for (auto& entry : map) {
        if (entry.second.bitmap.sizeInBytes() >= droppedApartBytes)
            large.push_back(std::move(entry.second));
    }
    map.clear();
}

// `rect`, in the image's points, as a rectangle of its bitmap's pixels.
QRectF pixelRect(const PlatformImage& image, const QRectF& rect)
{
    if (image.size.isEmpty())
        return {};
    const double sx = image.bitmap.width() / image.size.width();
    const double sy = image.bitmap.height() / image.size.height();
    return {rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy};
}

} // namespace

std::optional<PlatformImage> croppedImage(const PlatformImage& image, const QRectF& rect)
{
    const std::optional<QRectF> inside = RectMath::intersection(rect, QRectF(QPointF(0, 0), image.size));
    if (!inside || !(inside->width() > 0) || !(inside->height() > 0) || !image.hasBitmap())
        return std::nullopt;
    return ImageEditorImageProcessing::renderedImage(inside->size(), [&](QPainter& painter, const QRectF&) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(-inside->topLeft(), image.size), image.bitmap);
    });
}

PlatformImage tintedSilhouette(const PlatformImage& image, const RGBAColor& color)
{
    return ImageEditorImageProcessing::colorSilhouetteOrBlank(color, image);
}

std::optional<PlatformImage> resizedImage(const PlatformImage& image, QSizeF size)
{
    if (!(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    return ImageEditorImageProcessing::redrawnImage(image, size, size);
}

std::optional<PlatformImage> ImageEditorViewModel::selectionMaskImage(const ImageEditorSelection& selection,
                                                                      const QRectF& rect, QSizeF size) const
{
    if (!(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    return maskRegionImage(selection, false, rect, size, document.get().canvasSize, selectionSettings.feather);
}

std::optional<ImageEditorSelectionMask>
ImageEditorViewModel::clipMaskEditToSelection(const ImageEditorSelectionMask& edited,
                                              const ImageEditorSelectionMask& previous,
                                              const ImageEditorLayer& layer) const
{
    const ImageEditorDocument& current = document.get();
    if (!current.selection)
        return edited;
    const std::optional<ImageEditorSelectionMask> selection = rasterizedMask(*current.selection, current.canvasSize);
    if (!selection || !selection->isWellFormed())
        return std::nullopt;
    if (edited.width != previous.width || edited.height != previous.height
        || edited.alpha.size() != previous.alpha.size() || !edited.isWellFormed())
        return std::nullopt;
    const QRectF frame = layer.frame;
    const double canvasWidth = current.canvasSize.width();
    const double canvasHeight = current.canvasSize.height();
    if (!std::isfinite(frame.width()) || !std::isfinite(frame.height()) || !(frame.width() > 0) || !(frame.height() > 0)
        || !(canvasWidth > 0) || !(canvasHeight > 0))
        return std::nullopt;

    ImageEditorSelectionMask result = edited;
    std::uint8_t* resultBytes = result.alpha.mutableData();
    const auto maskWidth = std::size_t(edited.width);
    for (qint64 y = 0; y < edited.height; ++y) {
        const double canvasY = frame.y() + frame.height() * (double(y) + 0.5) / double(edited.height);
        if (!(canvasY >= 0 && canvasY < canvasHeight))
            continue;
        const qint64 selectionRow =
            std::min(qint64(canvasY / canvasHeight * double(selection->height)), selection->height - 1);
        const std::uint8_t* selectionBytes =
            selection->alpha.data() + std::size_t(selectionRow) * std::size_t(selection->width);
        const std::size_t rowStart = std::size_t(y) * maskWidth;
        for (qint64 x = 0; x < edited.width; ++x) {
            const double canvasX = frame.x() + frame.width() * (double(x) + 0.5) / double(edited.width);
            if (!(canvasX >= 0 && canvasX < canvasWidth))
                continue;
            const qint64 selectionColumn =
                std::min(qint64(canvasX / canvasWidth * double(selection->width)), selection->width - 1);
            const int s = selectionBytes[selectionColumn];
            const int e = edited.alpha[rowStart + std::size_t(x)];
            const int p = previous.alpha[rowStart + std::size_t(x)];
            resultBytes[rowStart + std::size_t(x)] = std::uint8_t((e * s + p * (255 - s) + 127) / 255);
        }
    }
    return result;
}

void ImageEditorViewModel::drawLayer(QPainter& painter, qsizetype index) const
{
    const ImageEditorDocument& current = document.get();
    const ImageEditorLayer& layer = current.layers[std::size_t(index)];
    painter.save();
    painter.setCompositionMode(compositingOperation(layer.blendMode));
    painter.setOpacity(layer.opacity);
    const QRectF canvasRect(QPointF(0, 0), current.canvasSize);
    std::optional<PlatformImage> clipped;
    if (layer.isClippingMask)
        clipped = clippedLayerImage(current, index);
    if (clipped && clipped->hasBitmap()) {
        painter.drawImage(canvasRect, clipped->bitmap, pixelRect(*clipped, canvasRect));
    } else {
        const PlatformImage rendered = renderedImage(layer, current.globalLightAngle);
        if (rendered.hasBitmap())
            painter.drawImage(renderedBounds(layer, current.globalLightAngle), rendered.bitmap);
    }
    painter.restore();
}

PlatformImage ImageEditorViewModel::alphaChannelPreviewImage(const ImageEditorAlphaChannel& channel)
{
    if (const auto cached = cachedAlphaChannelPreviewImages.find(channel.id);
        cached != cachedAlphaChannelPreviewImages.end())
        return cached->second;
    PlatformImage preview =
        opaqueGrayImage(channel.mask.width, channel.mask.height, channel.mask.alpha, document.get().canvasSize);
    cachedAlphaChannelPreviewImages.insert_or_assign(channel.id, preview);
    return preview;
}

// The rendered images, previews and readout caches that any change of the
// document or its composite makes stale; the maps keep their storage.
void ImageEditorViewModel::invalidateRenderedImageCaches() noexcept
{
    // Dropped with nothing in its place, a large canvas's composite was
    // made again in the window's turn by its first reader, the canvas's
    // paint among them: whatever dropped it, it stands until a worker's
    // lands. A small one's memory is pooled for the next one, given back at
    // once. The colour sampler's and the clone stamp's pictures may be a
    // layer's own bitmap, which a share held past this turn would make the
    // next write in place copy.
    const QSizeF canvas = document.get().canvasSize;
    if (cachedCurrentImage && cachedCurrentImage->hasBitmap() && !compositeLeftStanding && canvasTakesOverAFrame(canvas)
        && cachedCurrentImage->size.width() == canvas.width() && cachedCurrentImage->size.height() == canvas.height())
        compositeLeftStanding = std::move(cachedCurrentImage);
    cachedCurrentImage.reset();
    invalidatePointerSampleCaches(*this);
    cachedCloneStampOverlaySource.reset();
    cachedHistogramSummary.reset();
    cachedSelectedLayerHistogramSummary.reset();
    cachedSelectionHistogramSummary.reset();
    cachedLayerTransparencySelectionAvailability.reset();
    // The previews are pictures of their own. Refused the room to hand the
    // large ones to the letting-go thread, they go here: what a shortage
    // leaves cached is shown for a document that is gone.
    std::vector<PlatformImage> large;
    try {
        dropCachedPictures(cachedChannelPreviewImages, large);
        dropCachedPictures(cachedAlphaChannelPreviewImages, large);
        dropCachedPictures(cachedLayerMaskSoloPreviewImages, large);
        dropCachedPictures(cachedLayerMaskRubylithOverlayImages, large);
        dropCachedPictures(cachedSmartFilterMaskOverlayImages, large);
        dropCachedPictures(cachedSmartFilterMaskSoloPreviewImages, large);
        dropCachedPictures(cachedChannelThumbnailImages, large);
        dropCachedPictures(cachedAlphaChannelThumbnailImages, large);
        if (!large.empty())
            ImageEditorHistoryLettingGo::laterWhole(std::move(large));
    } catch (const std::bad_alloc&) {
        cachedChannelPreviewImages.clear();
        cachedAlphaChannelPreviewImages.clear();
        cachedLayerMaskSoloPreviewImages.clear();
        cachedLayerMaskRubylithOverlayImages.clear();
        cachedSmartFilterMaskOverlayImages.clear();
        cachedSmartFilterMaskSoloPreviewImages.clear();
        cachedChannelThumbnailImages.clear();
        cachedAlphaChannelThumbnailImages.clear();
    }
}

} // namespace nilt
