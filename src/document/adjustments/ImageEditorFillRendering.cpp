/*
 * Turns solid, pattern and gradient fill contents into bitmaps and tells the alpha of a single
 * pixel without rendering the whole area. A pattern passes through a motif tile, a super-tile
 * holding one full period of the repeat mode, and an inverse map that takes each output pixel
 * centre back onto that plane. A gradient turns each pixel into a position from 0 to 1, then into
 * a colour between two stops. Both work from a pixel's place in the whole area, which lets rows be
 * rendered in separate bands and lets a part be made alone.
 */
#include "document/adjustments/ImageEditorFillRendering.h"

#include "document/adjustments/ImageEditorPatternTile.h"
#include "document/layers/LayerContentImages.h"
#include "pixels/PixelMath.h"
#include "platform/ImageLimits.h"
#include "platform/ParallelRows.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace nilt {

namespace {

constexpr double pi = 3.141592653589793;

// The pixel size of a requested size, or nothing when the size is not above
// 0, not finite, or beyond what may be allocated.
std::optional<QSize> drawablePixelSize(double width, double height)
{
    // The negated comparisons turn away NaN as well as 0 and below.
    if (!(width > 0) || !(height > 0))
        return std::nullopt;
    const auto pixels = pixelSizeForPoints(QSizeF(width, height));
    if (!pixels || !ImageLimits::allows(pixels->width(), pixels->height()))
        return std::nullopt;
    return pixels;
}

// Aims at about 65536 pixels a band: a width of 1000 gives 65 rows, a width of 100000 gives 1. The
// inner maximum keeps a width of 0 from dividing by zero.
int rowsPerBand(int width) { return std::max(1, 65536 / std::max(width, 1)); }

uchar unitByte(double value) { return PixelMath::byteFromScaled(255 * value); }

// ---- pattern ---------------------------------------------------------------

// A bilinear sample of a tile at (x, y) in its bottom-up plane, texel
// centres at half-integers, transparent outside the tile.
void sampleTile(const QImage& tile, double x, double y, double* out)
{
    const int width = tile.width();
    const int height = tile.height();
    // Taking off the half puts texel centres on whole numbers: x = 2.5 gives i0 = 2 and fu = 0, so
    // texel 2 comes back exactly. At x = 0 the sample is half texel 0 and half the clear outside.
    const double u = x - 0.5;
    const double v = y - 0.5;
    const double i0 = std::floor(u);
    const double j0 = std::floor(v);
    const double fu = u - i0;
    const double fv = v - j0;
    const auto texel = [&](double i, double j, int k) -> double {
        // Tested while still a double, so a far-off coordinate never reaches the conversion to
        // int.
        if (i < 0 || j < 0 || i >= width || j >= height)
            return 0;
        return tile.constScanLine(height - 1 - int(j))[4 * int(i) + k];
    };
    for (int k = 0; k < 4; ++k) {
        const double a = texel(i0, j0, k);
        const double b = texel(i0 + 1, j0, k);
        const double c = texel(i0, j0 + 1, k);
        const double d = texel(i0 + 1, j0 + 1, k);
        const double bottom = fu == 0 ? a : a + (b - a) * fu;
        const double top = fu == 0 ? c : c + (d - c) * fu;
        out[k] = fv == 0 ? bottom : bottom + (top - bottom) * fv;
    }
}

// The super-tile of a repeat mode, built in the bottom-up plane of the
// tiling: copies of the tile placed by affine maps, each later copy
// composited over what is there, cropped to the super-tile's rectangle.
// Whole-pixel placements and mirrors land on texel centres and copy exactly.
QImage superTile(const QImage& tile, ImageEditorPatternRepeatMode mode)
{
    const double w = tile.width();
    const double h = tile.height();
    std::vector<QTransform> copies{QTransform()};
    double superWidth = w;
    double superHeight = h;
    switch (mode) {
    case ImageEditorPatternRepeatMode::tile:
        return tile;
    case ImageEditorPatternRepeatMode::mirror:
        superWidth = 2 * w;
        superHeight = 2 * h;
        // Maps x to 2w - x: with w = 4 the centre at 0.5 lands on 7.5, so the copy fills the right
        // half back to front. The next two do the same for the height and for both axes.
        copies.emplace_back(-1, 0, 0, 1, 2 * w, 0);
        copies.emplace_back(1, 0, 0, -1, 0, 2 * h);
        copies.emplace_back(-1, 0, 0, -1, 2 * w, 2 * h);
        break;
    case ImageEditorPatternRepeatMode::brick:
        superHeight = 2 * h;
        // The upper row is shifted by half a tile, so it takes two copies to fill it: with w = 8
        // they span -4 to 4 and 4 to 12, and the crop to 0 to 8 keeps half of each.
        copies.push_back(QTransform::fromTranslate(-w / 2, h));
        copies.push_back(QTransform::fromTranslate(w / 2, h));
        break;
    case ImageEditorPatternRepeatMode::halfDrop:
        superWidth = 2 * w;
        // The brick case turned on its side: two copies, half a tile down and half a tile up, fill
        // the second column.
        copies.push_back(QTransform::fromTranslate(w, -h / 2));
        copies.push_back(QTransform::fromTranslate(w, h / 2));
        break;
    case ImageEditorPatternRepeatMode::quarterDrop:
        // Four columns close the period, since a fifth would be a whole tile lower and so look
        // like the first.
        superWidth = 4 * w;
        for (int i = 1; i <= 3; ++i) {
            // Column i sits i quarters of a tile lower, and the second copy fills the gap this
            // leaves at the top: with h = 8, column 1 has copies at -2 and 6, column 3 at -6 and
            // 2. h is a double, so the quarters are not truncated.
            copies.push_back(QTransform::fromTranslate(i * w, -i * h / 4));
            copies.push_back(QTransform::fromTranslate(i * w, h - i * h / 4));
        }
        break;
    }
    const int width = int(superWidth);
    const int height = int(superHeight);
    // Kept in doubles until all copies are down, so rounding happens once, at the end. This takes
    // 32 bytes for each pixel of the super-tile.
    std::vector<double> plane(std::size_t(width) * std::size_t(height) * 4, 0.0);
    for (const QTransform& copy : copies) {
        // Walks the target pixels and looks back into the tile, so no target pixel is missed when
        // a copy lands between texels.
        const QTransform back = copy.inverted();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QPointF p = back.map(QPointF(x + 0.5, y + 0.5));
                double source[4];
                sampleTile(tile, p.x(), p.y(), source);
                double* target = plane.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
                // Source-over for premultiplied values: a source alpha of 255 replaces what is
                // there, 0 leaves it, and 51 keeps 0.8 of it.
                const double cover = 1 - source[3] / 255;
                for (int k = 0; k < 4; ++k)
                    target[k] = source[k] + target[k] * cover;
            }
        }
    }
    QImage result(width, height, workingFormat);
    if (result.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        uchar* row = result.scanLine(height - 1 - y);
        for (int x = 0; x < width * 4; ++x)
            row[x] = uchar(
                std::clamp(std::round(plane[std::size_t(y) * std::size_t(width) * 4 + std::size_t(x)]), 0.0, 255.0));
    }
    return result;
}

// Bilinear sampling of a tiled plane of premultiplied pixels, texel centres
// at half-integers, y up, wrapping at the edges.
struct WrappedSampler {
    // Borrowed, not owned: the image it points into must outlive the sampler and must not be
    // changed meanwhile.
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;

    // The remainder of a negative number is negative in C++, so n is added before the second
    // remainder: i = -1 with n = 4 gives 3.
    static int wrapped(qint64 i, int n) { return int(((i % n) + n) % n); }

    const uchar* texel(int i, int j) const { return bits + qsizetype(height - 1 - j) * stride + 4 * qsizetype(i); }

    void sample(double x, double y, uchar* out) const
    {
        const double u = x - 0.5;
        const double v = y - 0.5;
        // Must come before the casts below, as converting a NaN or an infinity to an integer is
        // undefined.
        if (!std::isfinite(u) || !std::isfinite(v)) {
            std::memset(out, 0, 4);
            return;
        }
        const double fu0 = std::floor(u);
        const double fv0 = std::floor(v);
        const double fu = u - fu0;
        const double fv = v - fv0;
        // Reduce before converting, so huge coordinates stay in range.
        const int i0 = wrapped(qint64(std::fmod(fu0, double(width))), width);
        const int j0 = wrapped(qint64(std::fmod(fv0, double(height))), height);
        // A sample that lands on a texel centre is copied byte for byte, with no blending of
        // neighbours.
        if (fu == 0 && fv == 0) {
            std::memcpy(out, texel(i0, j0), 4);
            return;
        }
        // The neighbour wraps too, so the last texel blends into the first and the repeats join
        // without a gap.
        const int i1 = (i0 + 1) % width;
        const int j1 = (j0 + 1) % height;
        const uchar* a = texel(i0, j0);
        const uchar* b = texel(i1, j0);
        const uchar* c = texel(i0, j1);
        const uchar* d = texel(i1, j1);
        for (int k = 0; k < 4; ++k) {
            // The bytes are promoted to int before the subtraction, so a falling edge gives a
            // negative step rather than wrapping round.
            const double bottom = a[k] + (b[k] - a[k]) * fu;
            const double top = c[k] + (d[k] - c[k]) * fu;
            out[k] = uchar(std::clamp(std::round(bottom + (top - bottom) * fv), 0.0, 255.0));
        }
    }
};

// A pattern ready to be sampled: its super-tile plane and the map from
// output pixel centres (bottom-up) back onto it.
struct PatternSampling {
    QImage plane;
    QTransform back;
};

// Nothing when the content draws nothing (no tile, or a tiling that cannot
// be inverted): the area stays clear.
std::optional<PatternSampling> patternSampling(const ImageEditorPatternFillContent& stored, bool knocksOutMotif)
{
    const ImageEditorPatternFillContent content = normalized(stored);
    const PlatformImage tile = tileImage(content.kind, content.color(), content.opacity, content.scale, knocksOutMotif);
    if (!tile.hasBitmap())
        return std::nullopt;
    QImage plane = superTile(toWorkingFormat(tile.bitmap), content.repeatMode);
    if (plane.isNull())
        return std::nullopt;
    // Tile plane → output, bottom-up: scale (and flip) first, then rotate,
    // then translate. Each output pixel centre is taken back to the plane.
    QTransform tiling;
    // Each QTransform call acts before those already made, so the steps are written in reverse of
    // how they apply. With an offset of 10, no rotation and a scale of 2, plane x = 3 goes to 2 ×
    // 3 + 10 = 16.
    tiling.translate(content.offsetX, content.offsetY);
    tiling.rotateRadians(content.angle * pi / 180);
    tiling.scale(content.flipsHorizontally ? -content.scaleX : content.scaleX,
                 content.flipsVertically ? -content.scaleY : content.scaleY);
    // A scale of 0 on either axis flattens the plane to a line, which has no way back.
    bool invertible = false;
    const QTransform back = tiling.inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    return PatternSampling{std::move(plane), back};
}

// The pixels of `box` of an output `outputHeight` pixels high, written in
// rows `stride` bytes apart from `bits` on (the box's top left): a pixel
// depends on its place in the whole output alone.
void samplePattern(const PatternSampling& sampling, int outputHeight, const QRect& box, uchar* bits, qsizetype stride)
{
    const QTransform& back = sampling.back;
    const QImage& plane = sampling.plane;
    const WrappedSampler sampler{plane.constBits(), plane.bytesPerLine(), plane.width(), plane.height()};
    // The bands share the plane and the map for reading only, and each writes rows of its own, so
    // they need no lock.
    parallelRows(box.height(), rowsPerBand(box.width()), [&](int first, int end) {
        for (int y = box.top() + first; y < box.top() + end; ++y) {
            uchar* row = bits + qsizetype(y - box.top()) * stride;
            // Flips to the bottom-up plane using the height of the whole output, not of the box:
            // at height 100, row 0 gives 99.5 and row 99 gives 0.5. With the box's height a part
            // would no longer match the full render.
            const double planeY = outputHeight - y - 0.5;
            for (int x = box.left(); x <= box.right(); ++x) {
                const double planeX = x + 0.5;
                // The map is only moves, turns and scales, so it has no perspective term to divide
                // by.
                sampler.sample(back.m11() * planeX + back.m21() * planeY + back.dx(),
                               back.m12() * planeX + back.m22() * planeY + back.dy(),
                               row + 4 * qsizetype(x - box.left()));
            }
        }
    });
}

// ---- gradient --------------------------------------------------------------

struct GradientGeometry {
    // Filled once per render by `gradientRender` and only read afterwards. Here y counts down from
    // the top, so an angle of 90 degrees runs from top to bottom.
    ImageEditorGradientFillStyle style = ImageEditorGradientFillStyle::linear;
    double cosine = 1;
    double sine = 0;
    double direction = 0; // atan2(sin θ, cos θ)
    double length = 1;
    double radius = 1;
    double centerX = 0;
    double centerY = 0;

    // In the clamps a NaN becomes 1.
    static double clampedPosition(double t) { return std::isnan(t) ? 1 : std::clamp(t, 0.0, 1.0); }

    double position(int x, int y) const
    {
        const double dx = x - centerX;
        const double dy = y - centerY;
        switch (style) {
        case ImageEditorGradientFillStyle::linear:
            // Projects the pixel onto the gradient's direction; the 0.5 puts the centre halfway.
            // For a width of 101, angle 0, scale 1 and a middle centre, x = 0 gives -50 / 101 +
            // 0.5, about 0.005, and x = 100 about 0.995.
            return clampedPosition((dx * cosine + dy * sine) / length + 0.5);
        case ImageEditorGradientFillStyle::radial:
            return clampedPosition(std::hypot(dx, dy) / radius);
        case ImageEditorGradientFillStyle::angle: {
            // There is no direction at the centre itself, so it is pinned to the start colour
            // position.
            if (std::abs(dx) <= 1e-6 && std::abs(dy) <= 1e-6)
                return 0;
            // Turns measured from the gradient's angle, brought into one turn by the floor: a
            // pixel straight above the centre at angle 0 gives -0.25, which becomes 0.75.
            const double k = (std::atan2(dy, dx) - direction) / (2 * pi);
            return k - std::floor(k);
        }
        case ImageEditorGradientFillStyle::reflected:
            // Starts at 0 on the centre line and reaches 1 half a length away on either side.
            return clampedPosition(2 * std::abs(dx * cosine + dy * sine) / length);
        case ImageEditorGradientFillStyle::diamond: {
            // The sum of the distances along the two turned axes, whose lines of equal value are
            // squares standing on a corner. It cannot be negative, so only the upper end is
            // limited.
            const double t = (std::abs(dx * cosine + dy * sine) + std::abs(-dx * sine + dy * cosine)) / radius;
            return std::isnan(t) ? 1 : std::min(t, 1.0);
        }
        }
        return 0;
    }
};

// The stops the renderer walks: the content's (normalised, hence clamped
// and sorted) or the two endpoint colours, reversed when asked.
std::vector<ImageEditorGradientColorStop> renderStops(const ImageEditorGradientFillContent& content,
                                                      const RGBAColor& foreground, const RGBAColor& background)
{
    std::vector<ImageEditorGradientColorStop> stops;
    if (content.colorStops) {
        stops = *content.colorStops;
    } else {
        const ImageEditorGradientEndpointColors endpoints = endpointColors(content, foreground, background);
        // Only red, green and blue come from the endpoint colours; both stops get alpha 1 and an
        // even midpoint.
        stops = {{0, endpoints.start.red, endpoints.start.green, endpoints.start.blue, 1, 0.5},
                 {1, endpoints.end.red, endpoints.end.green, endpoints.end.blue, 1, 0.5}};
    }
    if (content.reverse) {
        // Each segment keeps its mixing curve, mirrored: a stop takes 1 minus
        // the midpoint of the stop before it in the old order.
        const std::vector<ImageEditorGradientColorStop> old = stops;
        const std::size_t n = old.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Order and positions are mirrored together, so positions still ascend, as `colorAt`
            // needs. Stops at 0, 0.3 and 1 with midpoints 0.2, 0.6 and 0.5 become stops at 0, 0.7
            // and 1 with midpoints 0.4, 0.8 and 0.5.
            stops[i] = old[n - 1 - i];
            stops[i].position = 1 - stops[i].position;
            stops[i].midpoint = i + 1 < n ? 1 - old[n - 2 - i].midpoint : 0.5;
        }
    }
    for (auto& stop : stops)
        stop = stop.clamped();
    return stops;
}

// Channels not yet multiplied by alpha; `writeGradientPixel` does that last, after stops have been
// mixed.
struct Rgba {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
};

// Needs at least one stop, and positions in ascending order. Beyond the first and last stop the
// colour stays flat.
Rgba colorAt(double t, const std::vector<ImageEditorGradientColorStop>& stops)
{
    const auto of = [](const ImageEditorGradientColorStop& s) { return Rgba{s.red, s.green, s.blue, s.alpha}; };
    if (t <= stops.front().position)
        return of(stops.front());
    if (t >= stops.back().position)
        return of(stops.back());
    for (std::size_t k = 1; k < stops.size(); ++k) {
        // The first stop at or past t ends the segment. For two stops both at 0.5, t = 0.5 gives
        // the earlier one's colour and anything just above starts from the later one: a hard edge,
        // and the segment of no length between them is never picked.
        if (stops[k].position >= t) {
            const ImageEditorGradientColorStop& left = stops[k - 1];
            const ImageEditorGradientColorStop& right = stops[k];
            const double f = left.interpolationFraction(right, t);
            return {left.red + (right.red - left.red) * f, left.green + (right.green - left.green) * f,
                    left.blue + (right.blue - left.blue) * f, left.alpha + (right.alpha - left.alpha) * f};
        }
    }
    // A NaN position fails each comparison above and ends here, with the last colour.
    return of(stops.back());
}

void writeGradientPixel(uchar* pixel, const Rgba& color, double opacity)
{
    // The tests below are written so that a NaN alpha ends up as 1. Limiting alpha before the
    // colours are multiplied keeps a colour from 0 to 1 no larger than its alpha, as premultiplied
    // pixels require.
    double a = color.alpha * opacity;
    if (a < 0)
        a = 0;
    else if (!(a < 1))
        a = 1;
    pixel[0] = unitByte(std::clamp(color.red * a, 0.0, 1.0));
    pixel[1] = unitByte(std::clamp(color.green * a, 0.0, 1.0));
    pixel[2] = unitByte(std::clamp(color.blue * a, 0.0, 1.0));
    pixel[3] = unitByte(a);
}

} // namespace

PlatformImage renderImage(const ImageEditorSolidColorFillContent& content, double width, double height)
{
    PlatformImage image = makeClearImage(QSizeF(width, height));
    if (!image.hasBitmap())
        return image;
    const RGBAColor color = content.color();
    // The colour's own alpha is not read. With alpha at 255 the plain and the premultiplied
    // channels are the same, so nothing is multiplied.
    const uchar pixel[4] = {unitByte(color.red), unitByte(color.green), unitByte(color.blue), 255};
    quint32 word;
    // Copying the bytes, rather than shifting them into a number, keeps their order in memory
    // whatever the machine's byte order; rows can then be filled a pixel at a time.
    std::memcpy(&word, pixel, 4);
    for (int y = 0; y < image.bitmap.height(); ++y)
        std::fill_n(reinterpret_cast<quint32*>(image.bitmap.scanLine(y)), image.bitmap.width(), word);
    return image;
}

PlatformImage renderImage(const ImageEditorPatternFillContent& stored, bool knocksOutMotif, double width, double height)
{
    const auto pixels = drawablePixelSize(width, height);
    // Each step runs only if the one before gave something, so a size that cannot be drawn never
    // builds a tile, and every failure ends in the one clear image below.
    const std::optional<PatternSampling> sampling = pixels ? patternSampling(stored, knocksOutMotif) : std::nullopt;
    auto image = sampling ? makeWorkingImage(QSizeF(width, height)) : std::nullopt;
    if (!image)
        return makeClearImage(QSizeF(width, height));
    QImage& bitmap = image->bitmap;
    samplePattern(*sampling, bitmap.height(), bitmap.rect(), bitmap.bits(), bitmap.bytesPerLine());
    return std::move(*image);
}

QImage renderPatternPart(const ImageEditorPatternFillContent& stored, bool knocksOutMotif, double width, double height,
                         const QRect& box)
{
    const auto pixels = drawablePixelSize(width, height);
    // A null result means there are no such pixels. A pattern that draws nothing still returns a
    // bitmap, left clear, and callers can tell the two apart.
    if (!pixels || box.isEmpty() || !QRect(QPoint(0, 0), *pixels).contains(box))
        return {};
    std::optional<QImage> part = makeWorkingBitmap(box.size());
    if (!part)
        return {};
    // Left clear where the whole area's render would be.
    if (const std::optional<PatternSampling> sampling = patternSampling(stored, knocksOutMotif))
        samplePattern(*sampling, pixels->height(), box, part->bits(), part->bytesPerLine());
    return std::move(*part);
}

namespace {

// What every pixel of a gradient's render reads: its geometry at the area's
// pixel size, the stops it walks and whether it dithers.
struct GradientRender {
    GradientGeometry geometry;
    std::vector<ImageEditorGradientColorStop> stops;
    bool dither = false;

    Rgba colorAtPixel(int x, int y) const
    {
        // Dithering shifts the position before the lookup, not the finished channels, so all four
        // move together along the gradient.
        double t = geometry.position(x, y);
        if (dither)
            t = ImageEditorGradientFillContent::ditheredPosition(x, y, t);
        return colorAt(t, stops);
    }
};

// The pixel size a gradient renders at: nothing when the size is not finite
// or beyond what may be allocated. Sides not above 0 still render one pixel,
// as the rounding rule says.
std::optional<QSize> gradientPixelSize(double width, double height)
{
    if (!std::isfinite(width) || !std::isfinite(height))
        return std::nullopt;
    const auto pixels = pixelSizeForPoints(QSizeF(width, height));
    if (!pixels || !ImageLimits::allows(pixels->width(), pixels->height()))
        return std::nullopt;
    return pixels;
}

GradientRender gradientRender(const ImageEditorGradientFillContent& stored, QSize pixels, const RGBAColor& foreground,
                              const RGBAColor& background, QPointF center)
{
    const ImageEditorGradientFillContent content = normalized(stored);
    GradientRender render;
    render.stops = renderStops(content, foreground, background);
    render.dither = content.dither;
    const int w = pixels.width();
    const int h = pixels.height();
    const double theta = content.angle * pi / 180;
    GradientGeometry& geometry = render.geometry;
    geometry.style = content.style;
    geometry.cosine = std::cos(theta);
    geometry.sine = std::sin(theta);
    // Brings the angle into the range `atan2` gives for pixels, so the two can be subtracted: 270
    // degrees becomes -π/2.
    geometry.direction = std::atan2(geometry.sine, geometry.cosine);
    // The extent of the area along the gradient's direction: 200 × 100 gives 200 at 0 degrees,
    // about 100 at 90 and about 212 at 45.
    geometry.length = std::max(w * std::abs(geometry.cosine) + h * std::abs(geometry.sine), 1.0) * content.scale;
    // Half the diagonal between the centres of opposite corner pixels: 7 × 9 gives hypot(3, 4) =
    // 5, so at scale 1 a centred radial gradient reaches 1 just at the corners. A single pixel
    // would give 0, and the lower bound keeps it from being a divisor.
    geometry.radius = std::max(std::hypot((w - 1) / 2.0, (h - 1) / 2.0) * content.scale, 1.0);
    // Positions are asked for by pixel index, not pixel centre, hence the half taken off: a width
    // of 101 with 0.5 gives 50, the middle pixel.
    geometry.centerX = w * center.x() - 0.5;
    geometry.centerY = h * center.y() - 0.5;
    return render;
}

} // namespace

PlatformImage renderImage(const ImageEditorGradientFillContent& stored, double width, double height,
                          const RGBAColor& foreground, const RGBAColor& background, QPointF center, double opacity)
{
    const auto pixels = gradientPixelSize(width, height);
    auto bitmap = pixels ? makeWorkingBitmap(*pixels) : std::nullopt;
    if (!bitmap)
        return PlatformImage(QSizeF(width, height), QImage());

    const GradientRender render = gradientRender(stored, *pixels, foreground, background, center);
    const int w = pixels->width();
    const int h = pixels->height();
    // Fetched once, before the bands start: non-const access to a QImage can detach it, which must
    // not happen from several threads.
    uchar* bits = bitmap->bits();
    const qsizetype stride = bitmap->bytesPerLine();
    // Without a vertical component the rows of a linear or reflected gradient
    // are all alike (dy × 0 adds nothing), so one row is computed and copied.
    const bool rowsRepeat = !render.dither && render.geometry.sine == 0
                            && (render.geometry.style == ImageEditorGradientFillStyle::linear
                                || render.geometry.style == ImageEditorGradientFillStyle::reflected);
    const auto renderRow = [&](int y) {
        uchar* row = bits + y * stride;
        for (int x = 0; x < w; ++x)
            writeGradientPixel(row + 4 * x, render.colorAtPixel(x, y), opacity);
    };
    // Dithering takes y into account, so it rules the shortcut out. So does 180 degrees, whose
    // sine comes out near 1e-16 rather than 0; it goes the longer way.
    if (rowsRepeat) {
        renderRow(0);
        for (int y = 1; y < h; ++y)
            std::memcpy(bits + y * stride, bits, std::size_t(w) * 4);
    } else {
        parallelRows(h, rowsPerBand(w), [&](int first, int end) {
            for (int y = first; y < end; ++y)
                renderRow(y);
        });
    }
    return PlatformImage(QSizeF(width, height), std::move(*bitmap));
}

std::optional<std::uint8_t> renderedAlphaAt(const ImageEditorGradientFillContent& stored, double width, double height,
                                            QPoint pixel, const RGBAColor& foreground, const RGBAColor& background,
                                            QPointF center, double opacity)
{
    // The same size rule as the full render, so the two agree on which pixels exist, down to the
    // one pixel of a side not above 0.
    const auto pixels = gradientPixelSize(width, height);
    if (!pixels || !QRect(QPoint(0, 0), *pixels).contains(pixel))
        return std::nullopt;
    uchar bytes[4];
    // Goes through the renderer's own position, lookup and rounding, so the alpha equals the one
    // in the bitmap. The stops and geometry are rebuilt on each call.
    writeGradientPixel(
        bytes, gradientRender(stored, *pixels, foreground, background, center).colorAtPixel(pixel.x(), pixel.y()),
        opacity);
    return bytes[3];
}

std::optional<std::uint8_t> renderedAlphaAt(const ImageEditorSolidColorFillContent&, double width, double height,
                                            QPoint pixel)
{
    const auto pixels = drawablePixelSize(width, height);
    if (!pixels || !QRect(QPoint(0, 0), *pixels).contains(pixel))
        return std::nullopt;
    // Matches the fixed alpha the solid render writes, so the content is not needed.
    return std::uint8_t(255);
}

std::optional<std::uint8_t> renderedAlphaAt(const ImageEditorPatternFillContent& content, bool knocksOutMotif,
                                            double width, double height, QPoint pixel)
{
    // A pixel outside the area makes the part null and gives nothing, while a pattern that draws
    // nothing gives 0. Only one pixel is sampled, but the tile and super-tile are prepared again
    // for each call.
    const QImage part = renderPatternPart(content, knocksOutMotif, width, height, QRect(pixel, QSize(1, 1)));
    if (part.isNull())
        return std::nullopt;
    return part.constScanLine(0)[3];
}

} // namespace nilt
