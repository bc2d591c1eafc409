/*
 * Cuts covered pixels out of a premultiplied RGBA buffer, lays them down at an offset, and
 * enlarges layers so shifted pixels have room to land. For a move, movedPixels boxes the coverage,
 * cuts through cutPixels, then pastes from the untouched input, using sourceOver for whole offsets
 * and the fractional compositor otherwise. For growth, the two layerExpandedFor functions turn a
 * selection into a canvas rectangle, and grownToCover sizes the new bitmap with expansion before
 * painting the old image into it. Nothing is stored between calls, and inputs are never changed in
 * place. An empty optional means failure, while an unchanged layer means there was nothing to
 * grow.
 */
#include "selection/ImageEditorPixelSelectionMovePixels.h"

#include "document/selection/ImageEditorSelectionRasterization.h"
#include "pixels/ImageEditorMaskSampling.h"
#include "pixels/ImageEditorPixelMoveCoverageBounds.h"
#include "platform/RectMath.h"
#include "render/layers/ImageEditorFractionalPixelMove.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nilt {

namespace ImageEditorPremultipliedPixelCompositing {

void sourceOver(std::span<const std::uint8_t> source, std::size_t sourcePixel, std::span<std::uint8_t> destination,
                std::size_t destinationPixel, double opacity)
{
    // Testing the end of each pixel rather than its start also refuses a last pixel that is cut
    // short.
    if (!std::isfinite(opacity) || (sourcePixel + 1) * 4 > source.size()
        || (destinationPixel + 1) * 4 > destination.size())
        return;
    const double o = std::clamp(opacity, 0.0, 1.0);
    const std::uint8_t* s = source.data() + sourcePixel * 4;
    std::uint8_t* d = destination.data() + destinationPixel * 4;
    // Premultiplied bytes let colour and alpha share one formula. An opaque source byte of 200 at
    // opacity 0.5 over 100 gives k = 0.5 and 100 × 0.5 + 200 × 0.5 = 150.
    const double k = 1 - s[3] / 255.0 * o;
    // The clamp matters for a source whose colour exceeds its alpha: 255 with alpha 0 over 255
    // would sum to 510 and wrap in the byte cast.
    for (int c = 0; c < 4; ++c)
        d[c] = std::uint8_t(std::clamp(std::round(d[c] * k + s[c] * o), 0.0, 255.0));
}

} // namespace ImageEditorPremultipliedPixelCompositing

namespace ImageEditorPixelSelectionMovePixels {

bool isWithinPixelLimit(qint64 width, qint64 height)
{
    // Dividing the limit by the height avoids a width × height product that could overflow; the
    // sign tests come first, so the divisor is never zero.
    return width > 0 && height > 0
           && width <= qint64(std::floor(ImageEditorMaskSampling::maximumPixelCount / double(height)));
}

std::vector<std::uint8_t> cutPixels(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> coverage,
                                    int width, const ImageEditorPixelMoveCoverageBounds& box)
{
    std::vector<std::uint8_t> result(pixels.begin(), pixels.end());
    // The box is half open and is not checked against the buffer, so the caller must pass one that
    // lies inside it.
    for (int y = box.rows.lower; y < box.rows.upper; ++y) {
        for (int x = box.columns.lower; x < box.columns.upper; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (coverage[i] == 0)
                continue;
            // Coverage 51 keeps 0.8 of a pixel, turning 200 into 160; 255 clears it. Scaling alpha
            // along with colour keeps the pixel premultiplied.
            const double keep = 1 - coverage[i] / 255.0;
            for (std::size_t c = 0; c < 4; ++c)
                result[i * 4 + c] = std::uint8_t(std::round(result[i * 4 + c] * keep));
        }
    }
    return result;
}

std::optional<std::vector<std::uint8_t>> movedPixels(std::span<const std::uint8_t> pixels,
                                                     std::span<const std::uint8_t> coverage, int width, int height,
                                                     double dx, double dy)
{
    if (width <= 0 || height <= 0 || !std::isfinite(dx) || !std::isfinite(dy))
        return std::nullopt;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (coverage.size() != count || pixels.size() != count * 4)
        return std::nullopt;
    // A shift by the full width or height already pushes everything out, so the clamp loses
    // nothing, and it keeps the int conversions below in range.
    dx = std::clamp(dx, -double(width), double(width));
    dy = std::clamp(dy, -double(height), double(height));
    const std::optional<ImageEditorPixelMoveCoverageBounds> bounds =
        ImageEditorPixelMoveCoverageBounds::ofMask(coverage, width, height);
    // A zero offset has to leave before the cut, since cutting and pasting in place is not neutral
    // for partly covered pixels. An opaque byte of 200 under coverage 128 is cut to 100 and would
    // come back as 150.
    if ((dx == 0 && dy == 0) || !bounds)
        return std::vector<std::uint8_t>(pixels.begin(), pixels.end());
    std::vector<std::uint8_t> result = cutPixels(pixels, coverage, width, *bounds);
    const double tolerance = ImageEditorFractionalPixelMove::integerOffsetTolerance;
    // Both axes must be close to whole numbers to copy pixel for pixel; one fractional axis sends
    // the whole move to the resampling branch.
    if (std::abs(dx - std::round(dx)) <= tolerance && std::abs(dy - std::round(dy)) <= tolerance) {
        const int ox = int(std::round(dx));
        const int oy = int(std::round(dy));
        for (int y = bounds->rows.lower; y < bounds->rows.upper; ++y) {
            const int ty = y + oy;
            if (ty < 0 || ty >= height)
                continue;
            for (int x = bounds->columns.lower; x < bounds->columns.upper; ++x) {
                const int tx = x + ox;
                const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
                // Pixels landing outside the buffer are dropped although they were already cut,
                // which is why a layer is grown before its pixels are moved.
                if (tx < 0 || tx >= width || coverage[i] == 0)
                    continue;
                // Reads from the input, not from the result: with an offset of 1, column 5 is
                // pasted onto column 6 before column 6 has its turn, so reading the result would
                // smear pixels along.
                ImageEditorPremultipliedPixelCompositing::sourceOver(
                    pixels, i, result, std::size_t(ty) * std::size_t(width) + std::size_t(tx), coverage[i] / 255.0);
            }
        }
    } else {
        ImageEditorFractionalPixelMove::compositeShifted(pixels, coverage, width, height, bounds, result, dx, dy);
    }
    return result;
}

std::optional<Expansion> expansion(const ImageEditorLayer& layer, const QRectF& rect)
{
    const QRectF frame = RectMath::standardized(layer.frame);
    const QSizeF size = layer.image.size;
    const double values[] = {frame.x(),     frame.y(), frame.width(), frame.height(), size.width(),
                             size.height(), rect.x(),  rect.y(),      rect.width(),   rect.height()};
    if (!std::ranges::all_of(values, [](double v) { return std::isfinite(v); }) || !(frame.width() > 0)
        || !(frame.height() > 0) || !(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    const QRectF target = RectMath::standardized(rect);
    // Built from the edges because QRectF::united ignores a rectangle whose width and height are
    // both zero, whereas here such a target still extends the frame.
    const QRectF united(QPointF(std::min(frame.left(), target.left()), std::min(frame.top(), target.top())),
                        QPointF(std::max(frame.right(), target.right()), std::max(frame.bottom(), target.bottom())));
    const double sx = size.width() / frame.width();
    const double sy = size.height() / frame.height();
    // Margins are rounded up to whole pixels so the old image can sit at an integer origin without
    // resampling. With 200 pixels over 100 units, reaching 10.3 units to the left needs 20.6
    // pixels and gets 21.
    const double left = std::ceil(std::max(0.0, (frame.left() - united.left()) * sx));
    const double top = std::ceil(std::max(0.0, (frame.top() - united.top()) * sy));
    const double right = std::ceil(std::max(0.0, (united.right() - frame.right()) * sx));
    const double bottom = std::ceil(std::max(0.0, (united.bottom() - frame.bottom()) * sy));
    // Huge offsets (automation can send any) end here at the pixel limit
    // rather than in an allocation.
    const std::optional<QSize> pixels =
        ImageEditorMaskSampling::pixelSize(size.width() + left + right, size.height() + top + bottom);
    if (!pixels)
        return std::nullopt;
    // The frame is derived back from the whole pixel counts, so the density stays the same: those
    // 21 pixels at 2 per unit move the left edge by 10.5 units, not 10.3.
    const QRectF grown(frame.left() - left / sx, frame.top() - top / sy, pixels->width() / sx, pixels->height() / sy);
    return Expansion{grown, *pixels, QPoint(int(left), int(top))};
}

// The layer with frame and image enlarged to cover `rect` at its own
// density, old pixels kept at their canvas place; the layer itself when it
// already covers it.
static std::optional<ImageEditorLayer> grownToCover(const ImageEditorLayer& layer, const QRectF& rect)
{
    const std::optional<Expansion> grown = expansion(layer, rect);
    if (!grown)
        return std::nullopt;
    if (RectMath::equal(grown->frame, RectMath::standardized(layer.frame)))
        return layer;
    std::optional<QImage> bitmap = makeWorkingBitmap(grown->pixelSize);
    if (!bitmap || !layer.image.hasBitmap())
        return std::nullopt;
    {
        QPainter painter(&*bitmap);
        // Source mode replaces the destination instead of blending with it, so translucent pixels
        // arrive with their own alpha.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(grown->origin, layer.image.pixelSize()), toWorkingFormat(layer.image.bitmap));
    }
    ImageEditorLayer result = layer;
    result.image = PlatformImage(QSizeF(grown->pixelSize), std::move(*bitmap));
    result.frame = grown->frame;
    // The unlinked flag goes on a scratch copy describing the layer before growth; the result was
    // copied earlier with the caller's own setting. If apply fails, the grown layer is discarded.
    ImageEditorLayer source = layer;
    source.isMaskLinked = false;
    if (!ImageEditorFractionalPixelMove::apply(source, result))
        return std::nullopt;
    return result;
}

std::optional<ImageEditorLayer> layerExpandedForMove(const ImageEditorLayer& layer,
                                                     const ImageEditorSelection& selection, QSizeF delta,
                                                     QSizeF canvasSize, double feather)
{
    if (!std::isfinite(delta.width()) || !std::isfinite(delta.height()) || !std::isfinite(feather))
        return std::nullopt;
    const std::optional<QRectF> bounds = boundsInCanvas(selection, canvasSize);
    if (!bounds)
        return layer;
    const QRectF frame = RectMath::standardized(layer.frame);
    // A feather can give weight to pixels outside the selection's bounds, so the whole frame
    // counts as movable. Without one, only the part of the selection over the frame can travel.
    std::optional<QRectF> region = frame;
    if (!(feather > 0))
        region = RectMath::intersection(RectMath::standardized(*bounds), frame);
    if (!region || region->isEmpty())
        return layer;
    // Only the shifted region is passed, as growth joins it with the old frame. With a frame of 0
    // to 100, a selection of 80 to 100 and a shift of 30, the region is 110 to 130 and the layer
    // grows to reach 130.
    return grownToCover(layer, region->translated(delta.width(), delta.height()));
}

std::optional<ImageEditorLayer> layerExpandedForTransform(const ImageEditorLayer& layer,
                                                          const ImageEditorSelection& selection,
                                                          const std::optional<ImageEditorSelection>& second,
                                                          const std::optional<QRectF>& destination, QSizeF canvasSize,
                                                          double feather)
{
    if (!std::isfinite(feather))
        return std::nullopt;
    // A feather of 4 widens each side by 12 units; zero or a negative feather adds nothing.
    const double margin = feather > 0 ? 3 * feather : 0;
    const auto widened = [margin](const QRectF& r) {
        return RectMath::standardized(r).adjusted(-margin, -margin, margin, margin);
    };
    const std::optional<QRectF> bounds = boundsInCanvas(selection, canvasSize);
    // Unlike the move, which hands back the layer, a selection without bounds is a failure here. A
    // second selection without bounds is merely left out.
    if (!bounds)
        return std::nullopt;
    QRectF region = widened(*bounds);
    if (second) {
        if (const std::optional<QRectF> more = boundsInCanvas(*second, canvasSize))
            region = region.united(widened(*more));
    }
    std::optional<QRectF> covered;
    if (!destination) {
        covered = RectMath::intersection(region, QRectF(QPointF(0, 0), canvasSize));
    } else {
        const QRectF d = *destination;
        // isEmpty also holds for a negative width or height, so a flipped destination is refused,
        // not straightened.
        if (!std::isfinite(d.x()) || !std::isfinite(d.y()) || !std::isfinite(d.width()) || !std::isfinite(d.height())
            || d.isEmpty())
            return std::nullopt;
        covered = region.united(widened(d));
    }
    if (!covered || covered->isEmpty())
        return std::nullopt;
    return grownToCover(layer, *covered);
}

} // namespace ImageEditorPixelSelectionMovePixels

} // namespace nilt
