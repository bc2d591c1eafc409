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
#include "platform/ParallelRows.h"
#include "platform/RectMath.h"
#include "platform/WorkingFormat.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nilt {
namespace {

bool hasVisiblePixelIn(const QImage& image, const QRect& rect)
{
    // Alpha is the top byte of both working layouts' 32-bit words, read
    // as bytes: the fourth of each pixel.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const uchar* row = image.constScanLine(y) + std::size_t(rect.left()) * 4;
        for (int x = 0; x < rect.width(); ++x)
            if (row[4 * x + 3] != 0)
                return true;
    }
    return false;
}

// Whether the outline is its bounding box: a rectangle's four corners in
// order (Select All gives one as a polygon), or only the box is used.
bool outlinesItsBounds(const ImageEditorSelection& selection)
{
    if (!selection.isPolygon)
        return true;
    const std::vector<QPointF>& points = selection.points;
    const QRectF bounds = selection.polygonBounds();
    if (points.size() != 4 || !(bounds.width() > 0) || !(bounds.height() > 0))
        return false;
    // Each corner once, and no edge across: the outline is the rectangle.
    int corners = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const QPointF a = points[i], b = points[(i + 1) % 4];
        if ((a.x() == b.x()) == (a.y() == b.y()))
            return false;
        const bool left = a.x() == bounds.left(), top = a.y() == bounds.top();
        if ((!left && a.x() != bounds.right()) || (!top && a.y() != bounds.bottom()))
            return false;
        corners |= 1 << (int(left) * 2 + int(top));
    }
    return corners == 0b1111;
}

// A sharp rectangle of a layer to copy: the layer's bitmap (shared), the
// canvas rectangle selected, and the part of it the layer covers, with the
// layer's rectangle on the canvas.
struct RectangleCopy {
    QImage source;
    QRect selected;
    QRect shared;
    QRect layer;
};

// The copy when the selection is a sharp rectangle on whole canvas pixels
// and the image lies on the canvas's own pixel grid: a plain copy of the
// rectangle. No canvas-sized coverage or placed copy: copying a 4096² layer
// made two of them on the window's thread. Nothing when the selection or
// image is another kind (the general way then); an empty result when
// nothing visible is selected.
std::optional<std::optional<RectangleCopy>> rectangleCopy(const PlatformImage& image, const QRectF& frame,
                                                          const ImageEditorSelection& selection, double feather,
                                                          QSizeF canvasSize)
{
    if (selection.isInverted || !outlinesItsBounds(selection) || selection.rasterMask || feather > 0
        || std::isnan(feather) || image.bitmap.format() != workingFormat
        || !hasCanvasPixelGrid(frame, image.size, canvasSize) || image.bitmap.size() != frame.size().toSize())
        return std::nullopt;
    const QRectF bounds = selection.polygonBounds();
    const auto whole = [](double v) { return std::isfinite(v) && v == std::round(v) && std::abs(v) < 1e9; };
    if (!whole(bounds.left()) || !whole(bounds.top()) || !whole(bounds.right()) || !whole(bounds.bottom()))
        return std::nullopt;
    const QRect canvas(0, 0, int(canvasSize.width()), int(canvasSize.height()));
    const QRect selected =
        QRect(QPoint(int(bounds.left()), int(bounds.top())), QSize(int(bounds.width()), int(bounds.height())))
            .intersected(canvas);
    const QRect layer(int(frame.x()), int(frame.y()), int(frame.width()), int(frame.height()));
    const QRect shared = selected.intersected(layer);
    if (selected.isEmpty() || shared.isEmpty() || !hasVisiblePixelIn(image.bitmap, shared.translated(-layer.topLeft())))
        return std::optional<RectangleCopy>();
    return RectangleCopy{image.bitmap, selected, shared, layer};
}

// The rectangle's pixels, copied even when they are the whole layer: a
// share the clipboard held would have the layer's next stroke copy all of
// it to write in place. Null when the memory is not there.
QImage copiedRectangle(const RectangleCopy& copy, bool inParallel)
{
    std::optional<QImage> cut = makeWorkingBitmap(copy.selected.size());
    if (!cut)
        return QImage();
    if (copy.shared != copy.selected)
        cut->fill(Qt::transparent);
    const QRect& shared = copy.shared;
    const auto rowBytes = std::size_t(shared.width()) * 4;
    uchar* const bits = cut->bits();
    const qsizetype bytesPerLine = cut->bytesPerLine();
    const auto copyRows = [&](int first, int end) {
        for (int y = shared.top() + first; y < shared.top() + end; ++y)
            std::memcpy(
                bits + (y - copy.selected.top()) * bytesPerLine + std::size_t(shared.left() - copy.selected.left()) * 4,
                copy.source.constScanLine(y - copy.layer.top()) + std::size_t(shared.left() - copy.layer.left()) * 4,
                rowBytes);
    };
    if (inParallel)
        parallelRows(shared.height(), 256, copyRows);
    else
        copyRows(0, shared.height());
    return std::move(*cut);
}

} // namespace

std::optional<ImageEditorExtractedPixels> extractSelectedPixels(const PlatformImage& image, const QRectF& frame,
                                                                const ImageEditorSelection& selection, double feather,
                                                                QSizeF canvasSize)
{
    const std::optional<QSize> pixels = ImageEditorMaskSampling::pixelSize(canvasSize.width(), canvasSize.height());
    if (!pixels || !image.hasBitmap())
        return std::nullopt;
    if (const auto rectangle = rectangleCopy(image, frame, selection, feather, canvasSize)) {
        if (!*rectangle)
            return std::nullopt;
        if (QImage cut = copiedRectangle(**rectangle, true); !cut.isNull())
            return ImageEditorExtractedPixels{PlatformImage(std::move(cut)), QRectF((*rectangle)->selected)};
    }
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

std::optional<ImageEditorPendingPixels> pendingSelectedPixels(const PlatformImage& image, const QRectF& frame,
                                                              const ImageEditorSelection& selection, double feather,
                                                              QSizeF canvasSize)
{
    if (image.hasBitmap() && ImageEditorMaskSampling::pixelSize(canvasSize.width(), canvasSize.height())) {
        if (const auto rectangle = rectangleCopy(image, frame, selection, feather, canvasSize)) {
            if (!*rectangle)
                return std::nullopt;
            return ImageEditorPendingPixels{QRectF((*rectangle)->selected),
                                            [copy = **rectangle] { return copiedRectangle(copy, false); }};
        }
    }
    std::optional<ImageEditorExtractedPixels> pixels =
        extractSelectedPixels(image, frame, selection, feather, canvasSize);
    if (!pixels)
        return std::nullopt;
    return ImageEditorPendingPixels{pixels->rect, [made = std::move(pixels->image.bitmap)] { return made; }};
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
