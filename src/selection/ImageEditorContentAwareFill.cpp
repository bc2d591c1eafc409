#include "selection/ImageEditorContentAwareFill.h"

#include "render/ImageEditorBlendModeMath.h"
#include "render/ImageEditorDissolvePattern.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nilt::ImageEditorContentAwareFill {
namespace {

bool sizesMatch(std::size_t samples, std::size_t coverage, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    const auto count = std::size_t(width) * std::size_t(height);
    return samples == count * 4 && coverage == count;
}

std::uint8_t toByte(double value)
{
    if (value >= 1)
        return 255;
    return std::uint8_t(std::round(std::max(value, 0.0) * 255));
}

bool isSample(std::span<const std::uint8_t> samples, std::span<const std::uint8_t> coverage, std::size_t index)
{
    return coverage[index] == 0 && samples[index * 4 + 3] != 0;
}

// The Chebyshev distance from every pixel to the nearest sample pixel
// (capped at `cap`). No ring nearer than that can hold a sample, so the ring
// search may start there and find exactly what it would have found from
// ring 1.
std::vector<int> sampleDistances(std::span<const std::uint8_t> samples, std::span<const std::uint8_t> coverage,
                                 int width, int height, int cap)
{
    std::vector<int> distance(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < distance.size(); ++i)
        distance[i] = isSample(samples, coverage, i) ? 0 : cap;
    const auto at = [&](int x, int y) -> int& { return distance[std::size_t(y) * std::size_t(width) + std::size_t(x)]; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int& d = at(x, y);
            if (x > 0)
                d = std::min(d, at(x - 1, y) + 1);
            if (y > 0) {
                d = std::min(d, at(x, y - 1) + 1);
                if (x > 0)
                    d = std::min(d, at(x - 1, y - 1) + 1);
                if (x + 1 < width)
                    d = std::min(d, at(x + 1, y - 1) + 1);
            }
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            int& d = at(x, y);
            if (x + 1 < width)
                d = std::min(d, at(x + 1, y) + 1);
            if (y + 1 < height) {
                d = std::min(d, at(x, y + 1) + 1);
                if (x + 1 < width)
                    d = std::min(d, at(x + 1, y + 1) + 1);
                if (x > 0)
                    d = std::min(d, at(x - 1, y + 1) + 1);
            }
        }
    }
    return distance;
}

struct RingSums {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
    double weight = 0;
    int count = 0;
};

void addSample(RingSums& sums, std::span<const std::uint8_t> samples, std::span<const std::uint8_t> coverage,
               int width, int x, int y, int u, int v)
{
    const std::size_t index = std::size_t(v) * std::size_t(width) + std::size_t(u);
    if (!isSample(samples, coverage, index))
        return;
    const double dy = v - y;
    const double dx = u - x;
    const double w = 1.0 / std::max(dy * dy + dx * dx, 1.0);
    const std::uint8_t* p = samples.data() + index * 4;
    sums.red += w * p[0];
    sums.green += w * p[1];
    sums.blue += w * p[2];
    sums.alpha += w * p[3];
    sums.weight += w;
    ++sums.count;
}

// One ring: the border of the rectangle of radius r around (x, y) as the
// image edge cuts it, each of its pixels once.
void addRing(RingSums& sums, std::span<const std::uint8_t> samples, std::span<const std::uint8_t> coverage, int width,
             int height, int x, int y, int r)
{
    const int top = std::max(y - r, 0);
    const int bottom = std::min(y + r, height - 1);
    const int left = std::max(x - r, 0);
    const int right = std::min(x + r, width - 1);
    for (int u = left; u <= right; ++u) {
        addSample(sums, samples, coverage, width, x, y, u, top);
        if (bottom != top)
            addSample(sums, samples, coverage, width, x, y, u, bottom);
    }
    for (int v = top + 1; v < bottom; ++v) {
        addSample(sums, samples, coverage, width, x, y, left, v);
        if (right != left)
            addSample(sums, samples, coverage, width, x, y, right, v);
    }
}

} // namespace

int searchRadius(int width, int height)
{
    return std::clamp(std::max(width, height) / 4, 8, 48);
}

std::optional<MeanColor> unselectedMeanColor(std::span<const std::uint8_t> samples,
                                             std::span<const std::uint8_t> coverage, int width, int height)
{
    if (!sizesMatch(samples.size(), coverage.size(), width, height))
        return std::nullopt;
    double sums[4] = {0, 0, 0, 0};
    std::size_t count = 0;
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        if (!isSample(samples, coverage, i))
            continue;
        for (int c = 0; c < 4; ++c)
            sums[c] += samples[i * 4 + std::size_t(c)];
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    const auto n = double(count);
    return MeanColor{sums[0] / n, sums[1] / n, sums[2] / n, sums[3] / n};
}

std::optional<std::vector<std::uint8_t>> filledBytes(std::span<const std::uint8_t> samples,
                                                     std::span<const std::uint8_t> coverage, int width, int height,
                                                     ImageEditorBlendMode mode, bool adaptsColor, double opacity,
                                                     const MeanColor& mean, int radius)
{
    if (!sizesMatch(samples.size(), coverage.size(), width, height))
        return std::nullopt;
    std::vector<std::uint8_t> output(samples.begin(), samples.end());
    const double o = std::clamp(std::isfinite(opacity) ? opacity : 0.0, 0.0, 1.0);
    const int rings = std::max(radius, 1);
    std::vector<int> distance;
    if (adaptsColor)
        distance = sampleDistances(samples, coverage, width, height, rings + 1);

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t index = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const double c = coverage[index] / 255.0 * o;
            if (!(c > 0))
                continue;
            MeanColor fill = mean;
            if (adaptsColor) {
                RingSums sums;
                for (int r = std::max(distance[index], 1); r <= rings; ++r) {
                    addRing(sums, samples, coverage, width, height, x, y, r);
                    if (sums.count >= sampleThreshold)
                        break;
                }
                if (sums.weight > 0)
                    fill = {sums.red / sums.weight, sums.green / sums.weight, sums.blue / sums.weight,
                            sums.alpha / sums.weight};
            }
            const double aF = fill.alpha / 255;
            const BlendRGB source = aF > 0 ? BlendRGB{fill.red / 255 / aF, fill.green / 255 / aF, fill.blue / 255 / aF}
                                           : BlendRGB{};
            double e = aF * c;
            if (!(e > 0))
                continue;
            if (mode == ImageEditorBlendMode::dissolve) {
                if (e >= 1 || e > dissolveValue(std::uint64_t(x), std::uint64_t(y)))
                    e = 1;
                else
                    continue;
            }
            std::uint8_t* d = output.data() + index * 4;
            const double ab = d[3] / 255.0;
            const BlendRGB backdrop =
                ab > 0 ? BlendRGB{d[0] / 255.0 / ab, d[1] / 255.0 / ab, d[2] / 255.0 / ab} : BlendRGB{};
            const BlendRGB blended = blendPixel(mode, backdrop, source);
            const double s[3] = {source.red, source.green, source.blue};
            const double b[3] = {blended.red, blended.green, blended.blue};
            const double k[3] = {backdrop.red, backdrop.green, backdrop.blue};
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = toByte(e * ((1 - ab) * s[ch] + ab * b[ch]) + (1 - e) * ab * k[ch]);
            d[3] = toByte(e + (1 - e) * ab);
        }
    }
    return output;
}

} // namespace nilt::ImageEditorContentAwareFill
