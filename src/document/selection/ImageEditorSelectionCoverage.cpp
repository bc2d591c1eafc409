/*
 * Renders a selection to coverage by two routes. The whole-canvas route goes through
 * featheredMaskImage, which draws and blurs a canvas-sized image, and maskRegionImage, which maps
 * the part under a rectangle onto an output grid; unfeatheredRegionMask reads that part back as
 * bytes. The boxed route, boxedLayerCoverage, asks hasCanvasPixelGrid whether layer and canvas
 * pixels coincide, then draws and blurs just the surroundings of the selection. The two routes are
 * meant to agree byte for byte, so a change to drawing, inversion or sigma in one must be matched
 * in the other. Nothing is kept between calls.
 */
#include "document/selection/ImageEditorSelectionCoverage.h"

#include "document/selection/ImageEditorSelectionMaskImage.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "pixels/GaussianBlur.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorSelectionMaskImages.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// NaN already fails the comparisons with 0; the isfinite tests are there for infinity, which
// passes them.
bool hasArea(QSizeF size)
{
    return size.width() > 0 && size.height() > 0 && std::isfinite(size.width()) && std::isfinite(size.height());
}

// The position need only be finite: a rectangle that starts at negative coordinates or lies partly
// off the canvas is accepted.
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
        // Source replaces what is in the target, alpha included, instead of blending the coverage
        // over it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Output pixels per canvas unit. A rect 50 wide at x 10 filling bounds 100 wide gives sx =
        // 2, so in the exact case a 200 wide canvas is drawn 400 wide from -20: canvas column 10
        // lands at 0 and column 60 at 100.
        const double sx = bounds.width() / rect.width();
        const double sy = bounds.height() / rect.height();
        if (pixelExact) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(QRectF(-rect.x() * sx, -rect.y() * sy, canvasSize.width() * sx, canvasSize.height() * sy),
                              coverage.bitmap);
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The source rectangle of drawImage is in bitmap pixels, while `rect` is in canvas units.
        // A bitmap 400 wide for a size of 200 gives px = 2, so x 10 becomes column 20.
        const double px = coverage.bitmap.width() / coverage.size.width();
        const double py = coverage.bitmap.height() / coverage.size.height();
        painter.drawImage(bounds, coverage.bitmap,
                          QRectF(rect.x() * px, rect.y() * py, rect.width() * px, rect.height() * py));
    });
}

// A whole number of a size any image side can have.
bool isWhole(double value)
{
    // The cap of 16,777,216 keeps a later conversion to int defined and exact.
    return std::isfinite(value) && value == std::floor(value) && std::abs(value) <= double(1 << 24);
}

// The canvas pixels where the sharp coverage can be above 0, within
// `canvas`; nothing when the selection cannot say.
std::optional<QRect> drawnBounds(const ImageEditorSelection& selection, const QRect& canvas)
{
    if (const std::optional<ImageEditorSelectionMask>& raster = selection.rasterMask) {
        // Only a mask of the canvas's own pixels is drawn byte for byte.
        if (!raster->isWellFormed() || raster->width != canvas.width() || raster->height != canvas.height())
            return std::nullopt;
        // No bounds becomes an empty QRect, which the caller takes as nothing covered; nullopt
        // would send it to the whole image instead.
        const std::optional<QRectF> bounds = boundsInCanvas(selection, QSizeF(canvas.size()));
        return bounds ? bounds->toAlignedRect() : QRect();
    }
    // An inverted outline covers what lies outside it, so its own bounds limit nothing.
    if (selection.isInverted)
        return canvas;
    // NaN would pass through std::clamp unchanged, and its conversion to int is undefined, so the
    // bounds are tested first.
    const QRectF bounds = selection.polygonBounds();
    if (!std::isfinite(bounds.left()) || !std::isfinite(bounds.right()) || !std::isfinite(bounds.top())
        || !std::isfinite(bounds.bottom()))
        return std::nullopt;
    // Every pixel the outline reaches, and one more each side for the
    // rasteriser's rounding; clamped before it becomes an int.
    const auto clamped = [](double value, int low, int high) {
        return int(std::clamp(value, double(low), double(high)));
    };
    // Right and bottom are exclusive here. An outline from 10.2 to 20.5 gives left 9 and right 22,
    // so columns 9 to 21; one far off to the left clamps both to 0 and ends as an empty rectangle.
    const int left = clamped(std::floor(bounds.left()) - 1, canvas.left(), canvas.right() + 1);
    const int top = clamped(std::floor(bounds.top()) - 1, canvas.top(), canvas.bottom() + 1);
    const int right = clamped(std::ceil(bounds.right()) + 1, canvas.left(), canvas.right() + 1);
    const int bottom = clamped(std::ceil(bounds.bottom()) + 1, canvas.top(), canvas.bottom() + 1);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(canvas);
}

// The sharp coverage over `area` of the canvas, as featheredMaskImage
// draws it there before the blur.
std::optional<QImage> sharpCoverage(const ImageEditorSelection& selection, QSizeF canvasSize, const QRect& area)
{
    std::optional<QImage> bitmap = makeWorkingBitmap(area.size());
    if (!bitmap)
        return std::nullopt;
    if (const std::optional<ImageEditorSelectionMask>& raster = selection.rasterMask) {
        const std::uint8_t* bytes = raster->alpha.data();
        for (int y = 0; y < area.height(); ++y) {
            // This indexing relies on drawnBounds having checked that the mask is well formed and
            // has the canvas's size, and on `area` lying within the canvas. The row offset is
            // computed in 64 bits because a large mask could overflow an int.
            const std::uint8_t* source = bytes + qint64(area.top() + y) * raster->width + area.left();
            uchar* target = bitmap->scanLine(y);
            // The same byte in all four channels is premultiplied white at that coverage: 128 is
            // written as four 128s, or four 127s when inverted.
            for (int x = 0; x < area.width(); ++x)
                std::fill_n(target + 4 * x, 4, selection.isInverted ? std::uint8_t(255 - source[x]) : source[x]);
        }
        return bitmap;
    }
    // The whole canvas's inverted background is white to its edges, which
    // the rectangle drawn moved is not always at a moved edge.
    if (selection.isInverted)
        bitmap->fill(Qt::white);
    QPainter painter(&*bitmap);
    // Puts the canvas pixel at the top left of `area` on the bitmap's first pixel.
    painter.translate(-area.left(), -area.top());
    // The same steps as on the whole canvas, where this scale is 1 too.
    painter.scale(1, 1);
    ImageEditorImageProcessing::drawSelectionMask(painter, QRectF(QPointF(0, 0), canvasSize), selection, canvasSize,
                                                  canvasSize.height(), false);
    // Ended by hand because the return moves the bitmap out before the painter's destructor would
    // run.
    painter.end();
    return bitmap;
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
    // Reached for an outline selection, and also when a raster mask could not be fitted.
    if (!mask)
        mask = ImageEditorImageProcessing::selectionMaskImage(selection, canvasSize, canvasSize.height());
    if (!mask)
        return std::nullopt;
    // A negative or NaN feather fails this test and leaves the edge sharp.
    if (feather > 0) {
        if (std::optional<PlatformImage> blurred = ImageEditorImageProcessing::gaussianBlurredImage(feather, *mask))
            mask = std::move(blurred);
    }
    return mask;
}

std::optional<PlatformImage> maskRegionImage(const ImageEditorSelection& selection, bool pixelExact, const QRectF& rect,
                                             QSizeF outputSize, QSizeF canvasSize, double feather)
{
    if (!hasArea(outputSize) || !isUsable(rect))
        return std::nullopt;
    // The blur runs on the whole canvas before the part is cut out, so that selected pixels just
    // outside `rect` still spread into it.
    const std::optional<PlatformImage> coverage = featheredMaskImage(selection, canvasSize, feather);
    if (!coverage || !coverage->hasBitmap())
        return std::nullopt;
    return regionOf(*coverage, pixelExact, rect, outputSize, canvasSize);
}

// Equal sizes make the scale 1 and whole offsets keep the grids in step: at x 10.5 each layer
// pixel would straddle two canvas columns.
bool hasCanvasPixelGrid(const QRectF& frame, QSizeF imageSize, QSizeF canvasSize)
{
    // Sizes compared exactly: QSizeF's own comparison is fuzzy.
    return hasArea(canvasSize) && isUsable(frame) && frame.width() == imageSize.width()
           && frame.height() == imageSize.height() && isWhole(canvasSize.width()) && isWhole(canvasSize.height())
           && isWhole(frame.x()) && isWhole(frame.y()) && isWhole(frame.width()) && isWhole(frame.height());
}

// Grows outward from the selection: the drawn bounds plus the blur's reach are what can be
// covered, and that plus the reach again is what must be drawn. With drawn columns 40 to 49, a
// reach of 5 and a layer over a canvas 100 wide, `covered` is 35 to 54 and `area` is 30 to 59.
std::optional<ImageEditorBoxedCoverage> boxedLayerCoverage(const ImageEditorSelection& selection, const QRectF& frame,
                                                           QSizeF imageSize, QSizeF canvasSize, double feather)
{
    // The region's redraw is then a plain copy of canvas pixels.
    if (!hasCanvasPixelGrid(frame, imageSize, canvasSize))
        return std::nullopt;
    const QRect canvas(0, 0, int(canvasSize.width()), int(canvasSize.height()));
    const QRect layer(int(frame.x()), int(frame.y()), int(frame.width()), int(frame.height()));
    // The blur takes a sigma beyond the diagonal as the diagonal.
    const double sigma = feather > 0 ? std::min(feather, std::hypot(canvasSize.width(), canvasSize.height())) : 0;
    const int reach = gaussianBlurReach(sigma);
    const std::optional<QRect> drawn = drawnBounds(selection, canvas);
    if (!drawn)
        return std::nullopt;
    // An empty rectangle must be kept from growing: QRect() adjusted by a reach of 3 would become
    // a 6 by 6 box.
    const QRect covered = drawn->isEmpty()
                              ? QRect()
                              : drawn->adjusted(-reach, -reach, reach, reach).intersected(canvas).intersected(layer);
    if (covered.isEmpty())
        return ImageEditorBoxedCoverage{QRect(), {}};
    // What the blur of the covered pixels reads; where it meets the canvas's
    // edge it repeats that edge, as on the whole canvas.
    const QRect area = covered.adjusted(-reach, -reach, reach, reach).intersected(canvas);
    // The blur would cap sigma at the diagonal of this smaller bitmap, not the canvas's. An area
    // of 30 by 40 has a diagonal of 50, so a sigma of 60 would be cut to 50 and give other bytes
    // than the whole canvas.
    if (sigma > 0 && area != canvas && std::hypot(double(area.width()), double(area.height())) < sigma)
        return std::nullopt;
    std::optional<QImage> coverage = sharpCoverage(selection, canvasSize, area);
    if (!coverage)
        return std::nullopt;
    if (sigma > 0) {
        coverage = gaussianBlurred(*coverage, sigma);
        if (!coverage)
            return std::nullopt;
    }
    const qint64 w = covered.width();
    const qint64 h = covered.height();
    ImageEditorSelectionMask mask{w, h, SharedBytes(std::size_t(w * h), 0)};
    std::uint8_t* out = mask.alpha.mutableData();
    // Where `covered` starts inside `area`: the full reach, or less where the canvas's edge cut
    // the margin off.
    const QPoint from = covered.topLeft() - area.topLeft();
    for (qint64 y = 0; y < h; ++y) {
        const uchar* row = coverage->constScanLine(int(from.y() + y)) + 4 * from.x();
        for (qint64 x = 0; x < w; ++x)
            out[y * w + x] = row[4 * x + 3];
    }
    // From canvas to layer pixels: covered from column 35 on a layer at x 30 gives a box starting
    // at 5.
    return ImageEditorBoxedCoverage{covered.translated(-layer.topLeft()), std::move(mask)};
}

std::optional<ImageEditorSelectionMask> unfeatheredRegionMask(const ImageEditorSelection& selection, const QRectF& rect,
                                                              QSizeF outputSize, QSizeF canvasSize)
{
    const std::optional<QSize> pixels = pixelSizeForPoints(outputSize);
    if (!pixels || !pixelSizeForPoints(canvasSize) || !isUsable(rect) || !hasArea(outputSize))
        return std::nullopt;
    const std::optional<PlatformImage> region = maskRegionImage(selection, false, rect, outputSize, canvasSize, 0);
    // The loop below reads rows of exactly this size, so a bitmap of another size is refused.
    if (!region || region->bitmap.size() != *pixels)
        return std::nullopt;
    const qint64 w = pixels->width();
    const qint64 h = pixels->height();
    ImageEditorSelectionMask mask{w, h, SharedBytes(std::size_t(w * h), 0)};
    std::uint8_t* out = mask.alpha.mutableData();
    for (qint64 y = 0; y < h; ++y) {
        const uchar* row = region->bitmap.constScanLine(int(y));
        // In premultiplied white the four channels are equal, so the first byte serves as the
        // alpha.
        for (qint64 x = 0; x < w; ++x)
            out[y * w + x] = row[4 * x];
    }
    return mask;
}

} // namespace nilt
