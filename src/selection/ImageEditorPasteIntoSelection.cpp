/*
 * Places an image into the current selection as a new masked layer. The clipboard entry point
 * reads the image and passes it to the general insert, which fits a frame into the selection's
 * bounds, rasterizes the selection over the canvas, feathers it, and cuts out the part under the
 * frame as the layer mask. Every check runs before the layer is inserted, so a refused paste
 * leaves the layers as they were.
 */
#include "selection/ImageEditorPasteIntoSelection.h"

#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorPasteboardImage.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "selection/ImageEditorSelectionClipboard.h"
#include "platform/L10n.h"

#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace nilt {
namespace {

bool pasteIntoSelectionFail(ImageEditorViewModel& viewModel, const char* key)
{
    setStatusText(viewModel, L10n::string(QString::fromLatin1(key)));
    return false;
}

// White where the selection selects, black elsewhere, at the mask's pixel
// size: the grey form layer masks take.
std::optional<QImage> selectionMaskImage(const ImageEditorSelectionMask& mask)
{
    if (!mask.isWellFormed())
        return std::nullopt;
    QImage grey(int(mask.width), int(mask.height), QImage::Format_Grayscale8);
    if (grey.isNull())
        return std::nullopt;
    // Copied row by row because QImage pads its scan lines to a multiple of four bytes, while the
    // mask's rows follow each other without gaps.
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(grey.scanLine(y), mask.alpha.data() + qsizetype(y) * mask.width, std::size_t(mask.width));
    return grey.convertToFormat(workingFormat);
}

} // namespace

bool canPasteIntoSelection(const ImageEditorViewModel& viewModel, bool clipboardOffersImage)
{
    return clipboardOffersImage && viewModel.document.get().selection.has_value();
}

bool pasteClipboardIntoSelection(ImageEditorViewModel& viewModel, const QMimeData* mimeData)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Tested before the clipboard is read, so a missing selection is the reason reported even when
    // there is no image either.
    if (!document.selection)
        return pasteIntoSelectionFail(viewModel, "imageEditor.status.noSelection");
    const std::optional<PlatformImage> pastedImage = readPastedImage(viewModel, mimeData);
    if (!pastedImage)
        return false;
    return insertImageIntoSelection(viewModel, *pastedImage,
                                    L10n::string(QStringLiteral("imageEditor.layer.pastedName")),
                                    QStringLiteral("imageEditor.history.clipboardPasteIntoSelection"),
                                    QStringLiteral("imageEditor.status.clipboardPastedIntoSelection"));
}

bool insertImageIntoSelection(ImageEditorViewModel& viewModel, const PlatformImage& image, const QString& layerName,
                              const QString& historyKey, const QString& statusKey)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return pasteIntoSelectionFail(viewModel, "imageEditor.status.noSelection");
    // Written as a negated comparison so that a NaN side is refused too.
    if (!(image.size.width() > 0) || !(image.size.height() > 0) || !image.hasBitmap())
        return pasteIntoSelectionFail(viewModel, "imageEditor.status.layerImportFailed");
    const std::optional<QRectF> found = boundsInCanvas(*document.selection, document.canvasSize);
    if (!found)
        return pasteIntoSelectionFail(viewModel, "imageEditor.status.selectionEmpty");
    const QRectF bounds = found->normalized();
    const double iw = image.size.width();
    const double ih = image.size.height();
    // The smaller ratio wins, so the whole image fits. Bounds of 200 by 100 and an image of 400 by
    // 400 give min(0.5, 0.25) = 0.25, a frame of 100 by 100 centred in the bounds. The floors of 1
    // keep very thin bounds or images from giving a zero or huge scale.
    const double scale =
        std::min(std::max(1.0, bounds.width()) / std::max(1.0, iw), std::max(1.0, bounds.height()) / std::max(1.0, ih));
    const QSizeF size(std::max(iw * scale, 1.0), std::max(ih * scale, 1.0));
    const QRectF frame(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);

    const std::optional<ImageEditorSelectionMask> rasterized = rasterizedMask(*document.selection, document.canvasSize);
    std::optional<QImage> canvasMask = rasterized ? selectionMaskImage(*rasterized) : std::nullopt;
    if (!canvasMask)
        return pasteIntoSelectionFail(viewModel, "imageEditor.status.layerImportFailed");
    // Blurred while still at canvas scale, before the cut and stretch below, so the softness does
    // not depend on the pasted image's resolution. If the blur gives nothing, the hard-edged mask
    // is used.
    if (const double feather = viewModel.selectionSettings.feather.get(); feather > 0) {
        if (const std::optional<PlatformImage> blurred =
                ImageEditorImageProcessing::gaussianBlurredImage(feather, PlatformImage(*canvasMask)))
            canvasMask = blurred->bitmap;
    }
    // The part of the canvas mask under the frame, stretched over the
    // layer's own pixels.
    const QSize pixels = image.bitmap.size();
    QImage layerMask(pixels, workingFormat);
    // Black hides the layer, so pixels the drawing below does not reach stay hidden.
    layerMask.fill(Qt::black);
    {
        // Mask pixels per canvas unit; the frame is in canvas units and has to be converted before
        // it can address the mask.
        const double sx = canvasMask->width() / document.canvasSize.width();
        const double sy = canvasMask->height() / document.canvasSize.height();
        // The painter lives in its own block so that it has finished with layerMask before the
        // layer takes the image.
        QPainter painter(&layerMask);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), *canvasMask,
                          QRectF(frame.x() * sx, frame.y() * sy, frame.width() * sx, frame.height() * sy));
    }

    ImageEditorLayer layer = ImageEditorLayer::make(layerName, image.size);
    layer.image = image;
    layer.frame = frame;
    layer.setMask(PlatformImage(image.size, layerMask));
    layer.isMaskEnabled = true;
    layer.isMaskLinked = true;
    insertPastedLayer(viewModel, std::move(layer), historyKey, statusKey);
    return true;
}

} // namespace nilt
