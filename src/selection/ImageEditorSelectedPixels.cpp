#include "selection/ImageEditorSelectedPixels.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "pixels/ImageEditorMaskSampling.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nilt {

std::optional<ImageEditorExtractedPixels> extractSelectedPixels(const PlatformImage& image, const QRectF& frame,
                                                                const ImageEditorSelection& selection, double feather,
                                                                QSizeF canvasSize)
{
    const std::optional<QSize> pixels = ImageEditorMaskSampling::pixelSize(canvasSize.width(), canvasSize.height());
    if (!pixels || !image.hasBitmap())
        return std::nullopt;
    std::optional<QImage> placed = makeWorkingBitmap(*pixels);
    if (!placed)
        return std::nullopt;
    const std::optional<PlatformImage> coverage = featheredMaskImage(selection, canvasSize, feather);
    if (!coverage || !coverage->hasBitmap())
        return std::nullopt;
    {
        QPainter painter(&*placed);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(RectMath::standardized(frame), toWorkingFormat(image.bitmap));
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(*pixels)), coverage->bitmap);
    }
    const std::optional<QRect> visible = visiblePixelBounds(*placed);
    const std::optional<QRectF> selected = boundsInCanvas(selection, canvasSize);
    if (!visible || !selected)
        return std::nullopt;
    QRectF crop;
    if (selection.isInverted) {
        crop = QRectF(*visible);
    } else {
        const double margin = std::ceil(std::max(std::isfinite(feather) ? feather : 0.0, 0.0) * 3);
        crop = RectMath::standardized(*selected).adjusted(-margin, -margin, margin, margin);
    }
    const std::optional<QRectF> clipped =
        RectMath::intersection(RectMath::integral(crop), QRectF(QPointF(0, 0), QSizeF(*pixels)));
    if (!clipped || clipped->isEmpty())
        return std::nullopt;
    // A selection of the whole canvas keeps all of it: no second canvas-sized
    // copy, and its visible pixels were found above.
    if (clipped->toRect() == placed->rect())
        return ImageEditorExtractedPixels{PlatformImage(std::move(*placed)), *clipped};
    const QImage cropped = placed->copy(clipped->toRect());
    if (cropped.isNull() || !visiblePixelBounds(cropped))
        return std::nullopt;
    return ImageEditorExtractedPixels{PlatformImage(cropped), *clipped};
}

std::optional<ImageEditorSelectionMask> layerCoverageBytes(const ImageEditorSelection& selection, const QRectF& frame,
                                                           QSizeF imageSize, QSizeF canvasSize, double feather)
{
    const std::optional<QSize> pixels = pixelSizeForPoints(imageSize);
    if (!pixels)
        return std::nullopt;
    const std::optional<PlatformImage> region =
        maskRegionImage(selection, false, RectMath::standardized(frame), imageSize, canvasSize, feather);
    if (!region)
        return std::nullopt;
    std::optional<ImageEditorSelectionMask> mask = maskFromImageAlpha(pixels->width(), pixels->height(), *region);
    if (!mask || !mask->isWellFormed())
        return std::nullopt;
    return mask;
}

bool rectWriteChanges(const QImage& bitmap, const QRect& rect, const QImage& pixels)
{
    const auto rowBytes = std::size_t(rect.width()) * 4;
    for (int y = 0; y < rect.height(); ++y) {
        if (std::memcmp(bitmap.constScanLine(rect.top() + y) + std::size_t(rect.left()) * 4, pixels.constScanLine(y),
                        rowBytes)
            != 0)
            return true;
    }
    return false;
}

bool commitLayerImageChanges(ImageEditorViewModel& viewModel, ImageEditorLayerImageChanges changes,
                             const char* unchangedStatus, const char* historyOne, const char* historyMany,
                             const char* statusOne, const char* statusMany, ImageEditorLayerRectWrites writes)
{
    if (changes.empty() && writes.empty()) {
        setStatus(viewModel, unchangedStatus);
        return false;
    }
    ImageEditorEdit edit(viewModel);
    for (const ImageEditorLayerRectWrite& write : writes) {
        const QImage written = writeLayerRectInPlace(viewModel, std::size_t(write.index), write.rect,
                                                     write.pixels.constBits(), write.pixels.bytesPerLine());
        changes.emplace_back(
            write.index, PlatformImage(viewModel.document.get().layers[std::size_t(write.index)].image.size, written));
    }
    ImageEditorDocumentLayers& layers = edit.document().layers;
    for (auto& [index, image] : changes)
        layers.edit(std::size_t(index)).image = std::move(image);
    const bool one = changes.size() == 1;
    edit.commit(L10n::string(QString::fromLatin1(one ? historyOne : historyMany)),
                one ? L10n::string(QString::fromLatin1(statusOne))
                    : L10n::format(QString::fromLatin1(statusMany), qint64(changes.size())));
    return true;
}

} // namespace nilt
