/*
 * Lays source pixels over a layer through a coverage map, in two ways. compositeSourceBox() is a
 * source-over blend, where transparent source pixels change nothing. The history functions instead
 * fade from the layer to the source, so a transparent source pixel erases;
 * compositeHistorySourceLayer() first places the source in the layer's pixels, while
 * compositeHistorySourceOverBox() expects that done. All take premultiplied bytes, blend on
 * straight colours and write premultiplied bytes back.
 */
#include "render/selection/ImageEditorMaskedCompositing.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "pixels/ImageEditorSmoothTurn.h"
#include "pixels/PixelMath.h"
#include "platform/PixelWorkCount.h"
#include "platform/RectMath.h"
#include "render/ImageEditorBlendModeMath.h"
#include "render/ImageEditorDissolvePattern.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nilt {
namespace {

// A pixel with its colour divided by alpha, in units of 0 to 1, as the blend modes take it.
struct Straight {
    BlendRGB color;
    double alpha = 0;
};

Straight straightOf(const std::uint8_t* pixel)
{
    const double alpha = pixel[3] / 255.0;
    // A clear pixel has no colour to recover; returning zeros avoids a division by zero.
    if (alpha == 0)
        return {{0, 0, 0}, 0};
    return {{pixel[0] / 255.0 / alpha, pixel[1] / 255.0 / alpha, pixel[2] / 255.0 / alpha}, alpha};
}

// The history source laid over the pixels of `box` (positions in the
// layer's pixels, which the dissolve pattern is fixed to): `pixels`,
// `placed` and `coverage` start at the box's top left, rows the given
// strides apart.
void blendHistorySourceRows(std::uint8_t* pixels, qsizetype stride, const std::uint8_t* placed, qsizetype placedStride,
                            const std::uint8_t* coverage, qsizetype coverageStride, const QRect& box,
                            ImageEditorBlendMode mode, double opacity)
{
    // NaN counts as zero opacity, so nothing is drawn. Values above 1 are caught later by the cap
    // on q.
    const double o = std::isnan(opacity) ? 0 : opacity;
    for (qint64 y = box.top(); y <= box.bottom(); ++y) {
        const std::uint8_t* weights = coverage + (y - box.top()) * coverageStride;
        std::uint8_t* row = pixels + (y - box.top()) * stride;
        const std::uint8_t* sources = placed + (y - box.top()) * placedStride;
        for (qint64 x = box.left(); x <= box.right(); ++x) {
            const qint64 i = x - box.left();
            const double c = weights[i] / 255.0 * o;
            if (!(c > 0))
                continue;
            double q = c;
            if (mode == ImageEditorBlendMode::dissolve) {
                // Dissolve decides per pixel: it either takes the source fully or leaves the
                // pixel. Full coverage skips the pattern, so no holes appear there. The threshold
                // is compared with coverage times opacity, without the source's alpha.
                if (c < 1 && !(c > dissolveValue(std::uint64_t(x), std::uint64_t(y))))
                    continue;
                q = 1;
            }
            q = std::min(q, 1.0);
            std::uint8_t* pxl = row + 4 * i;
            const Straight b = straightOf(pxl);
            const Straight s = straightOf(sources + 4 * i);
            const BlendRGB blended = blendPixel(mode, b.color, s.color);
            const auto channel = [&](double sc, std::uint8_t backdrop, double mixed) {
                // A cross-fade: q of the blended source plus 1 - q of the old premultiplied byte.
                // With q = 0.5, a source alpha of 0.5 and an opaque backdrop, the new alpha is
                // 0.25 + 0.5 = 0.75, so the layer can lose alpha here.
                return q * s.alpha * ((1 - b.alpha) * sc + b.alpha * mixed) + (1 - q) * (backdrop / 255.0);
            };
            const std::uint8_t br = pxl[0];
            const std::uint8_t bg = pxl[1];
            const std::uint8_t bb = pxl[2];
            pxl[0] = PixelMath::byteFromUnit(channel(s.color.red, br, blended.red));
            pxl[1] = PixelMath::byteFromUnit(channel(s.color.green, bg, blended.green));
            pxl[2] = PixelMath::byteFromUnit(channel(s.color.blue, bb, blended.blue));
            pxl[3] = PixelMath::byteFromUnit(q * s.alpha + (1 - q) * b.alpha);
        }
    }
}

} // namespace

std::optional<PlatformImage> compositeSourcePixels(const PlatformImage& coverage, ImageEditorBlendMode mode,
                                                   const PlatformImage& layerImage,
                                                   std::span<const std::uint8_t> source, double opacity)
{
    const std::optional<QSize> pixels = pixelSizeForPoints(layerImage.size);
    if (!pixels)
        return std::nullopt;
    const qint64 w = pixels->width();
    const qint64 h = pixels->height();
    // The source has to match the layer's pixel count exactly, since the row strides below are
    // derived from the width alone.
    if (qint64(source.size()) != w * h * 4)
        return std::nullopt;
    std::optional<std::vector<std::uint8_t>> destination =
        ImageEditorRGBAImage::premultipliedBytes(layerImage, int(w), int(h));
    if (!destination)
        return std::nullopt;
    // The coverage image counts through its alpha, brought to one byte per layer pixel; the size
    // check protects the unchecked reads in compositeSourceBox.
    const std::optional<ImageEditorSelectionMask> mask = maskFromImageAlpha(w, h, coverage);
    if (!mask || !mask->isWellFormed() || qint64(mask->alpha.size()) != w * h)
        return std::nullopt;
    compositeSourceBox(QRect(0, 0, int(w), int(h)), destination->data(), qsizetype(w * 4), source.data(),
                       qsizetype(w * 4), mask->alpha.data(), mode, opacity);
    return ImageEditorRGBAImage::image(int(w), int(h), *destination, layerImage.size);
}

// Each pointer starts at the box's top left. Coverage has no stride of its own: its rows are
// exactly as wide as the box.
void compositeSourceBox(const QRect& box, std::uint8_t* pixels, qsizetype stride, const std::uint8_t* source,
                        qsizetype sourceStride, const std::uint8_t* coverage, ImageEditorBlendMode mode, double opacity)
{
    const double o = PixelMath::clampedOpacity(opacity);
    const qint64 w = box.width();
    for (qint64 y = 0; y < box.height(); ++y) {
        std::uint8_t* row = pixels + y * stride;
        const std::uint8_t* sourceRow = source + y * sourceStride;
        const std::uint8_t* weights = coverage + y * w;
        for (qint64 x = 0; x < w; ++x) {
            const double c = weights[x] / 255.0 * o;
            if (c == 0)
                continue;
            const Straight s = straightOf(sourceRow + 4 * x);
            // The source's own alpha takes part in the weight, so clear source pixels are skipped
            // and the backdrop stays, unlike in the history blend.
            double e = s.alpha * c;
            if (e == 0)
                continue;
            if (mode == ImageEditorBlendMode::dissolve) {
                // The box offset is added so that the pattern stays fixed to the layer:
                // compositing a part gives the same dots as compositing the whole.
                if (e < 1 && !(e > dissolveValue(std::uint64_t(box.left() + x), std::uint64_t(box.top() + y))))
                    continue;
                e = 1;
            }
            std::uint8_t* px = row + 4 * x;
            const Straight b = straightOf(px);
            const BlendRGB blended = blendPixel(mode, b.color, s.color);
            const auto channel = [&](double sc, double bc, double mixed) {
                // Source-over with premultiplied output; the blend mode counts only as far as the
                // backdrop is opaque. A source alpha of 0.5 at half coverage gives e = 0.25: an
                // opaque backdrop keeps alpha 1, and an empty one ends at 0.25.
                return e * ((1 - b.alpha) * sc + b.alpha * mixed) + b.alpha * (1 - e) * bc;
            };
            px[0] = PixelMath::byteFromUnit(channel(s.color.red, b.color.red, blended.red));
            px[1] = PixelMath::byteFromUnit(channel(s.color.green, b.color.green, blended.green));
            px[2] = PixelMath::byteFromUnit(channel(s.color.blue, b.color.blue, blended.blue));
            px[3] = PixelMath::byteFromUnit(e + b.alpha * (1 - e));
        }
    }
}

namespace {

// The history source's pixels over the layer's frame, drawn into the
// layer's cleared bitmap where the two frames overlap.
void placeHistorySource(PlatformImage& placed, const PlatformImage& source, const QRectF& sourceFrame,
                        const QRectF& layerFrame)
{
    // Returning early leaves the bitmap clear, and the blend that follows then fades the covered
    // pixels towards transparent.
    if (!(sourceFrame.width() > 0) || !(sourceFrame.height() > 0) || !source.hasBitmap() || !(source.size.width() > 0)
        || !(source.size.height() > 0))
        return;
    const std::optional<QRectF> overlap = RectMath::intersection(sourceFrame, layerFrame);
    if (!overlap || !(overlap->width() > 0) || !(overlap->height() > 0))
        return;
    const QRectF& g = *overlap;
    // Three spaces meet here: canvas units of the frames, points of the images, and pixels of the
    // bitmaps. lx and ly go from canvas to layer points, px and py from canvas to source points,
    // and bx and by on to source pixels.
    const double lx = placed.size.width() / layerFrame.width();
    const double ly = placed.size.height() / layerFrame.height();
    const double px = source.size.width() / sourceFrame.width();
    const double py = source.size.height() / sourceFrame.height();
    // The source rectangle in the source bitmap's own pixels.
    const double bx = source.bitmap.width() / source.size.width();
    const double by = source.bitmap.height() / source.size.height();
    // Example: a 100 wide source frame with a 200 point image and a 400 pixel bitmap has px = 2
    // and bx = 2, so an overlap starting 10 units in begins at pixel 40.
    const QRectF from((g.left() - sourceFrame.left()) * px * bx, (g.top() - sourceFrame.top()) * py * by,
                      g.width() * px * bx, g.height() * py * by);
    const QRectF to((g.left() - layerFrame.left()) * lx, (g.top() - layerFrame.top()) * ly, g.width() * lx,
                    g.height() * ly);
    // The layer's points to its pixels, as the painter of a rendered image
    // scales.
    QTransform world;
    world.scale(placed.bitmap.width() / placed.size.width(), placed.bitmap.height() / placed.size.height());
    // Laid by our own helpers where they lay the painter's bytes, rather
    // than the painter's fill on Qt's pool.
    if (drewTransformedPartInto(placed.bitmap, source.bitmap, from, world, to, false))
        return;
    QPainter painter(&placed.bitmap);
    painter.setTransform(world);
    // Source mode writes colour and alpha as they are instead of blending them with the bitmap.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(to, source.bitmap, from);
}

} // namespace

std::optional<PlatformImage> compositeHistorySourceLayer(const PlatformImage& source,
                                                         std::span<const std::uint8_t> coverage,
                                                         ImageEditorBlendMode mode, const QRectF& sourceFrame,
                                                         const QRectF& layerFrame, double opacity,
                                                         const PlatformImage& layerImage)
{
    // Both sides are divisors when the source is placed, so an empty or NaN frame stops here.
    if (!(layerFrame.width() > 0) || !(layerFrame.height() > 0))
        return std::nullopt;
    countPixelsWorked(std::int64_t(coverage.size()));
    // The empty paint callback gives a blank bitmap of the layer's size. Parts of the layer
    // outside the source frame stay blank.
    std::optional<PlatformImage> placed =
        ImageEditorImageProcessing::renderedImage(layerImage.size, [](QPainter&, const QRectF&) {});
    if (!placed)
        return std::nullopt;
    placeHistorySource(*placed, source, sourceFrame, layerFrame);
    const std::optional<QSize> pixels = pixelSizeForPoints(layerImage.size);
    if (!pixels)
        return std::nullopt;
    const qint64 w = pixels->width();
    const qint64 h = pixels->height();
    std::optional<std::vector<std::uint8_t>> destination =
        ImageEditorRGBAImage::premultipliedBytes(layerImage, int(w), int(h));
    // Read at the same pixel size as the destination, so one index addresses the same spot in both
    // buffers and in the coverage.
    const std::optional<std::vector<std::uint8_t>> placedBytes =
        ImageEditorRGBAImage::premultipliedBytes(*placed, int(w), int(h));
    if (!destination || !placedBytes || qint64(coverage.size()) != w * h)
        return std::nullopt;
    blendHistorySourceRows(destination->data(), w * 4, placedBytes->data(), w * 4, coverage.data(), w,
                           QRect(0, 0, int(w), int(h)), mode, opacity);
    return ImageEditorRGBAImage::image(int(w), int(h), *destination, layerImage.size);
}

bool compositeHistorySourceOverBox(std::uint8_t* boxPixels, qsizetype stride, const QRect& box,
                                   std::span<const std::uint8_t> placed, std::span<const std::uint8_t> coverage,
                                   ImageEditorBlendMode mode, double opacity)
{
    // Positions are cast to unsigned for the dissolve pattern, so negative ones are refused.
    // Refusals come before the first write and leave the pixels as they were.
    if (box.isEmpty() || box.left() < 0 || box.top() < 0)
        return false;
    // Widened before multiplying, since the area of a large box can exceed int.
    const auto count = std::size_t(box.width()) * std::size_t(box.height());
    if (placed.size() != count * 4 || coverage.size() != count)
        return false;
    countPixelsWorked(std::int64_t(count));
    // Placed pixels and coverage are packed to the box's width, while boxPixels may point into a
    // larger image through its own stride.
    blendHistorySourceRows(boxPixels, stride, placed.data(), box.width() * 4, coverage.data(), box.width(), box, mode,
                           opacity);
    return true;
}

} // namespace nilt
