/*
 * Repaints each pixel with the mean colour of the commonest luminance level in the window around
 * it, then optionally smooths it, restores fine detail, adds relief and blends it with the source.
 * oilPaintParameters serves both the reach and the kernel, so they agree on the window. The kernel
 * first sorts all pixels into levels, a table the bands then only read. Each band slides its own
 * LevelBins over that table and finishes a pixel while the window sits on it.
 */
#include "platform/ParallelRows.h"
#include "render/filters/ImageEditorFilterKernelSupport.h"
#include "render/filters/ImageEditorFilterKernels.h"
#include "render/filters/ImageEditorSlidingWindow.h"

#include <numbers>

namespace nilt::ImageEditorFilterKernels {

using namespace FilterKernelSupport;

namespace {

// Settings resolved to the numbers the kernel uses. Radius is in rendered pixels, and ox and oy
// are the offset, to either side of a pixel, at which relief is sampled.
struct OilPaintParameters {
    int radius = 1;
    int levels = 6;
    double stylization = 1;
    double cleanliness = 0;
    double bristleDetail = 0;
    double shine = 0;
    bool lighting = true;
    double ox = 1;
    double oy = -1;
};

OilPaintParameters oilPaintParameters(const ImageEditorFilterSettings& n, double t, int limit)
{
    OilPaintParameters p;
    const double rs = n.renderingScale;
    p.radius = roundedPixels((n.oilPaintRadius ? *n.oilPaintRadius : 5 * t + 1) * rs, 1, limit);
    // The fallback falls from 18 levels at t = 0 to 8 at t = 1, so a stronger effect has fewer,
    // broader tones.
    p.levels = std::max(6, int(std::round(n.oilPaintTonalLevels.value_or(18 - 10 * t))));
    // These settings are in tenths: 7 becomes 0.7. Unset stylization means the full effect, while
    // unset cleanliness, bristle detail and shine mean none.
    p.stylization = n.oilPaintStylization ? *n.oilPaintStylization / 10 : 1;
    p.cleanliness = n.oilPaintCleanliness.value_or(0) / 10;
    p.bristleDetail = n.oilPaintBristleDetail.value_or(0) / 10;
    p.shine = n.oilPaintShine.value_or(0) / 10;
    p.lighting = n.oilPaintLightingEnabled.value_or(true);
    const double theta = n.oilPaintLightingAngleDegrees.value_or(135);
    // The default light sits exactly one pixel up and right, with no
    // rounding from the trigonometry.
    if (std::abs(theta - 135) >= 1e-6) {
        // The factor of the square root of 2 makes this agree with the default offset of (1, -1)
        // at 135 degrees. At 180 degrees the offset is about (1.41, 0).
        const double phi = theta * std::numbers::pi / 180;
        p.ox = -std::numbers::sqrt2 * std::cos(phi);
        p.oy = -std::numbers::sqrt2 * std::sin(phi);
    }
    return p;
}

// Bins of luminance levels over a sliding window: a count and the byte sums
// of R, G and B. Integer sums keep adding and removing exact.
struct LevelBins {
    std::vector<int> count;
    std::vector<int64_t> sums; // 3 per bin

    explicit LevelBins(int levels) : count(size_t(levels), 0), sums(size_t(levels) * 3, 0) {}

    // Sign is 1 for a pixel entering the window and -1 for one leaving. Both calls must pass the
    // same level and bytes, or the bins drift for the rest of the band.
    void change(int level, const uint8_t* p, int sign)
    {
        count[size_t(level)] += sign;
        int64_t* s = sums.data() + size_t(level) * 3;
        s[0] += sign * p[0];
        s[1] += sign * p[1];
        s[2] += sign * p[2];
    }
};

} // namespace

std::optional<int> oilPaintReach(const Settings& settings, double t, QSize pixels)
{
    const OilPaintParameters params =
        oilPaintParameters(normalized(settings), t, std::max(pixels.width(), pixels.height()));
    // A light between pixels samples at positions whose rounding depends on
    // where the image starts; a whole-pixel light reads within the window.
    if (params.lighting && params.shine > 0
        && (params.ox != std::trunc(params.ox) || params.oy != std::trunc(params.oy)))
        return std::nullopt;
    // The bristle detail reads one pixel around, which the minimum radius of 1 already covers.
    return std::max({params.radius, int(std::abs(params.ox)), int(std::abs(params.oy))});
}

Result applyOilPaint(const PlatformImage& image, const Settings& settings, double t)
{
    const Settings n = normalized(settings);
    const bool hasBitmap = image.hasBitmap();
    const QSize pixelSize = hasBitmap ? image.bitmap.size() : QSize(1, 1);
    const OilPaintParameters params = oilPaintParameters(n, t, std::max(pixelSize.width(), pixelSize.height()));
    // Tested before the pixels are fetched, so a filter with no effect hands back the image
    // itself.
    if (params.stylization <= 0)
        return image;
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    const int width = source->width();
    const int height = source->height();
    const int levels = params.levels;
    const int r = params.radius;
    const uint8_t* in = source->constBits();

    // Each pixel's level once, so the window only moves counts.
    std::vector<uint8_t> levelOf(size_t(width) * height);
    for (size_t i = 0; i < levelOf.size(); ++i) {
        const uint8_t* p = in + i * 4;
        const double y = luma(unit(p[0]), unit(p[1]), unit(p[2]));
        // With 6 levels a luma of 0.5 gives 2.5, which rounds to level 3.
        levelOf[i] = uint8_t(std::clamp(int(std::round(y * (levels - 1))), 0, levels - 1));
    }
    auto interpolatedLuma = [&](double sx, double sy) {
        const Sample s = bilinearClamped(in, width, height, sx, sy);
        return luma(s.c[0], s.c[1], s.c[2]);
    };
    const bool shine = params.lighting && params.shine > 0;

    QImage out = outputPixels(*source);
    uint8_t* bytes = out.bits();
    parallelRows(height, bandRows(width), [&](int first, int end) {
        LevelBins bins(levels);
        snakeWindow(
            width, height, r, first, end, [&](std::size_t i, int sign) { bins.change(levelOf[i], in + i * 4, sign); },
            [&](int x, int y) {
                // The strict comparison keeps the lower level on a tie: counts of 4, 7 and 7
                // choose level 1, the darker of the two.
                int dominant = 0;
                for (int k = 1; k < levels; ++k) {
                    if (bins.count[size_t(k)] > bins.count[size_t(dominant)])
                        dominant = k;
                }
                const int64_t* sums = bins.sums.data() + size_t(dominant) * 3;
                const double count = bins.count[size_t(dominant)];
                // Relies on the window holding at least one pixel, since the fullest bin then has
                // a count above zero.
                double P[3] = {sums[0] / 255.0 / count, sums[1] / 255.0 / count, sums[2] / 255.0 / count};
                const uint8_t* s = in + (size_t(y) * width + x) * 4;
                if (params.cleanliness > 0) {
                    int64_t near[3] = {0, 0, 0};
                    int64_t nearCount = 0;
                    // Pools the dominant level with its direct neighbours, cut off at either end
                    // of the range. Counts and sums are added before dividing, so fuller bins
                    // weigh more. With P at 0.4, a mean of 0.6 and cleanliness 0.5, the result is
                    // 0.5.
                    for (int k = std::max(0, dominant - 1); k <= std::min(levels - 1, dominant + 1); ++k) {
                        nearCount += bins.count[size_t(k)];
                        for (int c = 0; c < 3; ++c)
                            near[c] += bins.sums[size_t(k) * 3 + size_t(c)];
                    }
                    for (int c = 0; c < 3; ++c) {
                        const double mean = near[c] / 255.0 / double(nearCount);
                        P[c] += (mean - P[c]) * params.cleanliness;
                    }
                }
                if (params.bristleDetail > 0) {
                    int64_t q[3] = {0, 0, 0};
                    int qCount = 0;
                    // The 3 by 3 block is clipped at the border, so a corner pixel averages 4
                    // pixels, hence the running count instead of a fixed 9.
                    for (int yy = std::max(0, y - 1); yy <= std::min(height - 1, y + 1); ++yy) {
                        for (int xx = std::max(0, x - 1); xx <= std::min(width - 1, x + 1); ++xx) {
                            const uint8_t* np = in + (size_t(yy) * width + xx) * 4;
                            for (int c = 0; c < 3; ++c)
                                q[c] += np[c];
                            ++qCount;
                        }
                    }
                    // Adds back how far the source pixel stands out from its immediate
                    // surroundings, detail that the level's mean has lost.
                    for (int c = 0; c < 3; ++c)
                        P[c] += (unit(s[c]) - q[c] / 255.0 / qCount) * params.bristleDetail;
                }
                if (shine) {
                    // A brightness slope along the light's direction, added equally to all
                    // channels. Lumas of 0.7 and 0.5 at full shine lift the pixel by 0.1.
                    const double relief = (interpolatedLuma(x + params.ox, y + params.oy)
                                           - interpolatedLuma(x - params.ox, y - params.oy))
                                          * params.shine * 0.5;
                    for (double& v : P)
                        v += relief;
                }
                const double a = unit(s[3]);
                for (int c = 0; c < 3; ++c) {
                    // Detail and relief can push a colour out of range, so it is held to [0,
                    // alpha] before blending. The blend then lies between two valid premultiplied
                    // values.
                    double v = std::min(std::clamp(P[c], 0.0, 1.0), a);
                    if (params.stylization < 1)
                        v = unit(s[c]) + (v - unit(s[c])) * params.stylization;
                    // Only the three colours are written; alpha stays as the output image began.
                    bytes[(size_t(y) * width + x) * 4 + size_t(c)] = storedByte(v);
                }
            });
    });
    return resultImage(image, std::move(out));
}

} // namespace nilt::ImageEditorFilterKernels
