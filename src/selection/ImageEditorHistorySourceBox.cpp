#include "selection/ImageEditorHistorySourceBox.h"

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/layers/BitmapBackedCopy.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "platform/LargeImageBuffer.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "render/selection/ImageEditorMaskedCompositing.h"

#include <QColorSpace>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace nilt {
namespace {

// A frame of whole canvas units holding one pixel of its image per unit:
// then placing one layer's pixels over another's by their frames is a
// whole-pixel shift, which the whole-layer drawing copies byte for byte.
std::optional<QRect> historyBoxPixelFrame(const QRectF& frame, QSizeF imageSize)
{
    const auto whole = [](double v) {
        return std::isfinite(v) && std::floor(v) == v && std::abs(v) < double(std::numeric_limits<int>::max() / 2);
    };
    if (!whole(frame.x()) || !whole(frame.y()) || !whole(frame.width()) || !whole(frame.height())
        || !(frame.width() > 0) || !(frame.height() > 0) || imageSize != frame.size())
        return std::nullopt;
    return QRect(int(frame.x()), int(frame.y()), int(frame.width()), int(frame.height()));
}

} // namespace

namespace {

// The box of `from` placed over `layer` as the whole-layer drawing places
// it (transparent where the source is not), row after row; nothing when the
// box cannot stand for the whole layer (see boxedHistorySourceLayer).
std::optional<std::vector<std::uint8_t>> placedHistorySourceBox(const ImageEditorRetainedDocument& past,
                                                                const ImageEditorLayer& from,
                                                                const ImageEditorLayer& layer, const QRect& box,
                                                                std::span<const std::uint8_t> coverage)
{
    if (!hasBitmapBackedBytes(layer.image) || layer.image.bitmap.colorSpace().isValid())
        return std::nullopt;
    const std::optional<QRect> layerFrame = historyBoxPixelFrame(layer.frame, layer.image.size);
    const std::optional<QRect> sourceFrame = historyBoxPixelFrame(from.frame, from.image.size);
    if (!layerFrame || !sourceFrame || box.isEmpty())
        return std::nullopt;
    if (!QRect(QPoint(0, 0), layerFrame->size()).contains(box)
        || coverage.size() != std::size_t(box.width()) * std::size_t(box.height()))
        return std::nullopt;
    // The box in the source bitmap's pixels, as far as the bitmap reaches.
    const QPoint shift = layerFrame->topLeft() - sourceFrame->topLeft();
    const std::optional<ImageEditorRetainedDocument::BitmapPart> part =
        past.layerImagePart(from.id, box.translated(shift));
    if (!part || part->bitmapSize != sourceFrame->size()
        || (!part->pixels.isNull()
            && (part->pixels.format() != workingFormat || part->pixels.colorSpace().isValid()
                || part->pixels.devicePixelRatio() != 1)))
        return std::nullopt;
    const auto rowBytes = std::size_t(box.width()) * 4;
    std::vector<std::uint8_t> placed(rowBytes * std::size_t(box.height()), 0);
    if (!part->pixels.isNull()) {
        const QPoint at = part->rect.topLeft() - shift - box.topLeft();
        for (int y = 0; y < part->rect.height(); ++y)
            std::memcpy(placed.data() + std::size_t(at.y() + y) * rowBytes + std::size_t(at.x()) * 4,
                        part->pixels.constScanLine(y), std::size_t(part->rect.width()) * 4);
    }
    return placed;
}

} // namespace

std::optional<PlatformImage> boxedHistorySourceLayer(const ImageEditorRetainedDocument& past,
                                                     const ImageEditorLayer& from, const ImageEditorLayer& layer,
                                                     const QRect& box, std::span<const std::uint8_t> coverage,
                                                     ImageEditorBlendMode mode, double opacity,
                                                     bool preservesTransparency)
{
    if (box.isEmpty()) {
        if (!hasBitmapBackedBytes(layer.image) || layer.image.bitmap.colorSpace().isValid()
            || !historyBoxPixelFrame(layer.frame, layer.image.size)
            || !historyBoxPixelFrame(from.frame, from.image.size))
            return std::nullopt;
        return layer.image;
    }
    const std::optional<QImage> pixels =
        historySourceBoxPixels(past, from, layer, box, coverage, mode, opacity, preservesTransparency);
    if (!pixels)
        return std::nullopt;
    QImage bitmap = largeImageCopy(layer.image.bitmap, LargeBufferReuse::returned);
    if (bitmap.isNull())
        return std::nullopt;
    const auto rowBytes = std::size_t(box.width()) * 4;
    for (int y = 0; y < box.height(); ++y)
        std::memcpy(bitmap.scanLine(box.top() + y) + std::size_t(box.left()) * 4, pixels->constScanLine(y), rowBytes);
    return PlatformImage(layer.image.size, std::move(bitmap));
}

std::optional<QImage> historySourceBoxPixels(const ImageEditorRetainedDocument& past, const ImageEditorLayer& from,
                                             const ImageEditorLayer& layer, const QRect& box,
                                             std::span<const std::uint8_t> coverage, ImageEditorBlendMode mode,
                                             double opacity, bool preservesTransparency)
{
    const std::optional<std::vector<std::uint8_t>> placed = placedHistorySourceBox(past, from, layer, box, coverage);
    if (!placed)
        return std::nullopt;
    QImage pixels = layer.image.bitmap.copy(box);
    if (pixels.size() != box.size()
        || !compositeHistorySourceOverBox(pixels.bits(), pixels.bytesPerLine(), box, *placed, coverage, mode, opacity))
        return std::nullopt;
    if (!preservesTransparency)
        return pixels;
    // The lock is a rule of each pixel alone: the box of the edit with the
    // box of the layer gives what the whole images give there.
    const std::optional<PlatformImage> kept =
        imagePreservingTransparency(PlatformImage(pixels), PlatformImage(layer.image.bitmap.copy(box)));
    if (!kept || !hasBitmapBackedBytes(*kept) || kept->bitmap.size() != box.size())
        return std::nullopt;
    return kept->bitmap;
}

} // namespace nilt
