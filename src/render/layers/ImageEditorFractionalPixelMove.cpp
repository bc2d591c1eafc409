/*
 * Keeps masks in place on the canvas when a layer's frame or image changes, and composites pixels
 * shifted by a fraction. For masks, placement() expresses the source frame in the units of a
 * bitmap covering the copy's frame; apply() uses it once for the vector mask, in image units, and
 * once for the raster mask, at that mask's own pixel size. compositeShifted() stands apart: it
 * works on raw premultiplied bytes and samples backwards from each destination pixel.
 */
#include "render/layers/ImageEditorFractionalPixelMove.h"

#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorMaskSampling.h"
#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nilt::ImageEditorFractionalPixelMove {

namespace {

// Exact equality; QRectF's and QSizeF's own comparisons are fuzzy.
bool sameRect(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}
bool sameSize(QSizeF a, QSizeF b) { return a.width() == b.width() && a.height() == b.height(); }

// The mask's size carried onto the copy's frame at the mask's density over
// the source frame.
std::optional<QSize> carriedMaskPixelSize(const PlatformImage& mask, const QRectF& sourceFrame, const QRectF& copyFrame)
{
    // Standardizing turns negative widths and heights positive; the negated comparisons below also
    // reject NaN.
    const QRectF a = RectMath::standardized(sourceFrame);
    if (!(a.width() > 0) || !(a.height() > 0))
        return std::nullopt;
    // The denser axis decides for both, so no detail is lost. A 200 × 100 mask over a 100 × 50
    // frame has k = 2, and a 150 × 50 copy frame then needs 300 × 100 pixels.
    const double k = std::max(mask.size.width() / a.width(), mask.size.height() / a.height());
    const QRectF b = RectMath::standardized(copyFrame);
    const double width = std::max(std::round(b.width() * k), 1.0);
    const double height = std::max(std::round(b.height() * k), 1.0);
    return ImageEditorMaskSampling::pixelSize(width, height);
}

// Divides by the source size, so it relies on placement() having refused an image without area.
QPointF mapped(QPointF p, const Placement& placement)
{
    const QRectF& r = placement.targetRect;
    return {r.x() + p.x() / placement.sourceSize.width() * r.width(),
            r.y() + p.y() / placement.sourceSize.height() * r.height()};
}

ImageEditorPathAnchor mapped(const ImageEditorPathAnchor& anchor, const Placement& placement)
{
    ImageEditorPathAnchor result = anchor;
    result.point = mapped(anchor.point, placement);
    // Missing controls stay missing rather than becoming a point at the origin.
    if (anchor.inControl)
        result.inControl = mapped(*anchor.inControl, placement);
    if (anchor.outControl)
        result.outControl = mapped(*anchor.outControl, placement);
    return result;
}

} // namespace

std::optional<Placement> placement(const ImageEditorLayer& source, const ImageEditorLayer& copy, QSizeF targetSize)
{
    const QSizeF z = source.image.size;
    const QRectF a = RectMath::standardized(source.frame);
    const QRectF b = RectMath::standardized(copy.frame);
    if (!(z.width() > 0) || !(z.height() > 0) || !(b.width() > 0) || !(b.height() > 0))
        return std::nullopt;
    const double kx = targetSize.width() / b.width();
    const double ky = targetSize.height() / b.height();
    // Example: source frame (10, 10, 100, 50), copy frame (0, 0, 200, 100) and a 400 × 200 target
    // give a factor of 2 and the rect (20, 20, 200, 100). The flipped rect below then starts at y
    // = 200 - 120 = 80.
    const QRectF target((a.x() - b.x()) * kx, (a.y() - b.y()) * ky, a.width() * kx, a.height() * ky);
    const QRectF draw(target.x(), targetSize.height() - (target.y() + target.height()), target.width(),
                      target.height());
    // Huge but finite frames can still overflow in the products above, so the results are tested
    // rather than the inputs.
    for (double v : {target.left(), target.top(), target.x() + target.width(), target.y() + target.height(), draw.y(),
                     z.width(), z.height()}) {
        if (!std::isfinite(v))
            return std::nullopt;
    }
    return Placement{z, target, draw};
}

ImageEditorShapeContent mappedVectorMask(const ImageEditorShapeContent& mask, const Placement& placement)
{
    ImageEditorShapeContent result = mask;
    for (QPointF& p : result.pathPoints)
        p = mapped(p, placement);
    for (ImageEditorPathAnchor& anchor : result.pathAnchors)
        anchor = mapped(anchor, placement);
    for (ImageEditorSubpath& subpath : result.pathSubpaths) {
        for (ImageEditorPathAnchor& anchor : subpath)
            anchor = mapped(anchor, placement);
    }
    return result;
}

bool apply(const ImageEditorLayer& source, ImageEditorLayer& copy)
{
    if (source.isGroup() || source.isMaskLinked)
        return true;
    // Same frame and same image size mean the same mask coordinates, so both masks can be taken
    // over without resampling.
    if (sameRect(copy.frame, source.frame) && sameSize(copy.image.size, source.image.size)) {
        copy.setMask(source.mask);
        copy.vectorMask = source.vectorMask;
        return true;
    }
    if (!source.mask && !source.vectorMask)
        return true;
    // Vector mask points live in the image's space, so this placement targets the copy's image
    // size, while the raster mask below gets one for its own pixel size.
    const auto imagePlacement = placement(source, copy, copy.image.size);
    if (!imagePlacement)
        return false;

    std::optional<PlatformImage> newMask;
    if (const auto& mask = source.mask) {
        const auto size = carriedMaskPixelSize(*mask, source.frame, copy.frame);
        if (!size)
            return false;
        const auto maskPlacement = placement(source, copy, QSizeF(*size));
        if (!maskPlacement)
            return false;
        // Reached when just the image size changed: a mask that keeps its pixel size over the same
        // frame is reused, which avoids the blur of a redraw.
        if (sameRect(copy.frame, source.frame) && sameSize(mask->size, QSizeF(*size))) {
            newMask = *mask;
        } else {
            // Laid by our own helpers where they lay the painter's bytes,
            // rather than the painter's fill on Qt's pool.
            newMask = ImageEditorImageProcessing::redrawnImageInRect(*mask, QSizeF(*size), maskPlacement->drawRect);
            if (!newMask)
                return false;
        }
    }

    // The copy is first written here, after every step that can fail, which is what leaves it
    // unchanged on false. Without a source raster mask the copy keeps the raster mask it has.
    if (newMask)
        copy.setMask(std::move(newMask));
    copy.vectorMask =
        source.vectorMask ? std::optional(mappedVectorMask(*source.vectorMask, *imagePlacement)) : std::nullopt;
    return true;
}

// Source and destination must not overlap: the taps would otherwise read pixels that this loop has
// already composited.
void compositeShifted(std::span<const uchar> source, std::span<const uchar> coverage, int width, int height,
                      const std::optional<ImageEditorPixelMoveCoverageBounds>& sourceBounds,
                      std::span<uchar> destination, double dx, double dy)
{
    if (width <= 0 || height <= 0 || !std::isfinite(dx) || !std::isfinite(dy))
        return;
    const std::int64_t pixels = std::int64_t(width) * height;
    // Dividing the buffer sizes instead of multiplying the dimensions keeps the checks free of
    // overflow.
    if (std::int64_t(coverage.size()) / width < height || std::int64_t(source.size()) / 4 < pixels
        || std::int64_t(destination.size()) / 4 < pixels)
        return;
    // Bounds passed by the caller save a scan of the coverage. They limit the visited rectangle,
    // so bounds that are too small would cut off pixels.
    const std::optional<ImageEditorPixelMoveCoverageBounds> bounds =
        sourceBounds ? sourceBounds : ImageEditorPixelMoveCoverageBounds::ofMask(coverage, width, height);
    if (!bounds)
        return;
    const auto target = ImageEditorPixelMoveCoverageBounds::shifted(width, height, *bounds, dx, dy);
    if (!target)
        return;

    // Adds the two taps of one source row. Taps outside the image count as transparent and are not
    // clamped to the edge, so a shifted border fades out.
    const auto tapRow = [&](int row, double rowWeight, int tx, double fx, double acc[4]) {
        if (row < 0 || row >= height || rowWeight == 0)
            return;
        const std::size_t rowStart = std::size_t(row) * std::size_t(width);
        for (const auto& [column, columnWeight] : {std::pair{tx, 1 - fx}, std::pair{tx + 1, fx}}) {
            if (column < 0 || column >= width)
                continue;
            const std::size_t at = rowStart + std::size_t(column);
            // The colours are premultiplied, so coverage and bilinear weight scale all four
            // channels alike and the sums need no division by alpha.
            const double weight = double(coverage[at]) * rowWeight * columnWeight / 255;
            if (weight == 0)
                continue;
            const uchar* p = source.data() + 4 * at;
            for (int c = 0; c < 4; ++c)
                acc[c] += double(p[c]) * weight;
        }
    };
    const auto stored = [](double v) { return uchar(std::clamp(std::round(v), 0.0, 255.0)); };
    for (int i = target->rows.lower; i < target->rows.upper; ++i) {
        // Looks back to where the pixel came from. With dx = 0.25, column 10 reads from 9.75:
        // column 9 weighs 0.25 and column 10 weighs 0.75. floor, unlike a cast, keeps the fraction
        // in [0, 1) for negative positions too.
        const double sy = i - dy;
        const double ty = std::floor(sy);
        const double fy = sy - ty;
        uchar* row = destination.data() + 4 * std::size_t(i) * std::size_t(width);
        for (int j = target->columns.lower; j < target->columns.upper; ++j) {
            const double sx = j - dx;
            const double tx = std::floor(sx);
            const double fx = sx - tx;
            double acc[4] = {0, 0, 0, 0};
            tapRow(int(ty), 1 - fy, int(tx), fx, acc);
            tapRow(int(ty) + 1, fy, int(tx), fx, acc);
            const double a = acc[3];
            if (!(a > 0))
                continue;
            uchar* d = row + 4 * j;
            // Premultiplied source-over: the destination keeps the share that the moved alpha does
            // not cover.
            const double f = 1 - a / 255;
            d[0] = stored(acc[0] + d[0] * f);
            d[1] = stored(acc[1] + d[1] * f);
            d[2] = stored(acc[2] + d[2] * f);
            d[3] = stored(d[3] * f + a);
        }
    }
}

} // namespace nilt::ImageEditorFractionalPixelMove
