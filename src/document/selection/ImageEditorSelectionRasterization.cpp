#include "document/selection/ImageEditorSelectionRasterization.h"

#include "document/selection/ImageEditorSelectionMaskBounds.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "platform/ImageLimits.h"
#include "platform/LargeImageBuffer.h"
#include "platform/PlatformImage.h"
#include "platform/RectMath.h"

#include <QPainter>

#include <array>
#include <atomic>
#include <mutex>

namespace nilt {
namespace {

using ImageEditorSelectionMaskBounds::PixelBounds;

ImageEditorSelectionMask alphaOf(const QImage& bitmap, bool inverted = false)
{
    // The sides read once: asked of the bitmap in the loop, they were a call
    // a pixel, half of the time a canvas-sized mask took.
    const int width = bitmap.width();
    const int height = bitmap.height();
    const int alphaByte =
        bitmap.format() == QImage::Format_ARGB32_Premultiplied && QSysInfo::ByteOrder == QSysInfo::BigEndian ? 0 : 3;
    ImageEditorSelectionMask mask{width, height, {}};
    mask.alpha.resize(std::size_t(width) * std::size_t(height));
    std::uint8_t* bytes = mask.alpha.mutableData();
    for (int y = 0; y < height; ++y) {
        const uchar* row = bitmap.constScanLine(y);
        std::uint8_t* out = bytes + std::size_t(y) * std::size_t(width);
        if (inverted)
            for (int x = 0; x < width; ++x)
                out[x] = std::uint8_t(255 - row[4 * x + alphaByte]);
        else
            for (int x = 0; x < width; ++x)
                out[x] = row[4 * x + alphaByte];
    }
    return mask;
}

// The bounds of the last large mask measured. Menus, shortcuts and hit
// tests ask for a selection's bounds many times between edits, and a scan of
// a large mask costs milliseconds. The entry holds a copy of the mask's
// bytes: while it does, any writer of that storage takes a private copy
// first, so the bytes behind a cached answer can never change under it.
std::optional<PixelBounds> cachedPixelBounds(const ImageEditorSelectionMask& mask, bool inverted)
{
    constexpr std::size_t smallestCachedMask = 64 * 1024;
    if (mask.alpha.size() < smallestCachedMask)
        return ImageEditorSelectionMaskBounds::pixelBounds(mask.alpha, mask.width, mask.height, inverted);
    struct Entry {
        SharedBytes bytes;
        qint64 width = 0;
        qint64 height = 0;
        bool inverted = false;
        std::optional<PixelBounds> bounds;
    };
    static std::mutex mutex;
    static Entry last;
    {
        const std::lock_guard lock(mutex);
        if (last.bytes.isSharedWith(mask.alpha) && last.width == mask.width && last.height == mask.height
            && last.inverted == inverted)
            return last.bounds;
    }
    const auto bounds = ImageEditorSelectionMaskBounds::pixelBounds(mask.alpha, mask.width, mask.height, inverted);
    const std::lock_guard lock(mutex);
    last = Entry{mask.alpha, mask.width, mask.height, inverted, bounds};
    return bounds;
}

QRectF scaledToCanvas(const PixelBounds& box, qint64 maskWidth, qint64 maskHeight, QSizeF canvasSize)
{
    const double sx = canvasSize.width() / double(maskWidth);
    const double sy = canvasSize.height() / double(maskHeight);
    return QRectF(double(box.minX) * sx, double(box.minY) * sy, double(box.maxX - box.minX + 1) * sx,
                  double(box.maxY - box.minY + 1) * sy);
}

// Whether an inverted outline selects a pixel on each edge of a canvas of
// `pixels`, so that its rasterised bounds are the whole canvas. An edge
// keeps a pixel wholly clear of the outline, selected once turned over,
// where the outline's bounds leave it: the rasteriser gives no coverage to a
// pixel a whole pixel clear of them. Otherwise a corner pixel the outline
// leaves partly uncovered is selected on both its edges, as an ellipse or a
// diamond fitted to the canvas leaves them; each is rasterised alone, as the
// mask holds it. Outlines reaching far off the canvas, where the
// rasteriser's fixed-point coordinates give out, are left to the mask.
bool invertedOutlineReachesEveryEdge(const ImageEditorSelection& selection, QSizeF canvasSize, QSize pixels)
{
    if (selection.points.empty())
        return true;
    const QRectF bounds = selection.polygonBounds();
    constexpr double reach = 32768;
    const double left = bounds.left() - 1;
    const double right = bounds.right() + 1;
    const double top = bounds.top() - 1;
    const double bottom = bounds.bottom() + 1;
    if (!(left >= -reach) || !(right <= reach) || !(top >= -reach) || !(bottom <= reach))
        return false;
    const int w = pixels.width();
    const int h = pixels.height();
    // A row keeps a clear pixel when the bounds miss the row, or leave its
    // first or last pixel out; a column likewise.
    const bool firstOrLastColumnClear = left >= 1 || right <= w - 1;
    const bool firstOrLastRowClear = top >= 1 || bottom <= h - 1;
    const bool topRow = top >= 1 || bottom <= 0 || firstOrLastColumnClear;
    const bool bottomRow = top >= h || bottom <= h - 1 || firstOrLastColumnClear;
    const bool leftColumn = left >= 1 || right <= 0 || firstOrLastRowClear;
    const bool rightColumn = left >= w || right <= w - 1 || firstOrLastRowClear;
    // Top left, top right, bottom left, bottom right.
    std::array<std::optional<bool>, 4> corners;
    const auto cornerSelected = [&](std::size_t corner) {
        if (!corners[corner]) {
            const QPoint pixel(corner % 2 ? w - 1 : 0, corner / 2 ? h - 1 : 0);
            const std::optional<std::uint8_t> alpha = rasterizedMaskAlphaAt(selection, canvasSize, pixel);
            corners[corner] = alpha && *alpha != 0;
        }
        return *corners[corner];
    };
    return (topRow || cornerSelected(0) || cornerSelected(1)) && (bottomRow || cornerSelected(2) || cornerSelected(3))
           && (leftColumn || cornerSelected(0) || cornerSelected(2))
           && (rightColumn || cornerSelected(1) || cornerSelected(3));
}

std::atomic<std::int64_t> outlinePixelsRasterizedCount = 0;

} // namespace

std::optional<ImageEditorSelectionMask> rasterizedMask(const ImageEditorSelection& selection, QSizeF canvasSize)
{
    const auto pixels = pixelSizeForPoints(canvasSize);
    if (!pixels)
        return std::nullopt;
    // A mask of the canvas's pixels is its own rasterisation: the bytes are
    // shared, not drawn into a canvas-sized bitmap and read back.
    if (const auto& mask = selection.rasterMask; mask && mask->isWellFormed() && mask->width == pixels->width()
                                                 && mask->height == pixels->height()
                                                 && ImageLimits::allows(mask->width, mask->height)) {
        if (!selection.isInverted)
            return *mask;
        ImageEditorSelectionMask inverted{mask->width, mask->height, {}};
        inverted.alpha.resize(mask->alpha.size());
        std::uint8_t* to = inverted.alpha.mutableData();
        const std::uint8_t* from = mask->alpha.data();
        for (std::size_t i = 0; i < mask->alpha.size(); ++i)
            to[i] = std::uint8_t(255 - from[i]);
        return inverted;
    }
    if (!ImageLimits::allows(pixels->width(), pixels->height()))
        return std::nullopt;

    if (const auto& mask = selection.rasterMask) {
        // The coverage image comes at the target size already, redrawn when
        // the mask has another resolution.
        const auto coverage =
            grayscaleImageFitted(mask->width, mask->height, mask->alpha, selection.isInverted, QSizeF(*pixels));
        if (coverage && coverage->bitmap.size() == *pixels)
            return alphaOf(coverage->bitmap);
        // A malformed mask: the outline decides, as in the hit test.
    }

    // The outline's coverage, written in the Source composition onto a clear
    // bitmap of Qt's own pixel order: the bytes SourceOver gives there, and
    // those of clearing it out of a white one once turned over, but Qt
    // writes them inline on the calling thread at any size, where it handed
    // the canvas-sized fill to its global pool in pieces and waited (the
    // quick mask's overlay, on the window's thread).
    QImage bitmap = clearedLargeImage(*pixels, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return std::nullopt;
    outlinePixelsRasterizedCount.fetch_add(std::int64_t(pixels->width()) * pixels->height(), std::memory_order_relaxed);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setBrush(Qt::white);
    painter.drawPath(selection.path());
    painter.end();
    return alphaOf(bitmap, selection.isInverted);
}

std::optional<std::uint8_t> rasterizedMaskAlphaAt(const ImageEditorSelection& selection, QSizeF canvasSize,
                                                  QPoint pixel)
{
    const auto pixels = pixelSizeForPoints(canvasSize);
    if (!pixels || !QRect(QPoint(0, 0), *pixels).contains(pixel))
        return std::nullopt;
    if (const auto& mask = selection.rasterMask; mask && mask->isWellFormed() && mask->width == pixels->width()
                                                 && mask->height == pixels->height()
                                                 && ImageLimits::allows(mask->width, mask->height)) {
        const std::uint8_t byte = mask->alpha[std::size_t(qint64(pixel.y()) * mask->width + pixel.x())];
        return selection.isInverted ? std::uint8_t(255 - byte) : byte;
    }
    if (!ImageLimits::allows(pixels->width(), pixels->height()))
        return std::nullopt;
    if (selection.rasterMask) {
        // A mask of another resolution is redrawn at the canvas's: rare
        // enough to be made whole.
        const std::optional<ImageEditorSelectionMask> mask = rasterizedMask(selection, canvasSize);
        if (!mask || !mask->isWellFormed())
            return std::nullopt;
        return mask->alpha[std::size_t(qint64(pixel.y()) * mask->width + pixel.x())];
    }
    // The outline filled as rasterizedMask fills it, over that one pixel
    // alone: a whole-pixel shift leaves the rasteriser's coverage as it was.
    QImage bitmap(1, 1, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    outlinePixelsRasterizedCount.fetch_add(1, std::memory_order_relaxed);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setBrush(Qt::white);
    painter.translate(-pixel.x(), -pixel.y());
    painter.drawPath(selection.path());
    painter.end();
    return alphaOf(bitmap, selection.isInverted).alpha[0];
}

std::optional<QRectF> boundsInCanvas(const ImageEditorSelection& selection, QSizeF canvasSize)
{
    if (!(canvasSize.width() > 0) || !(canvasSize.height() > 0))
        return std::nullopt;
    if (const auto& mask = selection.rasterMask) {
        const auto box = cachedPixelBounds(*mask, selection.isInverted);
        if (!box)
            return std::nullopt;
        return scaledToCanvas(*box, mask->width, mask->height, canvasSize);
    }
    if (selection.isInverted) {
        // An outline that leaves a pixel of every canvas edge, turned over,
        // selects to them all: its bounds come without drawing a
        // canvas-sized mask.
        if (const auto pixels = pixelSizeForPoints(canvasSize);
            pixels && ImageLimits::allows(pixels->width(), pixels->height())
            && invertedOutlineReachesEveryEdge(selection, canvasSize, *pixels))
            return scaledToCanvas(PixelBounds{0, 0, pixels->width() - 1, pixels->height() - 1}, pixels->width(),
                                  pixels->height(), canvasSize);
        const auto mask = rasterizedMask(selection, canvasSize);
        if (!mask)
            return std::nullopt;
        return canvasBounds(*mask, canvasSize);
    }
    const auto clipped =
        RectMath::intersection(RectMath::standardized(selection.polygonBounds()), QRectF(QPointF(0, 0), canvasSize));
    if (!clipped || !(clipped->width() > 0) || !(clipped->height() > 0))
        return std::nullopt;
    return clipped;
}

std::int64_t outlinePixelsRasterized() { return outlinePixelsRasterizedCount.load(std::memory_order_relaxed); }

std::optional<QRectF> canvasBounds(const ImageEditorSelectionMask& mask, QSizeF canvasSize)
{
    const auto box = ImageEditorSelectionMaskBounds::pixelBounds(mask.alpha, mask.width, mask.height, false);
    if (!box)
        return std::nullopt;
    return scaledToCanvas(*box, mask.width, mask.height, canvasSize);
}

ImageEditorSelection rasterSelectionInBox(qint64 width, qint64 height, std::vector<std::uint8_t> alpha,
                                          const PixelBounds& box, QSizeF canvasSize)
{
    // (pixel / side) × canvas, not scaledToCanvas's pixel × (canvas / side):
    // the two round apart, and saved selections hold these bounds.
    const double cw = canvasSize.width();
    const double ch = canvasSize.height();
    const QRectF bounds(double(box.minX) / double(width) * cw, double(box.minY) / double(height) * ch,
                        double(box.maxX - box.minX + 1) / double(width) * cw,
                        double(box.maxY - box.minY + 1) / double(height) * ch);
    return ImageEditorSelection::fromRasterMask(ImageEditorSelectionMask{width, height, SharedBytes(std::move(alpha))},
                                                bounds);
}

// A member of the selection, defined here because it measures the selection
// through its rasterised bounds, and the selection's own file must not
// depend on the rasterisation that depends on it.
bool ImageEditorSelection::intersectsRect(const QRectF& rect, QSizeF canvasSize, double margin) const
{
    if (rasterMask && !rasterMask->isWellFormed())
        return true;
    const auto bounds = boundsInCanvas(*this, canvasSize);
    if (!bounds)
        return false;
    const double grow = margin > 0 ? margin : 0;
    const QRectF grown = RectMath::standardized(*bounds).adjusted(-grow, -grow, grow, grow);
    return RectMath::intersects(grown, RectMath::standardized(rect));
}

} // namespace nilt
