/*
 * Merges selections as masks of coverage bytes and makes masks out of an image's alpha. Two
 * selections are first rasterised for the same canvas size, then combined byte by byte, and the
 * result is wrapped with its canvas bounds as a raster selection again. Cases that need no pixel
 * work return before any rasterising.
 */
#include "document/selection/ImageEditorSelectionCombining.h"

#include "document/selection/ImageEditorSelectionRasterization.h"

#include <QPainter>

#include <algorithm>

namespace nilt {

std::optional<ImageEditorSelectionMask> combined(const ImageEditorSelectionMask& incoming,
                                                 ImageEditorSelectionMode mode, const ImageEditorSelectionMask& current)
{
    // The loops below run over both masks with one count, so equal sides are required; masks of
    // different sizes are refused, not resampled.
    if (!incoming.isWellFormed() || !current.isWellFormed() || incoming.width != current.width
        || incoming.height != current.height)
        return std::nullopt;
    ImageEditorSelectionMask result = current;
    const std::uint8_t* n = incoming.alpha.data();
    std::uint8_t* c = result.alpha.mutableData();
    const std::size_t count = result.alpha.size();
    switch (mode) {
    case ImageEditorSelectionMode::replace:
        std::copy(n, n + count, c);
        break;
    case ImageEditorSelectionMode::add:
        // The larger coverage wins instead of the sum, so adding a selection to itself changes
        // nothing and no byte can overflow.
        for (std::size_t i = 0; i < count; ++i)
            c[i] = std::max(c[i], n[i]);
        break;
    case ImageEditorSelectionMode::subtract:
        // Coverage is capped at what the incoming mask leaves: 200 minus an incoming 100 gives
        // min(200, 155) = 155, an incoming 255 gives 0, and an incoming 0 changes nothing.
        for (std::size_t i = 0; i < count; ++i)
            c[i] = std::min(c[i], std::uint8_t(255 - n[i]));
        break;
    case ImageEditorSelectionMode::intersect:
        for (std::size_t i = 0; i < count; ++i)
            c[i] = std::min(c[i], n[i]);
        break;
    }
    return result;
}

std::optional<ImageEditorSelection> rasterSelection(ImageEditorSelectionMask mask, QSizeF canvasSize)
{
    const std::optional<QRectF> bounds = canvasBounds(mask, canvasSize);
    if (!bounds)
        return std::nullopt;
    return ImageEditorSelection::fromRasterMask(std::move(mask), *bounds);
}

std::optional<ImageEditorSelection> combined(const std::optional<ImageEditorSelection>& current,
                                             const ImageEditorSelection& incoming, ImageEditorSelectionMode mode,
                                             QSizeF canvasSize)
{
    // The incoming selection is handed back in its own form, not turned into a mask.
    if (mode == ImageEditorSelectionMode::replace)
        return incoming;
    // With nothing selected, adding gives the incoming selection, while subtracting and
    // intersecting have nothing to work on.
    if (!current)
        return mode == ImageEditorSelectionMode::add ? std::optional(incoming) : std::nullopt;
    const std::optional<ImageEditorSelectionMask> c = rasterizedMask(*current, canvasSize);
    const std::optional<ImageEditorSelectionMask> n = rasterizedMask(incoming, canvasSize);
    if (!c || !n)
        return std::nullopt;
    // The incoming mask goes first; swapping the two would turn a subtraction around.
    std::optional<ImageEditorSelectionMask> mask = combined(*n, mode, *c);
    if (!mask)
        return std::nullopt;
    return rasterSelection(std::move(*mask), canvasSize);
}

std::optional<ImageEditorSelectionMask> fromImagePixels(const PlatformImage& image, QSize pixels, bool flipRows)
{
    if (!image.hasBitmap())
        return std::nullopt;
    std::optional<QImage> bitmap = makeWorkingBitmap(pixels);
    if (!bitmap)
        return std::nullopt;
    {
        // The inner block destroys the painter, and so ends painting, before the rows are read
        // below.
        QPainter painter(&*bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), image.bitmap);
    }
    const qint64 w = bitmap->width();
    const qint64 h = bitmap->height();
    ImageEditorSelectionMask mask{w, h, SharedBytes(std::size_t(w * h), 0)};
    std::uint8_t* out = mask.alpha.mutableData();
    for (qint64 r = 0; r < h; ++r) {
        // With 4 rows and flipRows set, output row 0 reads bitmap row 3 and output row 3 reads
        // bitmap row 0.
        const uchar* row = bitmap->constScanLine(int(flipRows ? h - 1 - r : r));
        // Colour is ignored; the alpha byte alone becomes the coverage.
        for (qint64 c = 0; c < w; ++c)
            out[r * w + c] = row[4 * c + 3];
    }
    return mask;
}

std::optional<ImageEditorSelectionMask> fromImageAlpha(const PlatformImage& image, QSizeF canvasSize, bool flipRows)
{
    const std::optional<QSize> pixels = pixelSizeForPoints(canvasSize);
    if (!pixels)
        return std::nullopt;
    return fromImagePixels(image, *pixels, flipRows);
}

} // namespace nilt
