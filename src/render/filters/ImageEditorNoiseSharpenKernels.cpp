/*
 * Changes pixel colours in three ways: adding noise, sharpening against a blurred copy, and
 * keeping only the difference from the local mean around mid grey. Each kernel normalizes the
 * settings, lets an explicit setting win over a value derived from t, and fills an output image
 * that starts as the source's pixels, in parallel bands of rows. Noise depends on document
 * position alone, so bands share no state, while the other two slide box sums down a band and
 * build them per band. The reach functions use the same radius helpers as the kernels, so both
 * agree on how far a pixel reads.
 */
#include "document/filters/ImageEditorAddNoiseDistribution.h"
#include "platform/ParallelRows.h"
#include "render/filters/ImageEditorBoxWindowSums.h"
#include "render/filters/ImageEditorFilterKernelSupport.h"
#include "render/filters/ImageEditorFilterKernels.h"

#include <numbers>

namespace nilt::ImageEditorFilterKernels {

using namespace FilterKernelSupport;

// A repeatable value in [-1, 1] for position (a, b) in stream k. Adding 1 keeps row and column 0
// from dropping out of the mix as zero products. The low 16 bits decide the result: 0 gives -1 and
// 65535 gives exactly 1.
double noiseHash(uint64_t a, uint64_t b, uint64_t k)
{
    uint64_t h = (k * 0x165667B19E3779F9ull) ^ ((a + 1) * 0x9E3779B185EBCA87ull) ^ ((b + 1) * 0xC2B2AE3D27D4EB4Full);
    h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
    const uint64_t v = ((h >> 33) ^ h) & 0xFFFF;
    return double(v) / 65535.0 * 2 - 1;
}

namespace {

// The noise grain follows document pixels: bitmap position / rendering
// scale, truncated. A tiny scale would put that beyond any integer, where
// every position shares one sample anyway.
uint64_t documentPosition(int pixel, double scale)
{
    // At scale 2, pixels 4 and 5 both land on document pixel 2, so the grain grows with the zoom.
    // At scale 0.5, pixel 3 lands on 6.
    const double p = std::trunc(pixel / scale);
    return p >= 9.0e15 ? uint64_t(9.0e15) : uint64_t(p);
}

// Box-Muller: one uniform value sets the length, the other the angle. The two streams must differ,
// or length and angle would move together.
double gaussianNoise(uint64_t x, uint64_t y, uint64_t kRho, uint64_t kTheta)
{
    const double uRho = (noiseHash(x, y, kRho) + 1) / 2;
    const double uTheta = (noiseHash(x, y, kTheta) + 1) / 2;
    // The floor of 1/65536 keeps the logarithm finite when the hash gives 0. Dividing by 3 maps
    // three standard deviations to 1, but the longest draw still reaches about 1.57, hence the
    // clamp.
    const double z =
        std::cos(2 * std::numbers::pi * uTheta) * std::sqrt(-2 * std::log(std::max(uRho, 1.0 / 65536))) / 3;
    return std::clamp(z, -1.0, 1.0);
}

} // namespace

Result applyAddNoise(const PlatformImage& image, const Settings& settings, double t)
{
    return applyAddNoiseAt(image, settings, t, QPoint(0, 0));
}

// The origin is added to each pixel position before hashing, so a part of a bitmap gets the same
// grain as those pixels get in the whole.
Result applyAddNoiseAt(const PlatformImage& image, const Settings& settings, double t, QPoint origin)
{
    const Settings n = normalized(settings);
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    QImage out = outputPixels(*source);
    const double amount = n.addNoiseAmountPercent.value_or(t * 100);
    const bool monochromatic = n.addNoiseMonochromatic.value_or(true);
    const bool gaussian = n.addNoiseDistribution.value_or(ImageEditorAddNoiseDistribution::uniform)
                          == ImageEditorAddNoiseDistribution::gaussian;
    // An amount of 50 gives 0.225, so an opaque channel at 0.5 moves to somewhere between 0.275
    // and 0.725.
    const double m = amount / 100 * 0.45;
    const double rs = n.renderingScale;
    const int width = out.width();
    uint8_t* bytes = out.bits();
    parallelRows(out.height(), bandRows(width), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const uint64_t yd = documentPosition(origin.y() + y, rs);
            uint8_t* p = bytes + size_t(y) * width * 4;
            for (int x = 0; x < width; ++x, p += 4) {
                // No alpha, no colour: a transparent pixel gets no noise.
                if (p[3] == 0) {
                    p[0] = p[1] = p[2] = 0;
                    continue;
                }
                const uint64_t xd = documentPosition(origin.x() + x, rs);
                double z[3];
                if (gaussian) {
                    // Every channel draws from its own pair of streams, so colour noise is
                    // independent per channel. Monochromatic noise reuses the first value and
                    // shifts all three alike.
                    z[0] = gaussianNoise(xd, yd, 17, 18);
                    z[1] = monochromatic ? z[0] : gaussianNoise(xd, yd, 19, 20);
                    z[2] = monochromatic ? z[0] : gaussianNoise(xd, yd, 21, 22);
                } else {
                    z[0] = noiseHash(xd, yd, 0);
                    z[1] = monochromatic ? z[0] : noiseHash(xd, yd, 1);
                    z[2] = monochromatic ? z[0] : noiseHash(xd, yd, 2);
                }
                const double a = unit(p[3]);
                // Colours are premultiplied, so the noise shrinks with alpha: at half alpha a full
                // swing of 0.45 adds only 0.225.
                for (int c = 0; c < 3; ++c)
                    p[c] = storedByte(clampedColor(unit(p[c]) + z[c] * m * a, a));
            }
        }
    });
    return resultImage(image, std::move(out));
}

namespace {

// The unsharp mask's blur: a box of radius r0, or between the boxes of r0
// and r1 by f for a radius between whole pixels.
struct UnsharpRadii {
    int r0 = 0;
    int r1 = 0;
    double f = 0;
};

// An explicit radius of 2.5 at scale 1 gives r0 = 2, r1 = 3 and f = 0.5. A whole radius gives f =
// 0, and r1 then plays no part.
UnsharpRadii unsharpRadii(const Settings& n, int limit)
{
    const double rs = n.renderingScale;
    UnsharpRadii radii;
    if (n.unsharpRadiusPixels) {
        const double d = rs * *n.unsharpRadiusPixels;
        radii.r0 = roundedPixels(std::floor(d), 0, limit);
        radii.r1 = roundedPixels(std::ceil(d), 1, limit);
        radii.f = d - std::floor(d);
        // A radius past the image reads the whole image at either end.
        if (std::floor(d) >= limit)
            radii.f = 0;
    } else {
        // The fallback radius is rounded before scaling and f stays 0, so this path never blends
        // two boxes.
        const double base = std::max(1.0, std::round(n.unsharpRadius));
        radii.r0 = radii.r1 = roundedPixels(base * rs, 1, limit);
    }
    return radii;
}

// Without an explicit radius it grows from 1 pixel at t = 0 to 10 at t = 1, before scaling.
int highPassRadius(const Settings& n, double t, int limit)
{
    const double rs = n.renderingScale;
    return n.highPassRadius ? roundedPixels(*n.highPassRadius * rs, 1, limit)
                            : roundedPixels((9 * t + 1) * rs, 1, limit);
}

} // namespace

// Has to mirror applyUnsharpMask: 0 where that returns the image untouched, and r1 counted only
// when the second box is read.
int unsharpMaskReach(const Settings& settings, double t, QSize pixels)
{
    if (!(t > 0))
        return 0;
    const UnsharpRadii radii = unsharpRadii(normalized(settings), std::max(pixels.width(), pixels.height()));
    return radii.f > 0 ? std::max(radii.r0, radii.r1) : radii.r0;
}

// No shortcut for t = 0, because the high pass still changes the image there.
int highPassReach(const Settings& settings, double t, QSize pixels)
{
    return highPassRadius(normalized(settings), t, std::max(pixels.width(), pixels.height()));
}

Result applyUnsharpMask(const PlatformImage& image, const Settings& settings, double t)
{
    // Written as a negation so that a NaN strength also leaves the image alone.
    if (!(t > 0))
        return image;
    const Settings n = normalized(settings);
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    const int width = source->width();
    const int height = source->height();
    const UnsharpRadii radii = unsharpRadii(n, std::max(width, height));
    const int r0 = radii.r0;
    const int r1 = radii.r1;
    const double f = radii.f;
    // The fallback runs from 0.6 at t = 0 to 2.4 at t = 1; an explicit 150 percent gives 1.5.
    const double k = n.unsharpAmountPercent ? *n.unsharpAmountPercent / 100 : (180 * t + 60) / 100;
    const double threshold = n.unsharpThresholdLevels ? *n.unsharpThresholdLevels / 255 : n.unsharpThreshold;
    const bool fractional = f > 0;

    QImage out = outputPixels(*source);
    const uint8_t* in = source->constBits();
    uint8_t* bytes = out.bits();
    parallelRows(height, bandRows(width), [&](int first, int end) {
        BoxWindowSums box0(in, width, height, r0);
        std::optional<BoxWindowSums> box1;
        if (fractional)
            box1.emplace(in, width, height, r1);
        for (int y = first; y < end; ++y) {
            // A box is placed once on the band's first row and then moves one row at a time, so
            // rows must be visited in order and both boxes must advance together.
            if (y == first) {
                box0.moveTo(y);
                if (box1)
                    box1->moveTo(y);
            } else {
                box0.next();
                if (box1)
                    box1->next();
            }
            const uint8_t* s = in + size_t(y) * width * 4;
            uint8_t* p = bytes + size_t(y) * width * 4;
            for (int x = 0; x < width; ++x, s += 4, p += 4) {
                double diff[3];
                double largest = 0;
                const int count0 = box0.count(x);
                const int count1 = box1 ? box1->count(x) : 1;
                for (int c = 0; c < 3; ++c) {
                    // The mean as a fraction of 255: bytes 100 and 200 sum to 300, and 300 / 2 /
                    // 255 is about 0.588.
                    double blur = double(box0.sum(c, x)) / count0 / 255;
                    if (box1) {
                        const double b1 = double(box1->sum(c, x)) / count1 / 255;
                        blur = blur + (b1 - blur) * f;
                    }
                    diff[c] = unit(s[c]) - blur;
                    largest = std::max(largest, std::abs(diff[c]));
                }
                // The largest channel difference decides for the whole pixel, so channels are
                // never sharpened singly, which would shift the hue. A skipped pixel keeps the
                // source bytes already in the output.
                if (largest < threshold)
                    continue;
                const double a = unit(s[3]);
                for (int c = 0; c < 3; ++c)
                    p[c] = storedByte(clampedColor(unit(s[c]) + k * diff[c], a));
            }
        }
    });
    return resultImage(image, std::move(out));
}

Result applyHighPass(const PlatformImage& image, const Settings& settings, double t)
{
    const Settings n = normalized(settings);
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    const int width = source->width();
    const int height = source->height();
    const int r = highPassRadius(n, t, std::max(width, height));
    // The fallback gain runs from 1.4 to 3.8.
    const double g = n.highPassGainPercent ? *n.highPassGainPercent / 100 : 2.4 * t + 1.4;

    QImage out = outputPixels(*source);
    const uint8_t* in = source->constBits();
    uint8_t* bytes = out.bits();
    parallelRows(height, bandRows(width), [&](int first, int end) {
        BoxWindowSums box(in, width, height, r);
        for (int y = first; y < end; ++y) {
            if (y == first)
                box.moveTo(y);
            else
                box.next();
            const uint8_t* s = in + size_t(y) * width * 4;
            uint8_t* p = bytes + size_t(y) * width * 4;
            for (int x = 0; x < width; ++x, s += 4, p += 4) {
                const double a = unit(s[3]);
                const int count = box.count(x);
                for (int c = 0; c < 3; ++c) {
                    const double mean = double(box.sum(c, x)) / count / 255;
                    // A flat area ends at half its alpha, which is mid grey in premultiplied
                    // terms. For an opaque pixel at 0.6 over a mean of 0.5, a gain of 2 gives 0.7.
                    p[c] = storedByte(clampedColor((unit(s[c]) - mean) * g + 0.5 * a, a));
                }
            }
        }
    });
    return resultImage(image, std::move(out));
}

} // namespace nilt::ImageEditorFilterKernels
