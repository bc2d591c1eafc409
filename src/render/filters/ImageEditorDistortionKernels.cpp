/*
 * Moves pixels by working backwards: for each output pixel a filter computes the position in the
 * source to read, then blends the pixels around it. Most filters supply only that mapping as a
 * lambda and leave the loop to one shared template, while the wrapping and transparent offsets run
 * loops of their own. Strengths come either from an explicit percent, pixel or degree setting,
 * which ignores t, or from an older setting scaled by t. The source is only read and results go to
 * a separate image, so rows can be computed in parallel.
 */
#include "document/filters/ImageEditorOffsetUndefinedAreaMode.h"
#include "platform/ParallelRows.h"
#include "render/filters/ImageEditorFilterKernelSupport.h"
#include "render/filters/ImageEditorFilterKernels.h"

#include <numbers>

namespace nilt::ImageEditorFilterKernels {

using namespace FilterKernelSupport;

namespace {

// Strengths up to this size count as no effect. The same limit is used for fractions, pixels and
// degrees.
constexpr double amountEpsilon = 0.0001;

// Image size in pixels and its centre in pixel indexes, from which the mappings measure dx, dy and
// d.
struct Frame {
    int width;
    int height;
    double cx;
    double cy;
};

inline void store(uint8_t* p, const Sample& s)
{
    for (int c = 0; c < 4; ++c)
        p[c] = storedByte(s.c[c]);
}

// Runs the inverse mapping of every pixel of the image over the unchanged
// source: `map(x, y, dx, dy, d, sx, sy)` sets the source position and returns
// false where the pixel keeps its source value.
template <typename Map>
Result distorted(const PlatformImage& image, Map map)
{
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    const int width = source->width();
    const int height = source->height();
    // The centre lies midway between the first and last index: 5 pixels give 2, 4 pixels give 1.5.
    // A side of one pixel uses 0.5.
    const Frame frame{width, height, width == 1 ? 0.5 : (width - 1) / 2.0, height == 1 ? 0.5 : (height - 1) / 2.0};
    QImage out = outputPixels(*source);
    const uint8_t* in = source->constBits();
    uint8_t* bytes = out.bits();
    // Bands may run at the same time. Each writes only its own rows, and the map is shared between
    // them, so it must not change anything it captures.
    parallelRows(height, bandRows(width), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            uint8_t* p = bytes + size_t(y) * width * 4;
            for (int x = 0; x < width; ++x, p += 4) {
                const double dx = x - frame.cx;
                const double dy = y - frame.cy;
                const double d = std::sqrt(dx * dx + dy * dy);
                double sx = x;
                double sy = y;
                // When the map returns false nothing is written, so the pixel keeps what
                // outputPixels put there.
                if (map(frame, x, y, dx, dy, d, sx, sy))
                    store(p, bilinearClamped(in, width, height, sx, sy));
            }
        }
    });
    return resultImage(image, std::move(out));
}

double amount(const std::optional<double>& percent, double t, double legacy)
{
    // A percent of 50 gives 0.5 whatever t is; without one, t 0.5 and a setting of 0.8 give 0.4.
    return percent ? *percent / 100 : t * legacy;
}

// x mod size in 0 ≤ x < size. A remainder of −tiny added to the size can
// round up to the size itself, which folds back to 0.
double wrapped(double x, int size)
{
    // fmod keeps the sign of x: for size 10, -3 stays -3 and the next step makes it 7.
    double r = std::fmod(x, double(size));
    if (r < 0)
        r += size;
    // Written as negated comparisons so that NaN, which fails every comparison, also becomes 0
    // before the caller casts to int.
    if (!(r < size) || !(r >= 0))
        r = 0;
    return r;
}

} // namespace

Result applyOffset(const PlatformImage& image, const Settings& n, double t)
{
    if (!image.hasBitmap())
        return std::nullopt;
    const int width = std::max(1, image.bitmap.width());
    const int height = std::max(1, image.bitmap.height());
    // A pixel offset follows the rendering scale and not t. The relative one reaches half the
    // width at 1: with t 1, a 200-pixel image shifts by 100.
    const double tx = n.offsetXPixels ? *n.offsetXPixels * n.renderingScale : n.offsetX * width * 0.5 * t;
    const double ty = n.offsetYPixels ? *n.offsetYPixels * n.renderingScale : n.offsetY * height * 0.5 * t;
    if (std::abs(tx) <= amountEpsilon && std::abs(ty) <= amountEpsilon) {
        auto source = sourcePixels(image);
        if (!source)
            return std::nullopt;
        return resultImage(image, outputPixels(*source));
    }
    const auto mode = n.offsetUndefinedAreaMode;
    if (mode == ImageEditorOffsetUndefinedAreaMode::repeatEdgePixels) {
        return distorted(image, [&](const Frame&, int x, int y, double, double, double, double& sx, double& sy) {
            // Reading to the left moves the picture to the right: with tx 10, output column 10
            // shows source column 0.
            sx = x - tx;
            sy = y - ty;
            return true;
        });
    }
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    QImage out = outputPixels(*source);
    const uint8_t* in = source->constBits();
    uint8_t* bytes = out.bits();
    auto pixel = [&](int x, int y) { return in + (size_t(y) * width + x) * 4; };
    if (mode == ImageEditorOffsetUndefinedAreaMode::wrapAround) {
        parallelRows(height, bandRows(width), [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                const double sy = wrapped(y - ty, height);
                const int y0 = std::min(int(sy), height - 1);
                const int y1 = (y0 + 1) % height;
                const double fy = sy - y0;
                uint8_t* p = bytes + size_t(y) * width * 4;
                for (int x = 0; x < width; ++x, p += 4) {
                    // With width 100 and tx 30.25, column 10 reads at -20.25, which wraps to 79.75
                    // and blends columns 79 and 80 with weights 0.25 and 0.75. When x0 is 99, x1
                    // is 0, so the blend runs across the seam.
                    const double sx = wrapped(x - tx, width);
                    const int x0 = std::min(int(sx), width - 1);
                    const int x1 = (x0 + 1) % width;
                    const double fx = sx - x0;
                    for (int c = 0; c < 4; ++c) {
                        const double v = (1 - fy) * ((1 - fx) * unit(pixel(x0, y0)[c]) + fx * unit(pixel(x1, y0)[c]))
                                         + fy * ((1 - fx) * unit(pixel(x0, y1)[c]) + fx * unit(pixel(x1, y1)[c]));
                        p[c] = storedByte(v);
                    }
                }
            }
        });
        return resultImage(image, std::move(out));
    }
    // Transparent: taps outside the image read as 0. A shift beyond the image
    // leaves nothing to read, and positions that far never become integers.
    parallelRows(height, bandRows(width), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            uint8_t* p = bytes + size_t(y) * width * 4;
            const double syf = y - ty;
            for (int x = 0; x < width; ++x, p += 4) {
                const double sxf = x - tx;
                // Positions between -1 and 0 are let through because one of their neighbours is
                // still inside the image, which gives a soft edge. The negated test also sends NaN
                // here, ahead of the integer casts.
                if (!(sxf > -1 && sxf < width && syf > -1 && syf < height)) {
                    p[0] = p[1] = p[2] = p[3] = 0;
                    continue;
                }
                // Rounds down, not towards zero: -0.5 must give -1 with a fraction of 0.5, so that
                // half the weight falls on the empty column outside.
                const int x0 = int(std::floor(sxf));
                const int y0 = int(std::floor(syf));
                const double fx = sxf - x0;
                const double fy = syf - y0;
                auto tap = [&](int tx0, int ty0, int c) {
                    return tx0 < 0 || ty0 < 0 || tx0 >= width || ty0 >= height ? 0.0 : unit(pixel(tx0, ty0)[c]);
                };
                for (int c = 0; c < 4; ++c) {
                    const double v = (1 - fy) * ((1 - fx) * tap(x0, y0, c) + fx * tap(x0 + 1, y0, c))
                                     + fy * ((1 - fx) * tap(x0, y0 + 1, c) + fx * tap(x0 + 1, y0 + 1, c));
                    p[c] = storedByte(v);
                }
            }
        }
    });
    return resultImage(image, std::move(out));
}

Result applyWave(const PlatformImage& image, const Settings& settings, double t)
{
    const Settings n = normalized(settings);
    const double a = amount(n.waveAmplitudePercent, t, n.waveAmplitude);
    if (std::abs(a) <= amountEpsilon)
        return image;
    const double f = n.waveFrequency;
    return distorted(image, [&](const Frame& fr, int x, int y, double, double, double, double& sx, double& sy) {
        // Every row slides sideways by one amount. In a 200 × 100 image with a = 1 the largest
        // shift is 18 pixels; f = 0 gives one full wave down the height and f = 1 gives six.
        const double A = a * 0.18 * std::min(fr.width, fr.height);
        // Dividing by the last row's index ends the phase there; a single row uses 1 to avoid
        // dividing by zero.
        const double D = fr.height == 1 ? 1 : fr.height - 1;
        sx = x - std::sin(2 * std::numbers::pi * (1 + 5 * f) * y / D) * A;
        sy = y;
        return true;
    });
}

Result applyRipple(const PlatformImage& image, const Settings& settings, double t)
{
    const Settings n = normalized(settings);
    const double a = amount(n.rippleAmountPercent, t, n.rippleAmount);
    if (std::abs(a) <= amountEpsilon)
        return image;
    const double f = n.rippleFrequency;
    return distorted(image, [&](const Frame& fr, int, int, double dx, double dy, double d, double& sx, double& sy) {
        // The mapping divides by d, so the centre pixel is left alone.
        if (d <= 0.001)
            return false;
        const double R = std::max(1.0, 0.5 * std::min(fr.width, fr.height));
        const double A = a * 0.12 * std::min(fr.width, fr.height);
        // Only the distance from the centre changes, not the direction. With f = 0 there are two
        // waves between the centre and R, with f = 1 eight. The lower bound of 0 stops a strong
        // ripple from reading across the centre on the opposite side.
        const double e = std::max(0.0, d + std::sin(2 * std::numbers::pi * (2 + 6 * f) * d / R) * A);
        sx = fr.cx + dx * e / d;
        sy = fr.cy + dy * e / d;
        return true;
    });
}

Result applyPinch(const PlatformImage& image, const Settings& settings, double t)
{
    const Settings n = normalized(settings);
    const double a = amount(n.pinchAmountPercent, t, n.pinchAmount);
    if (std::abs(a) <= amountEpsilon)
        return image;
    return distorted(image, [&](const Frame& fr, int, int, double dx, double dy, double d, double& sx, double& sy) {
        const double R = std::max(1.0, 0.5 * std::min(fr.width, fr.height));
        if (d <= 0.001 || d >= R)
            return false;
        const double u = d / R;
        // A factor above 1 reads farther out and so shrinks the content towards the centre; a
        // negative amount magnifies it. At half the radius with a = 1 it is 1 + 0.9 × 0.25 =
        // 1.225. It returns to 1 at the rim, so the circle joins the untouched pixels, and the
        // floor keeps it positive for strong negative amounts.
        const double f = std::max(0.05, 1 + 0.9 * a * (1 - u) * (1 - u));
        const double e = std::min(R, f * d);
        sx = fr.cx + dx * e / d;
        sy = fr.cy + dy * e / d;
        return true;
    });
}

Result applySpherize(const PlatformImage& image, const Settings& settings, double t)
{
    const Settings n = normalized(settings);
    const double a = amount(n.spherizeAmountPercent, t, n.spherizeAmount);
    if (std::abs(a) <= amountEpsilon)
        return image;
    return distorted(image, [&](const Frame& fr, int, int, double dx, double dy, double d, double& sx, double& sy) {
        if (d <= 0.001)
            return false;
        const double R = std::max(1.0, 0.5 * std::min(fr.width, fr.height));
        const double u = d / R;
        if (u >= 1)
            return false;
        // Both curves run from 0 at the centre to 1 at the rim, so the edge stays joined. At u =
        // 0.5 the first gives about 0.293, reading nearer the centre and magnifying; the second
        // gives about 0.866 and shrinks. The next line blends from no change towards the curve by
        // the size of a.
        const double m = a >= 0 ? 1 - std::sqrt(std::max(0.0, 1 - u)) : std::sqrt(std::max(0.0, 2 * u - u * u));
        const double e = R * (u + std::abs(a) * (m - u));
        sx = fr.cx + dx * e / d;
        sy = fr.cy + dy * e / d;
        return true;
    });
}

Result applyLensCorrection(const PlatformImage& image, const Settings& settings, double t)
{
    const Settings n = normalized(settings);
    const double a = amount(n.lensDistortionAmountPercent, t, n.lensDistortion);
    if (std::abs(a) <= amountEpsilon)
        return image;
    return distorted(image, [&](const Frame& fr, int, int, double dx, double dy, double, double& sx, double& sy) {
        // Scaled so that the image's edges lie at -1 and 1; the lower bound of 1 keeps very small
        // images from dividing by less than a pixel.
        const double nx = dx / std::max(1.0, fr.cx);
        const double ny = dy / std::max(1.0, fr.cy);
        // The squares add up to 1 at the middle of an edge and 2 in a corner, so a = 1 gives 1.55
        // and 2.1 there and reads beyond the image. With a = -1 a corner would come to -0.1, and
        // the floor holds it at 0.25 so the picture does not flip through its centre.
        const double f = std::max(0.25, 1 + 0.55 * a * (nx * nx + ny * ny));
        sx = fr.cx + f * dx;
        sy = fr.cy + f * dy;
        return true;
    });
}

namespace {

// Reach of the liquify filters around the centre: 45 pixels for a shorter side of 100, and at
// least 2 so the divisions by it hold for tiny images.
double liquifyRadius(const Frame& fr) { return std::max(2.0, 0.45 * std::min(fr.width, fr.height)); }

} // namespace

Result applyLiquifyPush(const PlatformImage& image, const Settings& n, double t)
{
    return distorted(image, [&](const Frame& fr, int x, int y, double, double, double d, double& sx, double& sy) {
        const double R = liquifyRadius(fr);
        if (d >= R)
            return false;
        // The relative push is measured against the radius, which is known only inside the
        // mapping, so the test for no effect sits here too. With R 45, a push of 1 and t 1 move
        // the centre by 18.9 pixels.
        const double px =
            n.liquifyPushXPixels ? *n.liquifyPushXPixels * n.renderingScale : n.liquifyPushX * t * R * 0.42;
        const double py =
            n.liquifyPushYPixels ? *n.liquifyPushYPixels * n.renderingScale : n.liquifyPushY * t * R * 0.42;
        if (std::abs(px) <= amountEpsilon && std::abs(py) <= amountEpsilon)
            return false;
        // The push is full at the centre, a quarter at half the radius and 0 at the rim.
        // Subtracting it makes the content move in the direction of the push.
        const double w = (1 - d / R) * (1 - d / R);
        sx = x - px * w;
        sy = y - py * w;
        return true;
    });
}

Result applyLiquifyTwirl(const PlatformImage& image, const Settings& settings, double t)
{
    const Settings n = normalized(settings);
    // An explicit angle is taken as it is, without t; the relative setting reaches 270 degrees at
    // 1.
    const double degrees = n.liquifyTwirlAngleDegrees.value_or(t * n.liquifyTwirlAngle * 270);
    if (std::abs(degrees) <= amountEpsilon)
        return image;
    const double theta = degrees * std::numbers::pi / 180;
    return distorted(image, [&](const Frame& fr, int, int, double dx, double dy, double d, double& sx, double& sy) {
        const double R = liquifyRadius(fr);
        if (d >= R || d <= 0.001)
            return false;
        const double u = d / R;
        // The distance stays the same and only the angle changes, most near the centre: 90 degrees
        // turn the content by 22.5 at half the radius. As y grows downwards, reading at a smaller
        // angle turns the content clockwise for a positive value.
        const double phi = std::atan2(dy, dx) - (1 - u) * (1 - u) * theta;
        sx = fr.cx + d * std::cos(phi);
        sy = fr.cy + d * std::sin(phi);
        return true;
    });
}

Result applyLiquifyPuckerBloat(const PlatformImage& image, const Settings& settings, double t)
{
    const Settings n = normalized(settings);
    const double a = amount(n.liquifyBulgeAmountPercent, t, n.liquifyBulgeAmount);
    if (std::abs(a) <= amountEpsilon)
        return image;
    return distorted(image, [&](const Frame& fr, int, int, double dx, double dy, double d, double& sx, double& sy) {
        const double R = liquifyRadius(fr);
        if (d >= R || d <= 0.001)
            return false;
        const double u = d / R;
        // Here a positive amount reads nearer the centre and enlarges the content, the reverse of
        // the pinch above. At half the radius a = 1 gives 1 - 0.78 × 0.25 = 0.805. The floor of
        // 0.18 keeps a larger amount from collapsing the middle onto one point or mirroring it.
        const double f = std::max(0.18, 1 - 0.78 * a * (1 - u) * (1 - u));
        sx = fr.cx + f * dx;
        sy = fr.cy + f * dy;
        return true;
    });
}

} // namespace nilt::ImageEditorFilterKernels
