/*
 * Makes and reshapes 8-bit coverage planes for layer effects and paints them as colour. alphaOf
 * lifts a plane out of an image; further steps shift, grow, erode, blur, remap or combine planes;
 * drawColor and colored turn the result into premultiplied pixels. Some steps change the plane in
 * place and others return a new one, so callers must mind which they use. The heavier loops are
 * split into bands by parallelRows, and each band writes bytes that no other band touches.
 */
#include "render/styles/ImageEditorEffectAlpha.h"

#include "pixels/ImageEditorBitmapMaskHelpers.h"
#include "pixels/PixelMath.h"
#include "platform/ParallelRows.h"
#include "platform/WorkingFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace nilt::ImageEditorEffectAlpha {

namespace {

// Rows per band for work of `perRow` steps a row.
int bandFor(qint64 perRow) { return int(std::max<qint64>(1, 65536 / std::max<qint64>(perRow, 1))); }

// Rounds to nearest for products of two bytes: 127 gives 0, 128 gives 1, and v * 255 gives back v
// exactly. Sums passed in must stay within 255 * 255 for the result to fit a byte.
inline uint8_t div255(int value) { return uint8_t((value + 127) / 255); }

// The running maximum (or minimum) of every window of 2h + 1 samples of a
// padded row, in O(1) a sample: block-wise prefix and suffix extremes (the
// van Herk / Gil-Werman scheme). `padded` holds width + 2h samples; window
// x covers padded[x ... x + 2h].
template <typename Pick>
void windowExtremes(const std::vector<uint8_t>& padded, int width, int h, std::vector<uint8_t>& prefix,
                    std::vector<uint8_t>& suffix, uint8_t* into, Pick pick)
{
    const int w = 2 * h + 1;
    const int n = width + 2 * h;
    prefix.resize(size_t(n));
    suffix.resize(size_t(n));
    // The prefix restarts at every multiple of w, so prefix[i] is the extreme from the start of
    // i's block up to i.
    for (int i = 0; i < n; ++i)
        prefix[size_t(i)] = i % w == 0 ? padded[size_t(i)] : pick(prefix[size_t(i - 1)], padded[size_t(i)]);
    // The suffix runs the other way, from i to the end of its block. The last block may be cut
    // short, so it also starts afresh at n - 1.
    for (int i = n - 1; i >= 0; --i)
        suffix[size_t(i)] =
            (i % w == w - 1 || i == n - 1) ? padded[size_t(i)] : pick(suffix[size_t(i + 1)], padded[size_t(i)]);
    // A window of w samples crosses at most one block boundary, so one suffix and one prefix cover
    // it. With h = 1, window 1...3 is suffix[1] (samples 1 and 2) with prefix[3] (sample 3). The
    // old value of `into` takes part too, which lets the caller accumulate several source rows.
    for (int x = 0; x < width; ++x)
        into[x] = pick(into[x], pick(suffix[size_t(x)], prefix[size_t(x + w - 1)]));
}

// Shared by growing (maximum, outside counts as 0) and eroding (minimum,
// outside counts as 255), over the columns and rows of `bounds`.
template <typename Pick>
EffectAlpha morphology(const EffectAlpha& plane, int n, QRect bounds, uint8_t outside, Pick pick)
{
    // Starting from a copy leaves pixels beyond the bounds as they were, and makes n of 0 or less
    // return the plane unchanged.
    EffectAlpha result = plane;
    bounds = bounds.intersected(QRect(0, 0, plane.width, plane.height));
    if (n <= 0 || bounds.isEmpty())
        return result;
    const std::vector<int> half = ringHalfWidths(n);
    const int x0 = bounds.left();
    const int width = bounds.width();
    // Rows that hold nothing but the neutral value change nothing; text-like
    // layers are mostly such rows.
    std::vector<char> neutral(size_t(plane.height), 1);
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        const uint8_t* r = plane.row(y) + x0;
        neutral[size_t(y)] = std::all_of(r, r + width, [&](uint8_t v) { return v == outside; });
    }
    // Each output row visits up to 2n + 1 source rows, which is why the band size counts that many
    // steps a pixel. The scratch vectors belong to one band and are reused for its rows.
    parallelRows(bounds.height(), bandFor(qint64(width) * (2 * n + 1)), [&](int first, int end) {
        std::vector<uint8_t> padded;
        std::vector<uint8_t> prefix;
        std::vector<uint8_t> suffix;
        std::vector<uint8_t> out(static_cast<size_t>(width));
        for (int i = first; i < end; ++i) {
            const int y = bounds.top() + i;
            std::fill(out.begin(), out.end(), outside);
            for (int dy = -n; dy <= n; ++dy) {
                const int sy = y + dy;
                // `outside` is the identity of `pick`, so rows beyond the bounds and neutral rows
                // can be skipped. The range test must come first, as the flags are worked out for
                // rows within the bounds alone.
                if (sy < bounds.top() || sy > bounds.bottom() || neutral[size_t(sy)])
                    continue;
                const int h = half[size_t(std::abs(dy))];
                if (h < 0)
                    continue;
                const uint8_t* source = plane.row(sy) + x0;
                if (h == 0) {
                    for (int x = 0; x < width; ++x)
                        out[size_t(x)] = pick(out[size_t(x)], source[x]);
                    continue;
                }
                // The padding stands in for samples left and right of the bounds, even where the
                // plane has pixels there.
                padded.assign(size_t(width + 2 * h), outside);
                std::copy(source, source + width, padded.begin() + h);
                windowExtremes(padded, width, h, prefix, suffix, out.data(), pick);
            }
            // Results go to a separate plane because neighbouring rows still read the original
            // values.
            std::copy(out.begin(), out.end(), result.row(y) + x0);
        }
    });
    return result;
}

// The widths of three boxes whose succession has the Gaussian's variance.
std::array<int, 3> boxRadii(double sigma)
{
    // A box of odd width w has variance (w * w - 1) / 12, and the variances of successive boxes
    // add up. The radii returned are (width - 1) / 2. For sigma 3 the ideal width is about 6.08,
    // so lower is 5 and upper 7; idealCount is 1.5, rounded to 2, which gives radii 2, 2 and 3.
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double idealCount = (12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4);
    const int count = int(std::round(idealCount));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[size_t(i)] = ((i < count ? lower : upper) - 1) / 2;
    return radii;
}

// One blurred row: a float row with clamped edges convolved, written back as bytes.
void blurRow(uint8_t* row, int width, int stride, double sigma, const std::vector<float>& kernel,
             const std::array<int, 3>& radii, std::vector<float>& a, std::vector<float>& b)
{
    a.resize(size_t(width));
    b.resize(size_t(width));
    for (int x = 0; x < width; ++x)
        a[size_t(x)] = row[size_t(x) * size_t(stride)];
    // Positions past either end repeat the edge sample, so a uniform row keeps its value up to the
    // border.
    const auto clampedAt = [&](const std::vector<float>& v, int x) { return v[size_t(std::clamp(x, 0, width - 1))]; };
    // A filled kernel means direct convolution; an empty one selects the three box passes. Either
    // way `a` holds the latest result after each swap.
    if (!kernel.empty()) {
        const int r = int(kernel.size()) / 2;
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -r; k <= r; ++k)
                sum += kernel[size_t(k + r)] * clampedAt(a, x + k);
            b[size_t(x)] = sum;
        }
        std::swap(a, b);
    } else {
        for (int r : radii) {
            if (r <= 0)
                continue;
            const float window = float(2 * r + 1);
            float sum = 0;
            for (int k = -r; k <= r; ++k)
                sum += clampedAt(a, k);
            for (int x = 0; x < width; ++x) {
                b[size_t(x)] = sum / window;
                // The window slides one step by adding the sample entering on the right and
                // dropping the one leaving on the left, so the cost does not grow with the radius.
                sum += clampedAt(a, x + r + 1) - clampedAt(a, x - r);
            }
            std::swap(a, b);
        }
    }
    (void)sigma;
    // The clamp comes before the added half: the running sum may drift slightly out of range, and
    // 255.5 still truncates to 255.
    for (int x = 0; x < width; ++x)
        row[size_t(x) * size_t(stride)] = uint8_t(std::clamp(a[size_t(x)], 0.0f, 255.0f) + 0.5f);
}

// Rows become columns, in tiles that stay in cache.
EffectAlpha transposed(const EffectAlpha& plane)
{
    constexpr int tile = 64;
    EffectAlpha result(plane.height, plane.width);
    const int tileRows = (plane.height + tile - 1) / tile;
    // A band owns whole groups of source rows, which are columns of the result, so bands share
    // result rows but not bytes.
    parallelRows(tileRows, 1, [&](int first, int end) {
        for (int ty = first; ty < end; ++ty) {
            const int y0 = ty * tile;
            const int y1 = std::min(plane.height, y0 + tile);
            for (int x0 = 0; x0 < plane.width; x0 += tile) {
                const int x1 = std::min(plane.width, x0 + tile);
                for (int y = y0; y < y1; ++y) {
                    const uint8_t* source = plane.row(y);
                    for (int x = x0; x < x1; ++x)
                        result.row(x)[y] = source[x];
                }
            }
        }
    });
    return result;
}

} // namespace

EffectAlpha alphaOf(const QImage& image)
{
    // After the conversion a pixel is four bytes with alpha last, which the index 4 * x + 3 relies
    // on.
    const QImage source = toWorkingFormat(image);
    EffectAlpha plane(source.width(), source.height());
    for (int y = 0; y < source.height(); ++y) {
        const uchar* s = source.constScanLine(y);
        uint8_t* t = plane.row(y);
        for (int x = 0; x < source.width(); ++x)
            t[x] = s[4 * x + 3];
    }
    return plane;
}

void scale(EffectAlpha& plane, double factor)
{
    // NaN counts as 1 and leaves the plane alone; factors above 1 cannot raise coverage.
    const double f = std::isnan(factor) ? 1.0 : std::clamp(factor, 0.0, 1.0);
    if (f == 1)
        return;
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = PixelMath::byteFromScaled(v * f);
    for (uint8_t& v : plane.bytes)
        v = table[v];
}

EffectAlpha shifted(const EffectAlpha& plane, int dx, int dy)
{
    EffectAlpha result(plane.width, plane.height);
    for (int y = 0; y < plane.height; ++y) {
        const int sy = y - dy;
        if (sy < 0 || sy >= plane.height)
            continue;
        // At width 10, dx = 3 fills columns 3...9 from 0...6, and dx = -3 fills 0...6 from 3...9.
        // A shift of the full width or more leaves an empty range, and uncovered pixels keep the
        // new plane's initial value.
        const int from = std::max(0, dx);
        const int to = std::min(plane.width, plane.width + dx);
        if (from < to)
            std::copy(plane.row(sy) + (from - dx), plane.row(sy) + (to - dx), result.row(y) + from);
    }
    return result;
}

// Gives, for each vertical distance 0...n, the farthest horizontal reach of rounded points on
// rings of radius 1 to n. For n = 3 the result is 3, 3, 3, 2; for n = 1 it is 1, 1, a 3 x 3
// square.
std::vector<int> ringHalfWidths(int n)
{
    // |cos| of 0°, 15°, ... 90°, exact where it is a half: 3·cos 60° must be
    // 1.5 and round to 2 whatever the maths library makes of cos(π/3).
    static const std::array<double, 7> unit{1.0,
                                            (std::sqrt(6.0) + std::sqrt(2.0)) / 4,
                                            std::sqrt(3.0) / 2,
                                            std::sqrt(2.0) / 2,
                                            0.5,
                                            (std::sqrt(6.0) - std::sqrt(2.0)) / 4,
                                            0.0};
    std::vector<int> half(size_t(std::max(n, 0) + 1), -1);
    half[0] = 0;
    for (int i = 1; i <= n; ++i) {
        // The 24 directions are 15° apart, and k folds the opposite half circle onto the first. At
        // k = 4 (60°) and i = 3, dx is 1.5 rounded to 2 and dy 2.6 rounded to 3. The 90° direction
        // gives dy = i, so every entry ends at 0 or more.
        for (int j = 0; j < 24; ++j) {
            const int k = j % 12;
            const int dx = int(std::round(i * unit[size_t(k > 6 ? 12 - k : k)]));
            const int dy = int(std::round(i * unit[size_t(std::abs(6 - k))]));
            int& h = half[size_t(dy)];
            h = std::max(h, dx);
        }
    }
    return half;
}

EffectAlpha grown(const EffectAlpha& plane, int n)
{
    return morphology(plane, n, QRect(0, 0, plane.width, plane.height), 0,
                      [](uint8_t a, uint8_t b) { return std::max(a, b); });
}

EffectAlpha eroded(const EffectAlpha& plane, int n, QRect bounds)
{
    // With 255 as the outside value the edge of the bounds wears nothing away; only lower coverage
    // inside the bounds does.
    return morphology(plane, n, bounds, 255, [](uint8_t a, uint8_t b) { return std::min(a, b); });
}

void blur(EffectAlpha& plane, double sigma)
{
    if (!(sigma > 0) || plane.bytes.empty())
        return;
    // Capping sigma at the plane's diagonal keeps the radius and box widths finite and within int,
    // even for an infinite sigma.
    sigma = std::min(sigma, std::hypot(double(plane.width), double(plane.height)));
    std::vector<float> kernel;
    const int exactRadius = int(std::ceil(3 * sigma));
    // Up to radius 8, a sigma of at most 8/3, the Gaussian is sampled directly. Beyond that the
    // kernel stays empty and blurRow uses the boxes.
    if (exactRadius <= 8) {
        kernel.resize(size_t(2 * exactRadius + 1));
        float total = 0;
        for (int k = -exactRadius; k <= exactRadius; ++k)
            total += kernel[size_t(k + exactRadius)] = float(std::exp(-(k * k) / (2 * sigma * sigma)));
        // Weights summing to 1 keep flat areas at their level.
        for (float& w : kernel)
            w /= total;
    }
    const std::array<int, 3> radii = boxRadii(sigma);
    const int width = plane.width;
    const int height = plane.height;
    parallelRows(height, bandFor(width * 8), [&](int first, int end) {
        std::vector<float> a;
        std::vector<float> b;
        for (int y = first; y < end; ++y)
            blurRow(plane.row(y), width, 1, sigma, kernel, radii, a, b);
    });
    // Columns are blurred as the rows of the transposed plane: walking a
    // column of a wide plane touches a new cache line at every step.
    EffectAlpha columns = transposed(plane);
    // The transposed plane has `width` rows of `height` samples, so the two sizes trade places
    // here.
    parallelRows(width, bandFor(height * 8), [&](int first, int end) {
        std::vector<float> a;
        std::vector<float> b;
        for (int x = first; x < end; ++x)
            blurRow(columns.row(x), height, 1, sigma, kernel, radii, a, b);
    });
    plane = transposed(columns);
}

void applyContour(EffectAlpha& plane, ImageEditorLayerEffectContour contour, double range)
{
    const double r = range < 1 ? std::max(range, 0.01) : 1.0; // NaN compares false: 1
    // A linear contour over the full range would map each byte to itself.
    if (contour == ImageEditorLayerEffectContour::linear && std::abs(r - 1) <= 0.0001)
        return;
    std::array<uint8_t, 256> table{};
    // Entry 0 stays 0 whatever the curve gives there, so empty pixels gain no coverage. With range
    // 0.5, byte 64 enters the curve at about 0.5, and bytes from 128 up enter at 1.
    for (int v = 1; v < 256; ++v)
        table[size_t(v)] = PixelMath::byteFromScaled(curveValue(contour, std::min(v / 255.0 / r, 1.0)) * 255);
    for (uint8_t& v : plane.bytes)
        v = table[v];
}

void applyGrain(EffectAlpha& plane, double amount, int originX, int originY)
{
    if (!(amount > 0))
        return;
    const double a = std::min(amount, 1.0);
    std::array<double, 256> factor{};
    // The factor runs from 1 - a to 1, so grain can only lower coverage: at amount 0.5, noise 0
    // halves a pixel and noise 255 keeps it.
    for (int n = 0; n < 256; ++n)
        factor[size_t(n)] = (1 - a) + (n / 255.0) * a;
    parallelRows(plane.height, bandFor(plane.width), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            uint8_t* r = plane.row(y);
            for (int x = 0; x < plane.width; ++x) {
                if (r[x] == 0)
                    continue;
                // Noise is looked up relative to the origin, so the pattern moves with it rather
                // than with the plane. Negative differences wrap around as unsigned values.
                const uint8_t n = effectNoiseHash(uint32_t(x - originX), uint32_t(y - originY)).byte;
                r[x] = PixelMath::byteFromScaled(r[x] * factor[n]);
            }
        }
    });
}

void multiply(EffectAlpha& plane, const EffectAlpha& by)
{
    // Bytes are paired by index, so the planes need equal widths to line up; any beyond the
    // shorter buffer stay unchanged.
    const size_t count = std::min(plane.bytes.size(), by.bytes.size());
    for (size_t i = 0; i < count; ++i)
        plane.bytes[i] = div255(plane.bytes[i] * by.bytes[i]);
}

EffectAlpha unite(const EffectAlpha& a, const EffectAlpha& b)
{
    EffectAlpha result = a;
    // This is a + b - ab, so overlaps are not counted twice: 128 with 128 gives 192, and 255 with
    // anything stays 255. `b` must hold at least as many bytes as `a`.
    for (size_t i = 0; i < result.bytes.size(); ++i)
        result.bytes[i] = uint8_t(a.bytes[i] + b.bytes[i] - div255(a.bytes[i] * b.bytes[i]));
    return result;
}

EffectAlpha subtract(const EffectAlpha& a, const EffectAlpha& b)
{
    EffectAlpha result = a;
    // Keeps the part of a that b does not cover: a = 200 with b = 128 gives 100. Here too `b`
    // needs at least a's byte count.
    for (size_t i = 0; i < result.bytes.size(); ++i)
        result.bytes[i] = div255(a.bytes[i] * (255 - b.bytes[i]));
    return result;
}

void drawColor(QImage& canvas, const EffectAlpha& coverage, const RGBAColor& color, double opacity, Operation operation)
{
    if (canvas.width() != coverage.width || canvas.height() != coverage.height)
        return;
    const double o = std::isnan(opacity) ? 1.0 : std::clamp(opacity, 0.0, 1.0);
    const auto unit = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
    const double rgb[3] = {unit(color.red), unit(color.green), unit(color.blue)};
    // The premultiplied source pixel of every coverage byte.
    std::array<std::array<uint8_t, 4>, 256> source{};
    // Colour and opacity are the same for the whole call, so 256 entries replace the
    // floating-point work per pixel. The pixels written are four bytes, premultiplied, with alpha
    // last.
    for (int c = 0; c < 256; ++c) {
        const double a = c / 255.0 * o;
        for (int k = 0; k < 3; ++k)
            source[size_t(c)][size_t(k)] = PixelMath::byteFromScaled(rgb[k] * a * 255);
        source[size_t(c)][3] = PixelMath::byteFromScaled(a * 255);
    }
    const int width = canvas.width();
    // Detached once here: scanLine() from the row bands would each detach.
    uchar* bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    parallelRows(canvas.height(), bandFor(width), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            uchar* d = bits + y * stride;
            const uint8_t* c = coverage.row(y);
            for (int x = 0; x < width; ++x, d += 4) {
                const std::array<uint8_t, 4>& s = source[c[x]];
                const int sa = s[3];
                if (sa == 0)
                    continue;
                if (operation == Operation::sourceOver) {
                    if (sa == 255) {
                        std::copy(s.begin(), s.end(), d);
                        continue;
                    }
                    // What remains of the canvas is scaled by the source's transparency, alpha
                    // included.
                    for (int k = 0; k < 4; ++k)
                        d[k] = uint8_t(s[size_t(k)] + div255(d[k] * (255 - sa)));
                } else {
                    const int da = d[3];
                    // This branch multiplies where both are present and keeps each colour where
                    // the other is transparent. Two opaque tones of 128 give 64, while an empty
                    // canvas pixel simply takes the source.
                    for (int k = 0; k < 3; ++k)
                        // Never above 255: s ≤ sa and d ≤ da in premultiplied form.
                        d[k] = div255(s[size_t(k)] * d[k] + s[size_t(k)] * (255 - da) + d[k] * (255 - sa));
                    d[3] = uint8_t(sa + da - div255(sa * da));
                }
            }
        }
    });
}

QImage colored(const EffectAlpha& coverage, const RGBAColor& color, double opacity)
{
    QImage image(coverage.width, coverage.height, workingFormat);
    if (image.isNull())
        return image;
    // A new QImage has uninitialised pixels, and source-over reads the canvas, so it must be
    // cleared first.
    image.fill(Qt::transparent);
    drawColor(image, coverage, color, opacity, Operation::sourceOver);
    return image;
}

} // namespace nilt::ImageEditorEffectAlpha
