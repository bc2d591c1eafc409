/*
 * Does the arithmetic of healing on raw premultiplied RGBA buffers, keeping no state between
 * calls. The stroke's points and effective diameter give pixel bounds; those bounds moved by the
 * offset give the source region, which may be blurred. The composite compares the mean colour of a
 * ring around the stroke with that of the same ring at the source, shifts the texture by the
 * difference and blends it into the layer through the mask. When no offset is given, the spot
 * search tries places around the stroke and scores them with the same mean colour routine. Bad
 * input is answered with an empty result, or in the composite with an unchanged layer.
 */
#include "paint/retouch/ImageEditorHealingBrushKernel.h"

#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "pixels/GaussianBlur.h"
#include "platform/Numeric.h"
#include "platform/WorkingFormat.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nilt::ImageEditorHealingBrushKernel {

namespace {

// Ring radii and centres stay whole numbers, but a huge diameter or offset
// must never overflow an integer: beyond this every image pixel is far
// outside or far inside any ring, so the clamp changes no result.
constexpr double coordinateLimit = 1099511627776.0; // 2^40

// std::round takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3. The clamp comes
// before the conversion so that the value fits a long long.
long long roundedWhole(double value)
{
    return clampedIntegral<long long>(std::clamp(std::round(value), -coordinateLimit, coordinateLimit));
}

bool isFinite(QPointF point) { return std::isfinite(point.x()) && std::isfinite(point.y()); }

// The casts come before the multiplication so that the product is formed in std::size_t, not int.
// Callers index the buffer without further checks once this holds.
bool holdsImage(std::span<const std::uint8_t> pixels, int width, int height)
{
    return width > 0 && height > 0 && pixels.size() == std::size_t(width) * std::size_t(height) * 4;
}

// A bounds side from doubles already cut to 0...limit − 1.
std::optional<PixelBounds> boundsFrom(double minX, double maxX, double minY, double maxY)
{
    // The negated comparisons also turn away NaN. Bounds wholly off the image end here too: at
    // width 100, a stroke reaching from -25 to -15 is cut to 0 and -15, which is empty.
    if (!(minX <= maxX) || !(minY <= maxY))
        return std::nullopt;
    return PixelBounds{int(minX), int(maxX), int(minY), int(maxY)};
}

} // namespace

// --- records ---

std::optional<StrokeMask> StrokeMask::make(PixelBounds bounds, std::vector<std::uint8_t> pixels)
{
    // Must precede the count, because inverted bounds have a width or height of zero or less, and
    // a negative one would wrap to a huge std::size_t. Whether the bounds lie inside an image is
    // not known here; compositeHealing tests that.
    if (bounds.minX > bounds.maxX || bounds.minY > bounds.maxY)
        return std::nullopt;
    const std::size_t count = std::size_t(bounds.width()) * std::size_t(bounds.height());
    if (pixels.size() != count)
        return std::nullopt;
    return StrokeMask(bounds, std::move(pixels));
}

// compositeHealing asks this once before its loops, which lets it use an index from byteOffset
// without testing the buffer's length for each pixel.
bool DiffusedSource::isValid(int imageWidth, int imageHeight) const
{
    return imageWidth > 0 && imageHeight > 0 && bounds.liesInside(imageWidth, imageHeight)
           && pixels.size() == 4 * std::size_t(bounds.width()) * std::size_t(bounds.height());
}

std::optional<std::size_t> DiffusedSource::byteOffset(int x, int y) const
{
    if (!bounds.contains(x, y))
        return std::nullopt;
    // With bounds starting at (10, 5) and 10 pixels wide, pixel (12, 6) is one row and two pixels
    // in: (1 × 10 + 2) × 4 = 48.
    return (std::size_t(y - bounds.minY) * std::size_t(bounds.width()) + std::size_t(x - bounds.minX)) * 4;
}

// --- shared operations ---

std::optional<PointBounds> pointBounds(std::span<const QPointF> points)
{
    if (points.empty())
        return std::nullopt;
    PointBounds result{points.front().x(), points.front().x(), points.front().y(), points.front().y()};
    for (const QPointF& p : points) {
        // std::min and std::max as called below would silently drop a NaN, so a bad coordinate has
        // to be caught before them.
        if (!isFinite(p))
            return std::nullopt;
        result.minX = std::min(result.minX, p.x());
        result.maxX = std::max(result.maxX, p.x());
        result.minY = std::min(result.minY, p.y());
        result.maxY = std::max(result.maxY, p.y());
    }
    return result;
}

std::optional<PixelBounds> strokeBounds(int width, int height, std::span<const QPointF> points, double diameter)
{
    if (width <= 0 || height <= 0 || !std::isfinite(diameter))
        return std::nullopt;
    const std::optional<PointBounds> box = pointBounds(points);
    if (!box)
        return std::nullopt;
    // Even the thinnest stroke reaches half a pixel to each side. A single point at x = 10.5 with
    // diameter 4 gives r = 2 and the columns floor(8.5) = 8 to ceil(12.5) = 13.
    const double r = std::max(diameter / 2, 0.5);
    return boundsFrom(std::max(0.0, std::floor(box->minX - r)), std::min(double(width - 1), std::ceil(box->maxX + r)),
                      std::max(0.0, std::floor(box->minY - r)), std::min(double(height - 1), std::ceil(box->maxY + r)));
}

std::optional<PixelBounds> offsetBounds(const std::optional<PixelBounds>& bounds, int width, int height, double dx,
                                        double dy)
{
    if (width <= 0 || height <= 0 || !std::isfinite(dx) || !std::isfinite(dy) || !bounds)
        return std::nullopt;
    // compositeHealing rounds its offset the same way, and the two must stay in step for the
    // region to cover the pixels it looks up. The sums stay in doubles, so a huge offset cannot
    // overflow an int. At width 100, columns 90 to 99 moved by 4.5 become 95 to 104 and are cut to
    // 95 to 99.
    const double ox = std::round(dx);
    const double oy = std::round(dy);
    return boundsFrom(std::max(0.0, bounds->minX + ox), std::min(double(width - 1), bounds->maxX + ox),
                      std::max(0.0, bounds->minY + oy), std::min(double(height - 1), bounds->maxY + oy));
}

// Using the box keeps a stroke that lingers at one end from pulling the centre there: x values 0,
// 0 and 10 give 5. The points are not tested for being finite; compositeHealing and
// spotSourceOffset test the centre they receive.
QPointF strokeCenter(std::span<const QPointF> points)
{
    if (points.empty())
        return {0, 0};
    double minX = points.front().x(), maxX = minX, minY = points.front().y(), maxY = minY;
    for (const QPointF& p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    return {(minX + maxX) / 2, (minY + maxY) / 2};
}

// Walks the square around the centre, cut to the image, and keeps the pixels whose squared
// distance falls between the squared radii.
std::optional<ImageEditorHealingBrushColor> ringMeanColor(std::span<const std::uint8_t> pixels, int width, int height,
                                                          long long inner, long long outer, long long centerX,
                                                          long long centerY)
{
    // A negative outer radius has to be refused here, since squaring would hide its sign.
    if (!holdsImage(pixels, width, height) || outer < 0)
        return std::nullopt;
    // Offsets are squared in doubles: exact for every radius an image can
    // meet, and no integer overflow for absurd ones.
    const double inner2 = double(inner) * double(inner);
    const double outer2 = double(outer) * double(outer);
    const double cx = double(centerX);
    const double cy = double(centerY);
    // The limits are cut to the image while still doubles, because a centre or radius may be far
    // beyond the range of int.
    const double firstX = std::max(0.0, cx - double(outer));
    const double lastX = std::min(double(width - 1), cx + double(outer));
    const double firstY = std::max(0.0, cy - double(outer));
    const double lastY = std::min(double(height - 1), cy + double(outer));
    // The square misses the image altogether. Past this test the limits lie within the image, so
    // the casts to int hold.
    if (firstX > lastX || firstY > lastY)
        return std::nullopt;
    std::uint64_t sumR = 0, sumG = 0, sumB = 0, sumA = 0;
    for (int y = int(firstY); y <= int(lastY); ++y) {
        const double j = double(y) - cy;
        const std::uint8_t* row = pixels.data() + std::size_t(y) * std::size_t(width) * 4;
        for (int x = int(firstX); x <= int(lastX); ++x) {
            const double i = double(x) - cx;
            const double d2 = i * i + j * j;
            if (d2 < inner2 || d2 > outer2)
                continue;
            const std::uint8_t* p = row + std::size_t(x) * 4;
            // A transparent pixel has no colour of its own and must not influence the mean.
            if (p[3] == 0)
                continue;
            sumR += p[0];
            sumG += p[1];
            sumB += p[2];
            sumA += p[3];
        }
    }
    // Guards the division by alpha below.
    if (sumA == 0)
        return std::nullopt;
    // (Σ R/255) / (Σ A/255), summed exactly as integers.
    const double alpha = double(sumA) / 255;
    // Dividing by the alpha sum weights each pixel by its opacity: an opaque black pixel and a red
    // one stored as (128, 0, 0, 128) give a red of 128 / 383, about 0.33, rather than 0.5.
    return ImageEditorHealingBrushColor{(double(sumR) / 255) / alpha, (double(sumG) / 255) / alpha,
                                        (double(sumB) / 255) / alpha};
}

// Takes the largest size so that bounds and rings fit the widest part of the stroke. In a stroke
// that mixes samples with and without pressure, those without count as full pressure, 1.
double effectiveDiameter(std::span<const ImageEditorBrushStrokeSample> samples, bool usesPressure, double diameter,
                         double pressureSensitivity)
{
    const bool hasPressure = std::ranges::any_of(samples, [](const auto& s) { return s.pressure.has_value(); });
    if (usesPressure && hasPressure) {
        double largest = 0;
        for (const ImageEditorBrushStrokeSample& sample : samples)
            largest = std::max(largest, ImageEditorBrushStrokeKernel::pressureFactor(sample.pressure.value_or(1),
                                                                                     pressureSensitivity));
        const double d = largest * diameter;
        return d >= 1 ? d : 1; // NaN falls to 1 as well
    }
    // Written so that a NaN diameter fails the comparison and becomes 1.
    return diameter > 1 ? diameter : 1;
}

// For diameter 20 the radii are 11 and 18, so around a single dab of radius 10 the ring starts
// just outside the painted edge. For diameter 1 both products round to 1, and the lower limits
// keep the ring at 1 to 2.
RingRadii ringRadii(double effectiveDiameter)
{
    return {std::max(1LL, roundedWhole(0.55 * effectiveDiameter)),
            std::max(2LL, roundedWhole(0.9 * effectiveDiameter))};
}

// --- source diffusion ---

DiffusionBlur diffusionBlurRadius(int level)
{
    // Only the radius is capped: level 3 gives 1.0, level 7 gives 3.0, and level 10 also gives 3.0
    // but is still reported as level 10.
    const int clamped = std::max(level, 1);
    return {clamped, double(std::min(clamped, 7) - 1) * 0.5};
}

std::optional<DiffusedSource> diffusedSource(std::span<const std::uint8_t> sourcePixels, int width, int height,
                                             int diffusionLevel, const std::optional<PixelBounds>& region)
{
    if (!holdsImage(sourcePixels, width, height))
        return std::nullopt;
    const double radius = diffusionBlurRadius(diffusionLevel).radius;
    // The comparison with zero is exact, since level 1 yields 0 × 0.5. This branch copies the
    // whole source, with bounds that span the image.
    if (radius == 0 || !region)
        return DiffusedSource{{0, width - 1, 0, height - 1},
                              std::vector<std::uint8_t>(sourcePixels.begin(), sourcePixels.end())};
    return blurredRegion(sourcePixels, width, height, *region, radius);
}

std::optional<DiffusedSource> blurredRegion(std::span<const std::uint8_t> sourcePixels, int width, int height,
                                            PixelBounds region, double radius)
{
    // The negated comparison refuses a NaN radius along with zero and negative ones.
    if (!holdsImage(sourcePixels, width, height) || !(radius > 0) || !std::isfinite(radius)
        || !region.liesInside(width, height))
        return std::nullopt;
    // The blur reads at most about 3 sigma (plus a few pixels of box
    // rounding) around each pixel, so blurring the region grown by that
    // margin gives the same bytes as blurring the whole image; where the
    // margin reaches the image's edge the crop's edge is the image's and
    // repeats the same pixels.
    const double margin = std::min(std::ceil(3 * radius) + 4, double(std::max(width, height)));
    // With radius 1.5 the margin is ceil(4.5) + 4 = 9, so region columns 5 to 20 of a
    // 100-pixel-wide image give a crop of columns 0 to 29. Capping the margin at the longer image
    // side keeps a huge radius within int when it is cast.
    const int x0 = std::max(0, region.minX - int(margin));
    const int x1 = std::min(width - 1, region.maxX + int(margin));
    const int y0 = std::max(0, region.minY - int(margin));
    const int y1 = std::min(height - 1, region.maxY + int(margin));
    QImage crop(x1 - x0 + 1, y1 - y0 + 1, workingFormat);
    if (crop.isNull())
        return std::nullopt;
    const std::size_t cropRowBytes = std::size_t(crop.width()) * 4;
    // Rows are copied one at a time through scanLine, so nothing depends on how QImage spaces its
    // rows.
    for (int y = y0; y <= y1; ++y)
        std::copy_n(sourcePixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x0)) * 4, cropRowBytes,
                    crop.scanLine(y - y0));
    const std::optional<QImage> blurred = gaussianBlurred(crop, radius);
    // The copy below indexes the blurred image with the crop's geometry and four bytes a pixel, so
    // another size or format would make it read wrong places.
    if (!blurred || blurred->size() != crop.size() || blurred->format() != workingFormat)
        return std::nullopt;
    DiffusedSource result{region, {}};
    const std::size_t rowBytes = std::size_t(region.width()) * 4;
    result.pixels.resize(rowBytes * std::size_t(region.height()));
    // Strips the margin again: y - y0 and minX - x0 are the region's place within the crop. In the
    // example above, five pixels, or 20 bytes, are skipped at the start of each row.
    for (int y = region.minY; y <= region.maxY; ++y)
        std::copy_n(blurred->constScanLine(y - y0) + std::size_t(region.minX - x0) * 4, rowBytes,
                    result.pixels.data() + std::size_t(y - region.minY) * rowBytes);
    return result;
}

// --- composite ---

void compositeHealing(std::span<std::uint8_t> layerPixels, std::span<const std::uint8_t> targetPixels,
                      std::span<const std::uint8_t> sourcePixels, const std::optional<DiffusedSource>& diffused,
                      const StrokeMask& mask, QPointF offset, QPointF center, double diameter, double opacity,
                      int width, int height)
{
    // All the checks come before the first write, so a refused call cannot leave the layer half
    // painted.
    if (width < 1 || height < 1 || !holdsImage(layerPixels, width, height) || !holdsImage(targetPixels, width, height)
        || !holdsImage(sourcePixels, width, height))
        return;
    if (diffused && !diffused->isValid(width, height))
        return;
    const PixelBounds& bounds = mask.bounds();
    // Bounds inside the image allow the mask and layer to be indexed without a test per pixel. The
    // source position gets its own tests in the loops, since the offset may carry it off the
    // image.
    if (!bounds.liesInside(width, height) || !isFinite(offset) || !isFinite(center))
        return;

    // A ring without a visible pixel counts as black, so with both rings empty the shift is zero.
    // The source mean is read from the unblurred source even when the texture itself is diffused.
    const RingRadii ring = ringRadii(diameter);
    const ImageEditorHealingBrushColor targetMean = ringMeanColor(targetPixels, width, height, ring.inner, ring.outer,
                                                                  roundedWhole(center.x()), roundedWhole(center.y()))
                                                        .value_or(ImageEditorHealingBrushColor{});
    const ImageEditorHealingBrushColor sourceMean =
        ringMeanColor(sourcePixels, width, height, ring.inner, ring.outer, roundedWhole(center.x() + offset.x()),
                      roundedWhole(center.y() + offset.y()))
            .value_or(ImageEditorHealingBrushColor{});
    // If the target ring has a mean red of 0.6 and the source ring 0.5, the shift is 0.1 and a
    // texture red of 0.55 is laid down as 0.65.
    const double delta[3] = {targetMean.red - sourceMean.red, targetMean.green - sourceMean.green,
                             targetMean.blue - sourceMean.blue};

    const double strength = std::clamp(opacity, 0.0, 1.0); // NaN paints nothing below
    const long long ox = roundedWhole(offset.x());
    const long long oy = roundedWhole(offset.y());
    for (int y = bounds.minY; y <= bounds.maxY; ++y) {
        // Where the source row or column falls off the image, the layer pixel keeps its value.
        const long long sy = y + oy;
        if (sy < 0 || sy >= height)
            continue;
        for (int x = bounds.minX; x <= bounds.maxX; ++x) {
            const double m = double(mask.value(x, y)) / 255 * strength;
            if (!(m > 0))
                continue;
            const long long sx = x + ox;
            if (sx < 0 || sx >= width)
                continue;
            const std::uint8_t* source = nullptr;
            // A position outside the diffused region falls back to the sharp source. When the
            // region was made from these same bounds and offset, each lookup that lands in the
            // image finds its diffused pixel.
            if (diffused) {
                if (const std::optional<std::size_t> at = diffused->byteOffset(int(sx), int(sy)))
                    source = diffused->pixels.data() + *at;
            }
            if (!source)
                source = sourcePixels.data() + (std::size_t(sy) * std::size_t(width) + std::size_t(sx)) * 4;
            const double sourceAlpha = double(source[3]) / 255;
            // A transparent source pixel has no colour to recover by dividing by its alpha, and
            // would add nothing.
            if (sourceAlpha <= 0)
                continue;
            const double w = m * sourceAlpha;
            std::uint8_t* layer = layerPixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            // Source-over in premultiplied form: the shifted straight source
            // colour v arrives with alpha w.
            for (int c = 0; c < 3; ++c) {
                // The premultiplied source is divided by its alpha to get the straight colour,
                // because the ring means and their difference are straight colours too. The clamp
                // keeps a strong shift from leaving the range 0 to 1.
                const double v =
                    std::clamp((double(source[c]) / 255) / std::max(0.0001, sourceAlpha) + delta[c], 0.0, 1.0);
                // Over an opaque layer red of 100, an opaque source red of 140 with a shift of
                // -0.1 and mask 128 at full opacity gives v = 0.449 and w = 0.502, and so 49.8 +
                // 57.5 = 107 after rounding.
                const double value = (double(layer[c]) / 255 * (1 - w) + v * w) * 255;
                layer[c] = std::uint8_t(std::clamp(std::round(value), 0.0, 255.0));
            }
            // Uses the same w as the colours, which keeps the pixel properly premultiplied. On an
            // empty layer pixel, w = 0.5 gives 127.5, stored as 128.
            const double alpha = (w + (1 - w) * double(layer[3]) / 255) * 255;
            layer[3] = std::uint8_t(std::clamp(std::round(alpha), 0.0, 255.0));
        }
    }
}

// --- spot source search ---

namespace {

// Left, right, up, down, then the diagonals; 0.707 as the tool has always
// used it, so the candidates land on the same pixels.
constexpr double spotDirections[8][2] = {{-1, 0},          {1, 0},          {0, -1},         {0, 1},
                                         {-0.707, -0.707}, {0.707, -0.707}, {-0.707, 0.707}, {0.707, 0.707}};

// Carries the fixed inputs of one search together with the best candidate so far. A candidate must
// pass fits before it is given to consider, which does not test the position itself.
struct SpotSearch {
    std::span<const std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    std::span<const QPointF> points;
    QPointF center;
    // The distance each shifted point must keep from every image edge, in pixels.
    double margin = 0;
    long long patchRadius = 1;
    // Empty when the ring around the stroke shows no visible pixel.
    std::optional<ImageEditorHealingBrushColor> targetMean;

    std::optional<QPointF> best;
    // Has a meaning only once best is set.
    double bestScore = 0;

    // Every point of the stroke has to fit, not just its centre. At width 100 and margin 11, a
    // shifted x must lie between 11 and 89.
    bool fits(QPointF g) const
    {
        for (const QPointF& p : points) {
            const double x = p.x() + g.x();
            const double y = p.y() + g.y();
            if (!(margin <= x && x <= width - margin && margin <= y && y <= height - margin))
                return false;
        }
        return true;
    }

    // Scores a fitting candidate; an earlier one keeps ties.
    void consider(QPointF g)
    {
        // An inner radius of 0 makes this a full disk, taken around the shifted stroke centre
        // alone.
        const std::optional<ImageEditorHealingBrushColor> patch = ringMeanColor(
            pixels, width, height, 0, patchRadius, roundedWhole(center.x() + g.x()), roundedWhole(center.y() + g.y()));
        if (!patch)
            return;
        // Without a target mean every visible patch scores 0, so the first one considered wins.
        double score = 0;
        if (targetMean) {
            const double dr = patch->red - targetMean->red;
            const double dg = patch->green - targetMean->green;
            const double db = patch->blue - targetMean->blue;
            // The squared distance ranks colours like the distance itself, so no root is needed:
            // differences of 0.1, 0.2 and 0 score 0.05 and beat a single difference of 0.3, which
            // scores 0.09.
            score = dr * dr + dg * dg + db * db;
        }
        if (!best || score < bestScore) {
            best = g;
            bestScore = score;
        }
    }
};

} // namespace

std::optional<QPointF> spotSourceOffset(std::span<const std::uint8_t> samplePixels, int width, int height,
                                        std::span<const QPointF> points, QPointF center, double diameter)
{
    // pointBounds is called only for its verdict that there are points and that all are finite.
    if (!holdsImage(samplePixels, width, height) || !pointBounds(points) || !isFinite(center)
        || !std::isfinite(diameter))
        return std::nullopt;
    const RingRadii ring = ringRadii(diameter);
    // Diameter 20 gives distances of 30 and 52.5. Below diameter 8 the second term is larger:
    // diameter 4 gives 8 and 14, where 1.5 times the diameter would be only 6.
    const double firstDistance = std::max(1.5 * diameter, diameter + 4);
    const double distances[2] = {firstDistance, 1.75 * firstDistance};

    // Designated initialisers have to follow the order in which SpotSearch declares its members.
    // For diameter 20 the margin is 11 and the patch radius 9.
    SpotSearch search{.pixels = samplePixels,
                      .width = width,
                      .height = height,
                      .points = points,
                      .center = center,
                      .margin = std::max(0.5 * diameter, 1.0) + 1,
                      .patchRadius = std::max(1LL, roundedWhole(0.45 * diameter)),
                      .targetMean = ringMeanColor(samplePixels, width, height, ring.inner, ring.outer,
                                                  roundedWhole(center.x()), roundedWhole(center.y())),
                      .best = std::nullopt,
                      .bestScore = 0};

    bool someFitted = false;
    for (const double distance : distances) {
        for (const auto& direction : spotDirections) {
            // Rounded so that the offset moves whole pixels: the diagonal at distance 30 becomes
            // 21 along each axis.
            const QPointF g(std::round(direction[0] * distance), std::round(direction[1] * distance));
            if (!search.fits(g))
                continue;
            someFitted = true;
            search.consider(g);
        }
    }
    // Tells two kinds of failure apart. If places fitted but all were transparent, the empty
    // result is final; only when none fitted does the search go on to shorter offsets.
    if (search.best || someFitted)
        return search.best;

    // Nothing fitted at either distance: shorten each direction to what fits.
    double loX = -std::numeric_limits<double>::infinity(), loY = loX;
    double hiX = std::numeric_limits<double>::infinity(), hiY = hiX;
    for (const QPointF& p : points) {
        // Narrows the range of shifts that keep all points inside the margin. At width 100 and
        // margin 11, points at x = 20 and x = 60 allow shifts from -9 to 29, so a first distance
        // of 30 is cut to -9 leftwards and 29 rightwards.
        loX = std::max(loX, search.margin - p.x());
        loY = std::max(loY, search.margin - p.y());
        hiX = std::min(hiX, width - search.margin - p.x());
        hiY = std::min(hiY, height - search.margin - p.y());
    }
    // Must come before std::clamp, whose behaviour is undefined when the lower limit exceeds the
    // upper.
    if (loX > hiX || loY > hiY)
        return std::nullopt; // the stroke is too large for the image
    for (const auto& direction : spotDirections) {
        const QPointF g(std::round(std::clamp(direction[0] * firstDistance, loX, hiX)),
                        std::round(std::clamp(direction[1] * firstDistance, loY, hiY)));
        // A direction shortened to nothing would take the texture from the stroke's own place.
        if (std::abs(g.x()) <= 0.0001 && std::abs(g.y()) <= 0.0001)
            continue;
        // Rounding after the clamp can step past the limit again: a limit of 28.6 rounds to 29,
        // which no longer fits.
        if (!search.fits(g))
            continue;
        search.consider(g);
    }
    // Still empty when every shortened direction was skipped or showed only transparent pixels.
    return search.best;
}

} // namespace nilt::ImageEditorHealingBrushKernel
