/*
 * Builds a glow from each pixel's distance to a shape's edge instead of a blur. Alpha bytes mark
 * the seeds, a two-pass transform spreads distances from them, and a power curve turns those into
 * new alphas scaled by the highest alpha found. Images and bare coverage planes share this kernel:
 * an image also takes its colour from its strongest pixel, while a plane is changed in place.
 */
#include "render/styles/ImageEditorPreciseGlow.h"

#include "platform/WorkingFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nilt::ImageEditorPreciseGlow {

namespace {

constexpr float diagonal = 1.4142135f;

// Two-pass chamfer distance to the nearest seed (cells that start at 0).
void transform(std::vector<float>& d, int w, int h)
{
    const auto at = [&](int x, int y) -> float& { return d[size_t(y) * size_t(w) + size_t(x)]; };
    // Downwards, a cell learns from its left neighbour and the row above, which are already done.
    // Two cells right and one down from a seed the result is 1 + 1.414 = 2.414, slightly more than
    // the true 2.236.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float& v = at(x, y);
            if (v <= 0)
                continue;
            if (x > 0)
                v = std::min(v, at(x - 1, y) + 1);
            if (y > 0) {
                v = std::min(v, at(x, y - 1) + 1);
                if (x > 0)
                    v = std::min(v, at(x - 1, y - 1) + diagonal);
                if (x + 1 < w)
                    v = std::min(v, at(x + 1, y - 1) + diagonal);
            }
        }
    }
    // The reverse order brings in seeds lying to the right or below, which the first pass could
    // not see. It builds on that pass's values and must come second.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = w - 1; x >= 0; --x) {
            float& v = at(x, y);
            if (v <= 0)
                continue;
            if (x + 1 < w)
                v = std::min(v, at(x + 1, y) + 1);
            if (y + 1 < h) {
                v = std::min(v, at(x, y + 1) + 1);
                if (x > 0)
                    v = std::min(v, at(x - 1, y + 1) + diagonal);
                if (x + 1 < w)
                    v = std::min(v, at(x + 1, y + 1) + diagonal);
            }
        }
    }
}

int rounded(double value) { return int(std::clamp(std::round(value), 0.0, 255.0)); }

// The new alpha of every pixel (or -1 where it keeps its value), from the
// alpha bytes; `g` is the highest alpha.
std::vector<int> glowAlphas(const uint8_t* alpha, size_t stride, int w, int h, bool outer,
                            ImageEditorInnerGlowSource source, double radius, int g)
{
    // Longer than any path across the plane, so it stands for no seed found and stays when there
    // is none.
    std::vector<float> d(size_t(w) * size_t(h), float(w + h + 1));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t a = alpha[size_t(y) * size_t(w) * stride + size_t(x) * stride];
            // Any alpha above 0 counts as covered, so soft edge pixels are full seeds outside and
            // no seeds inside.
            if (outer ? a > 0 : a == 0)
                d[size_t(y) * size_t(w) + size_t(x)] = 0;
        }
    }
    transform(d, w, h);
    std::vector<int> result(d.size(), -1);
    const float r = float(std::max(radius, 1.0));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const float distance = d[i];
            if (outer) {
                // Half way out, at distance 5 of 10 with g = 255, the alpha is 255 × 0.5^1.35 =
                // 100. Covered pixels have distance 0 and keep their value.
                if (distance > 0 && distance <= r)
                    result[i] = rounded(g * std::pow(double(1 - distance / r), 1.35));
                continue;
            }
            if (alpha[i * stride] == 0) {
                result[i] = 0;
                continue;
            }
            // The distance to just beyond the image, so its border acts as an edge of the shape
            // even where no clear pixel lies there.
            const int border = std::min({x + 1, w - x, y + 1, h - y});
            // Taking off 1 starts the ramp at 0 on the pixels next to the edge. At distance 6 and
            // radius 10, t is 0.5: with g = 255 that gives 100 from the edge and 141 from the
            // centre.
            float t = (std::min(float(border), distance) - 1) / r;
            t = std::clamp(t, 0.0f, 1.0f);
            const double v =
                source == ImageEditorInnerGlowSource::edge ? std::pow(double(1 - t), 1.35) : std::pow(double(t), 0.85);
            result[i] = rounded(g * v);
        }
    }
    return result;
}

std::optional<PlatformImage> glowImage(const PlatformImage& source, bool outer, ImageEditorInnerGlowSource glowSource,
                                       double radius)
{
    // Written as a negation so that a NaN radius also returns the source unchanged.
    if (!(radius > 0) || !source.hasBitmap())
        return source;
    QImage bitmap = toWorkingFormat(source.bitmap);
    if (bitmap.isNull())
        return std::nullopt;
    const int w = bitmap.width();
    const int h = bitmap.height();
    // The bitmap's rows may be padded; the kernels read a packed copy.
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(bitmap.constScanLine(y), size_t(w) * 4, pixels.data() + size_t(y) * size_t(w) * 4);
    int g = 0;
    size_t strongest = 0;
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        if (pixels[i * 4 + 3] > g) {
            g = pixels[i * 4 + 3];
            strongest = i;
        }
    }
    // A fully clear image has no colour to take, and g divides the colour below.
    if (g == 0)
        return source;
    const uint8_t* color = pixels.data() + strongest * 4;
    const std::vector<int> alphas = glowAlphas(pixels.data() + 3, 4, w, h, outer, glowSource, radius, g);
    for (int y = 0; y < h; ++y) {
        uchar* row = bitmap.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int a = alphas[size_t(y) * size_t(w) + size_t(x)];
            if (a < 0)
                continue;
            uchar* p = row + 4 * x;
            // Dividing by g undoes the premultiplication and a applies the new one: a channel of
            // 100 at alpha 200 becomes 25 at alpha 50.
            for (int c = 0; c < 3; ++c)
                p[c] = uchar(rounded(double(color[c]) / g * a));
            p[3] = uchar(a);
        }
    }
    return PlatformImage(source.size, std::move(bitmap));
}

void applyGlow(EffectAlpha& coverage, bool outer, ImageEditorInnerGlowSource glowSource, double radius)
{
    if (!(radius > 0) || coverage.bytes.empty())
        return;
    // The highest byte caps the glow, so an opacity already scaled into the plane carries over to
    // it.
    const int g = *std::max_element(coverage.bytes.begin(), coverage.bytes.end());
    if (g == 0)
        return;
    const std::vector<int> alphas =
        glowAlphas(coverage.bytes.data(), 1, coverage.width, coverage.height, outer, glowSource, radius, g);
    for (size_t i = 0; i < alphas.size(); ++i) {
        if (alphas[i] >= 0)
            coverage.bytes[i] = uint8_t(alphas[i]);
    }
}

} // namespace

std::optional<PlatformImage> outerGlowImage(const PlatformImage& source, double radius)
{
    // The source argument is a filler here, as the outer branch does not read it.
    return glowImage(source, true, ImageEditorInnerGlowSource::edge, radius);
}

std::optional<PlatformImage> innerGlowImage(const PlatformImage& source, ImageEditorInnerGlowSource glowSource,
                                            double radius)
{
    return glowImage(source, false, glowSource, radius);
}

void applyOuterGlow(EffectAlpha& coverage, double radius)
{
    applyGlow(coverage, true, ImageEditorInnerGlowSource::edge, radius);
}

void applyInnerGlow(EffectAlpha& coverage, ImageEditorInnerGlowSource glowSource, double radius)
{
    applyGlow(coverage, false, glowSource, radius);
}

} // namespace nilt::ImageEditorPreciseGlow
