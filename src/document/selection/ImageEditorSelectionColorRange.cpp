/*
 * Builds selections by comparing an image's colours with a list: given colours for a colour range,
 * or colours sampled under an existing selection when that is grown. The image is brought to the
 * pixel grid of the mask it is matched against, its premultiplied bytes are looked up as straight
 * colours, and matches are written as 255 into a new mask. A colour range scans rows in parallel
 * and merges their extents afterwards, while growing walks outwards from the seed pixels on one
 * thread. The colour table is the one piece of state shared between calls, and it is read-only
 * once built.
 */
#include "document/selection/ImageEditorSelectionColorRange.h"

#include "document/ImageEditorSelectionMask.h"
#include "document/selection/ImageEditorSelectionCombining.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "platform/ParallelRows.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace nilt {
namespace {

// Straight value of a premultiplied byte for every alpha: min(v / a, 1),
// the one division each pixel would otherwise make per channel. Never
// freed: a preview's bands may still run on the helpers behind the window
// while the process's statics go at exit.
const std::vector<double>& straightTable()
{
    // A local static is initialised once even when several bands ask for it at the same moment, so
    // no lock is needed here.
    static const std::vector<double>* const table = [] {
        auto* values = new std::vector<double>(256 * 256, 0.0);
        // Indexed by alpha * 256 + value: alpha 128 with value 64 gives 0.5. Row 0 stays all
        // zeros, which avoids dividing by an alpha of 0, and a value above its alpha is held to 1.
        for (int a = 1; a < 256; ++a)
            for (int v = 0; v < 256; ++v)
                (*values)[std::size_t(a * 256 + v)] = std::min(double(v) / double(a), 1.0);
        return values;
    }();
    return *table;
}

double clampedTolerance(double tolerance)
{
    return tolerance < 1 ? std::max(tolerance, 0.0) : 1.0; // NaN fails `< 1`
}

// Has no alpha, so two pixels that differ in opacity alone compare as equal, apart from rounding
// in their premultiplied bytes.
struct StraightColor {
    double red, green, blue;
};

bool isWithin(const StraightColor& pixel, const RGBAColor& color, double tolerance)
{
    const double dr = pixel.red - color.red;
    const double dg = pixel.green - color.green;
    const double db = pixel.blue - color.blue;
    // The distance is not scaled to 0...1: black and white are about 1.73 apart, so even a
    // tolerance of 1 does not match everything.
    return std::sqrt(dr * dr + dg * dg + db * db) <= tolerance;
}

bool matchesAny(const StraightColor& pixel, const std::vector<RGBAColor>& colors, double tolerance)
{
    // An empty list matches nothing, so a colour range without exclude colours needs no special
    // case.
    return std::ranges::any_of(colors, [&](const RGBAColor& color) { return isWithin(pixel, color, tolerance); });
}

// The straight colour of a premultiplied pixel; only for alpha >= 9.
StraightColor straightColor(const uchar* pixel)
{
    // Picks the 256 entries of this pixel's alpha once, then reads the three channels from them.
    const double* row = straightTable().data() + std::size_t(pixel[3]) * 256;
    return {row[pixel[0]], row[pixel[1]], row[pixel[2]]};
}

// The image drawn to fill `pixels` without interpolation, in the working
// format; the bitmap itself when it already has that size.
std::optional<QImage> drawnAt(const PlatformImage& image, QSize pixels)
{
    if (!image.hasBitmap() || pixels.isEmpty())
        return std::nullopt;
    if (image.bitmap.size() == pixels)
        return toWorkingFormat(image.bitmap);
    std::optional<QImage> bitmap = makeWorkingBitmap(pixels);
    if (!bitmap)
        return std::nullopt;
    QPainter painter(&*bitmap);
    // Smoothing would blend neighbouring pixels into colours the image does not contain, and those
    // would then be matched or sampled.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), pixels), image.bitmap);
    // Painting has to end before the bitmap is returned and its pixels are read.
    painter.end();
    return bitmap;
}

std::optional<QSize> canvasPixels(QSizeF canvasSize)
{
    // Infinite and NaN sizes are turned away before they are converted to whole pixels.
    if (!std::isfinite(canvasSize.width()) || !std::isfinite(canvasSize.height()))
        return std::nullopt;
    return pixelSizeForPoints(canvasSize);
}

} // namespace

std::optional<ImageEditorSelection> colorRange(const std::vector<RGBAColor>& includeColors,
                                               const std::vector<RGBAColor>& excludeColors, bool inverted,
                                               double tolerance, QSizeF canvasSize, const PlatformImage& image)
{
    if (includeColors.empty())
        return std::nullopt;
    const std::optional<QSize> pixels = canvasPixels(canvasSize);
    if (!pixels)
        return std::nullopt;
    // Drawn at the canvas pixel size, so one mask byte stands for one bitmap pixel at the same x
    // and y.
    const std::optional<QImage> bitmap = drawnAt(image, *pixels);
    if (!bitmap)
        return std::nullopt;
    const double t = clampedTolerance(tolerance);
    const qint64 width = pixels->width();
    const qint64 height = pixels->height();
    std::vector<std::uint8_t> mask(std::size_t(width * height), 0);

    // Rows are independent; each records its own selected extent.
    struct RowExtent {
        // -1 marks a row in which nothing was selected.
        qint64 minX = -1, maxX = -1;
    };
    // One entry per row, sized before the scan starts: bands write to different entries and
    // different mask rows, so they share nothing they would have to lock.
    std::vector<RowExtent> extents(static_cast<std::size_t>(height));
    const auto scanRow = [&](qint64 y) {
        const uchar* row = bitmap->constScanLine(int(y));
        std::uint8_t* out = mask.data() + y * width;
        RowExtent& extent = extents[std::size_t(y)];
        for (qint64 x = 0; x < width; ++x) {
            const uchar* pixel = row + 4 * x;
            // Passed over before `inverted` is looked at, so nearly transparent pixels stay
            // unselected in an inverted range too.
            if (pixel[3] < colorMatchMinimumAlpha)
                continue;
            const StraightColor color = straightColor(pixel);
            // Exclude colours are tested first and win over include colours. A pixel matching both
            // is left out normally and selected when inverted; one matching neither is likewise
            // selected only when inverted.
            const bool selected =
                matchesAny(color, excludeColors, t) ? inverted : matchesAny(color, includeColors, t) != inverted;
            if (!selected)
                continue;
            out[x] = 255;
            // The row is read from left to right, so the first selected x is the minimum and the
            // latest is the maximum.
            if (extent.minX < 0)
                extent.minX = x;
            extent.maxX = x;
        }
    };
    // Bands of some 64K pixels, on helpers at the caller's priority: the
    // window's thread waits for all of them when it asks.
    parallelRows(int(height), int(std::max<qint64>(1, 256 * 256 / std::max<qint64>(width, 1))),
                 [&](int first, int end) {
                     // A width of 1024 gives bands of 64 rows; above 65536 the division gives 0,
                     // which is raised to one row.
                     for (int y = first; y < end; ++y)
                         scanRow(y);
                 });

    // The extents are merged after all bands are done. Rows come in order, so the first one with a
    // selection sets minY and the last one sets maxY; maxX stays -1 when there is none.
    qint64 minX = width, maxX = -1, minY = -1, maxY = -1;
    for (qint64 y = 0; y < height; ++y) {
        const RowExtent& extent = extents[std::size_t(y)];
        if (extent.minX < 0)
            continue;
        minX = std::min(minX, extent.minX);
        maxX = std::max(maxX, extent.maxX);
        if (minY < 0)
            minY = y;
        maxY = y;
    }
    if (maxX < 0)
        return std::nullopt;
    return rasterSelectionInBox(width, height, std::move(mask), {minX, minY, maxX, maxY}, canvasSize);
}

std::vector<RGBAColor> sampleColors(const ImageEditorSelection& selection, QSizeF canvasSize,
                                    const PlatformImage& image)
{
    if (!image.hasBitmap())
        return {};
    const std::optional<ImageEditorSelectionMask> mask = rasterizedMask(selection, canvasSize);
    if (!mask || !mask->isWellFormed())
        return {};
    // The image is drawn at the mask's size, not the other way round, so that both are indexed
    // alike.
    const std::optional<QImage> pixels = drawnAt(image, QSize(int(mask->width), int(mask->height)));
    if (!pixels)
        return {};
    const std::span<const std::uint8_t> bytes(pixels->constBits(), std::size_t(pixels->sizeInBytes()));
    // The stride goes along with the bytes because it belongs to the QImage and is not derived
    // from the mask's width.
    return selectedPixelColorSamples(mask->width, mask->height, mask->alpha.span(), bytes, pixels->bytesPerLine());
}

std::optional<ImageEditorSelection> grown(const ImageEditorSelection& selection, double tolerance, QSizeF canvasSize,
                                          const PlatformImage& image)
{
    if (!image.hasBitmap())
        return std::nullopt;
    // Growing works on the image's own pixels, not the canvas grid, so neighbours are real
    // neighbours in the image and the result has the image's resolution.
    const qint64 width = std::max(image.bitmap.width(), 1);
    const qint64 height = std::max(image.bitmap.height(), 1);
    const std::optional<ImageEditorSelectionMask> rasterized = rasterizedMask(selection, canvasSize);
    if (!rasterized || !rasterized->isWellFormed())
        return std::nullopt;
    // The seed mask on the image's own grid.
    const std::optional<PlatformImage> seedImage = grayscaleImageFitted(
        rasterized->width, rasterized->height, rasterized->alpha.span(), false, QSizeF(double(width), double(height)));
    if (!seedImage)
        return std::nullopt;
    const std::optional<QImage> seedBitmap = drawnAt(*seedImage, QSize(int(width), int(height)));
    const std::optional<QImage> pixels = drawnAt(image, QSize(int(width), int(height)));
    if (!seedBitmap || !pixels)
        return std::nullopt;
    std::vector<std::uint8_t> seeds(std::size_t(width * height));
    for (qint64 y = 0; y < height; ++y) {
        const uchar* row = seedBitmap->constScanLine(int(y));
        // The fourth byte is alpha, which is taken as the seed mask's coverage.
        for (qint64 x = 0; x < width; ++x)
            seeds[std::size_t(y * width + x)] = row[4 * x + 3];
    }
    const std::span<const std::uint8_t> bytes(pixels->constBits(), std::size_t(pixels->sizeInBytes()));
    const std::vector<RGBAColor> samples =
        selectedPixelColorSamples(width, height, seeds, bytes, pixels->bytesPerLine());
    if (samples.empty())
        return std::nullopt;
    const double t = clampedTolerance(tolerance);

    std::vector<std::uint8_t> grownMask(seeds.size(), 0);
    std::vector<qint64> queue;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        // Any coverage above 0 makes a seed, whatever the pixel's colour or alpha: a seed byte of
        // 1 becomes 255 in the result.
        if (seeds[i] != 0) {
            grownMask[i] = 255;
            queue.push_back(qint64(i));
        }
    }
    const auto visit = [&](qint64 x, qint64 y) {
        const std::size_t index = std::size_t(y * width + x);
        // Pixels are marked when queued, not when taken out, so none is queued twice and the queue
        // holds at most width * height entries.
        if (grownMask[index] != 0)
            return;
        const uchar* pixel = pixels->constScanLine(int(y)) + 4 * x;
        if (pixel[3] < colorMatchMinimumAlpha || !matchesAny(straightColor(pixel), samples, t))
            return;
        grownMask[index] = 255;
        queue.push_back(qint64(index));
    };
    // The queue grows while it is walked, so it is read by index; an iterator would be invalidated
    // when push_back reallocates.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        // Undoes y * width + x: with a width of 10, index 23 is x 3, y 2.
        const qint64 x = queue[head] % width;
        const qint64 y = queue[head] / width;
        // The edge tests keep a step left from column 0 from landing on the end of the row above.
        if (x >= 1)
            visit(x - 1, y);
        if (x + 1 < width)
            visit(x + 1, y);
        if (y >= 1)
            visit(x, y - 1);
        if (y + 1 < height)
            visit(x, y + 1);
    }
    ImageEditorSelectionMask result{width, height, SharedBytes(std::move(grownMask))};
    // Measured before the mask is moved into the selection.
    const std::optional<QRectF> bounds = canvasBounds(result, canvasSize);
    if (!bounds)
        return std::nullopt;
    return ImageEditorSelection::fromRasterMask(std::move(result), *bounds);
}

} // namespace nilt
