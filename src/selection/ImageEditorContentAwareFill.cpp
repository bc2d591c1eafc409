#include "selection/ImageEditorContentAwareFill.h"

#include "pixels/PixelMath.h"
#include "platform/ParallelRows.h"
#include "platform/PixelWorkCount.h"
#include "render/ImageEditorBlendModeMath.h"
#include "render/ImageEditorDissolvePattern.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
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

// What the fill reads: the layer's samples, and its coverage over `area`
// (0 everywhere else in the layer).
struct ContentAwareFillSource {
    std::span<const std::uint8_t> samples; // the layer's, width × height × 4
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> coverage; // area.width × area.height
    PixelBox area;

    std::uint8_t coverageAt(int u, int v) const
    {
        return coverage[std::size_t(v - area.top) * std::size_t(area.width) + std::size_t(u - area.left)];
    }
    bool isSample(int u, int v) const
    {
        return coverageAt(u, v) == 0 && samples[(std::size_t(v) * std::size_t(width) + std::size_t(u)) * 4 + 3] != 0;
    }
};

bool contentAwareBoxInLayer(const PixelBox& box, int width, int height)
{
    return box.left >= 0 && box.top >= 0 && box.width >= 0 && box.height >= 0 && box.left <= width - box.width
           && box.top <= height - box.height;
}

// Every pixel the fill of the pixels of `box` reads: rings reach `rings`
// pixels out, and the layer's edge cuts them.
PixelBox contentAwareReach(const PixelBox& box, int rings, int width, int height)
{
    const int left = std::max(box.left - rings, 0);
    const int top = std::max(box.top - rings, 0);
    const int right = std::min(box.left + box.width + rings, width);
    const int bottom = std::min(box.top + box.height + rings, height);
    return {left, top, right - left, bottom - top};
}

// The Chebyshev distance from every pixel of `reach` to the nearest sample
// pixel (capped at `cap`). No ring nearer than that can hold a sample, so the
// ring search may start there and find exactly what it would have found from
// ring 1. With `reach` the box grown by cap - 1 (as the layer's edge cuts
// it), a box pixel's distance is the one the whole layer gives: a sample
// nearer than `cap` lies in `reach`, and so does the straight path to it.
std::vector<int> sampleDistances(const ContentAwareFillSource& source, const PixelBox& reach, int cap)
{
    const int width = reach.width;
    const int height = reach.height;
    std::vector<int> distance(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            distance[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                source.isSample(reach.left + x, reach.top + y) ? 0 : cap;
    const auto at = [&](int x, int y) -> int& {
        return distance[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    };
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

void addSample(RingSums& sums, const ContentAwareFillSource& source, int x, int y, int u, int v)
{
    if (!source.isSample(u, v))
        return;
    const double dy = v - y;
    const double dx = u - x;
    const double w = 1.0 / std::max(dy * dy + dx * dx, 1.0);
    const std::uint8_t* p = source.samples.data() + (std::size_t(v) * std::size_t(source.width) + std::size_t(u)) * 4;
    sums.red += w * p[0];
    sums.green += w * p[1];
    sums.blue += w * p[2];
    sums.alpha += w * p[3];
    sums.weight += w;
    ++sums.count;
}

// One ring: the border of the rectangle of radius r around (x, y) as the
// image edge cuts it, each of its pixels once.
void addRing(RingSums& sums, const ContentAwareFillSource& source, int x, int y, int r)
{
    const int top = std::max(y - r, 0);
    const int bottom = std::min(y + r, source.height - 1);
    const int left = std::max(x - r, 0);
    const int right = std::min(x + r, source.width - 1);
    for (int u = left; u <= right; ++u) {
        addSample(sums, source, x, y, u, top);
        if (bottom != top)
            addSample(sums, source, x, y, u, bottom);
    }
    for (int v = top + 1; v < bottom; ++v) {
        addSample(sums, source, x, y, left, v);
        if (right != left)
            addSample(sums, source, x, y, right, v);
    }
}

// The fill of the covered pixels of `box` (which, with all they read, lie
// in `source.area`) written over `out`, which holds the samples of `box`
// with rows `stride` bytes apart. Positions are the layer's, which the dissolve
// pattern is fixed to. False when a pixel takes the mean and there is none.
bool contentAwareFillCovered(const ContentAwareFillSource& source, const PixelBox& box, std::uint8_t* out,
                             std::size_t stride, ImageEditorBlendMode mode, bool adaptsColor, double opacity,
                             const std::optional<MeanColor>& mean, int radius)
{
    countPixelsWorked(std::int64_t(box.width) * box.height);
    const double o = std::clamp(std::isfinite(opacity) ? opacity : 0.0, 0.0, 1.0);
    const int rings = std::max(radius, 1);
    const PixelBox reach = contentAwareReach(box, rings, source.width, source.height);
    std::vector<int> distance;
    if (adaptsColor)
        distance = sampleDistances(source, reach, rings + 1);

    for (int y = box.top; y < box.top + box.height; ++y) {
        for (int x = box.left; x < box.left + box.width; ++x) {
            const double c = source.coverageAt(x, y) / 255.0 * o;
            if (!(c > 0))
                continue;
            bool adapted = false;
            MeanColor fill;
            if (adaptsColor) {
                RingSums sums;
                const int nearest =
                    distance[std::size_t(y - reach.top) * std::size_t(reach.width) + std::size_t(x - reach.left)];
                for (int r = std::max(nearest, 1); r <= rings; ++r) {
                    addRing(sums, source, x, y, r);
                    if (sums.count >= sampleThreshold)
                        break;
                }
                if (sums.weight > 0) {
                    fill = {sums.red / sums.weight, sums.green / sums.weight, sums.blue / sums.weight,
                            sums.alpha / sums.weight};
                    adapted = true;
                }
            }
            if (!adapted) {
                if (!mean)
                    return false;
                fill = *mean;
            }
            const double aF = fill.alpha / 255;
            const BlendRGB sourceColor =
                aF > 0 ? BlendRGB{fill.red / 255 / aF, fill.green / 255 / aF, fill.blue / 255 / aF} : BlendRGB{};
            double e = aF * c;
            if (!(e > 0))
                continue;
            if (mode == ImageEditorBlendMode::dissolve) {
                if (e >= 1 || e > dissolveValue(std::uint64_t(x), std::uint64_t(y)))
                    e = 1;
                else
                    continue;
            }
            std::uint8_t* d = out + std::size_t(y - box.top) * stride + std::size_t(x - box.left) * 4;
            const double ab = d[3] / 255.0;
            const BlendRGB backdrop =
                ab > 0 ? BlendRGB{d[0] / 255.0 / ab, d[1] / 255.0 / ab, d[2] / 255.0 / ab} : BlendRGB{};
            const BlendRGB blended = blendPixel(mode, backdrop, sourceColor);
            const double s[3] = {sourceColor.red, sourceColor.green, sourceColor.blue};
            const double b[3] = {blended.red, blended.green, blended.blue};
            const double k[3] = {backdrop.red, backdrop.green, backdrop.blue};
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = PixelMath::byteFromUnit(e * ((1 - ab) * s[ch] + ab * b[ch]) + (1 - e) * ab * k[ch]);
            d[3] = PixelMath::byteFromUnit(e + (1 - e) * ab);
        }
    }
    return true;
}

// The smallest box holding every covered pixel; empty when none is.
PixelBox contentAwareCoveredBounds(std::span<const std::uint8_t> coverage, int width, int height)
{
    int left = width;
    int top = height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = coverage.data() + std::size_t(y) * std::size_t(width);
        const std::uint8_t* first = std::find_if(row, row + width, [](std::uint8_t c) { return c != 0; });
        if (first == row + width)
            continue;
        const auto last = std::find_if(std::make_reverse_iterator(row + width), std::make_reverse_iterator(row),
                                       [](std::uint8_t c) { return c != 0; });
        left = std::min(left, int(first - row));
        right = std::max(right, int(last.base() - row) - 1);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

} // namespace

int searchRadius(int width, int height) { return std::clamp(std::max(width, height) / 4, 8, 48); }

std::optional<MeanColor> unselectedMeanColor(std::span<const std::uint8_t> samples,
                                             std::span<const std::uint8_t> coverage, int width, int height)
{
    if (!sizesMatch(samples.size(), coverage.size(), width, height))
        return std::nullopt;
    double sums[4] = {0, 0, 0, 0};
    std::size_t count = 0;
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        if (coverage[i] != 0 || samples[i * 4 + 3] == 0)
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

std::optional<MeanColor> unselectedMeanColor(std::span<const std::uint8_t> samples, int width, int height,
                                             const PixelBox& box, std::span<const std::uint8_t> boxCoverage)
{
    if (width <= 0 || height <= 0 || samples.size() != std::size_t(width) * std::size_t(height) * 4
        || !contentAwareBoxInLayer(box, width, height)
        || boxCoverage.size() != std::size_t(box.width) * std::size_t(box.height))
        return std::nullopt;
    // Every pixel with some alpha, less the covered ones, which lie in the
    // box. The sums are of whole bytes, exact in 64 bits and, as doubles,
    // below 2^53 for any layer the limits allow, so they are the sums the
    // whole coverage gives in any order.
    std::atomic<std::uint64_t> totals[5] = {0, 0, 0, 0, 0};
    parallelRows(height, std::max(1, (1 << 16) / width), [&](int first, int end) {
        std::uint64_t part[5] = {0, 0, 0, 0, 0};
        const std::uint8_t* p = samples.data() + std::size_t(first) * std::size_t(width) * 4;
        for (std::size_t left = std::size_t(end - first) * std::size_t(width); left > 0;) {
            // Two channels a word, in 16-bit halves, each of which holds
            // the sum of 256 bytes: runs of 256 pixels. The branch-free
            // loop runs in vector lanes.
            const std::size_t run = std::min<std::size_t>(left, 256);
            std::uint32_t redBlue = 0;
            std::uint32_t greenAlpha = 0;
            std::uint32_t count = 0;
            for (std::size_t i = 0; i < run; ++i, p += 4) {
                const std::uint32_t word = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
                                           | std::uint32_t(p[3]) << 24;
                const std::uint32_t some = word > 0x00FFFFFFu;
                const std::uint32_t kept = word & (0u - some);
                redBlue += kept & 0x00FF00FFu;
                greenAlpha += (kept >> 8) & 0x00FF00FFu;
                count += some;
            }
            part[0] += redBlue & 0xFFFFu;
            part[1] += greenAlpha & 0xFFFFu;
            part[2] += redBlue >> 16;
            part[3] += greenAlpha >> 16;
            part[4] += count;
            left -= run;
        }
        for (int i = 0; i < 5; ++i)
            totals[i] += part[i];
    });
    std::uint64_t sums[5];
    for (int i = 0; i < 5; ++i)
        sums[i] = totals[i];
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            const std::uint8_t* p =
                samples.data() + (std::size_t(box.top + y) * std::size_t(width) + std::size_t(box.left + x)) * 4;
            if (boxCoverage[std::size_t(y) * std::size_t(box.width) + std::size_t(x)] == 0 || p[3] == 0)
                continue;
            for (int c = 0; c < 4; ++c)
                sums[c] -= p[c];
            --sums[4];
        }
    }
    if (sums[4] == 0)
        return std::nullopt;
    const auto n = double(sums[4]);
    return MeanColor{double(sums[0]) / n, double(sums[1]) / n, double(sums[2]) / n, double(sums[3]) / n};
}

std::optional<std::vector<std::uint8_t>> filledBytes(std::span<const std::uint8_t> samples,
                                                     std::span<const std::uint8_t> coverage, int width, int height,
                                                     ImageEditorBlendMode mode, bool adaptsColor, double opacity,
                                                     const MeanColor& mean, int radius)
{
    if (!sizesMatch(samples.size(), coverage.size(), width, height))
        return std::nullopt;
    std::vector<std::uint8_t> output(samples.begin(), samples.end());
    // Only covered pixels change, and they read no farther than the radius:
    // the work is that of the covered pixels' box.
    const PixelBox box = contentAwareCoveredBounds(coverage, width, height);
    if (box.width == 0)
        return output;
    const ContentAwareFillSource source{samples, width, height, coverage, {0, 0, width, height}};
    const std::size_t stride = std::size_t(width) * 4;
    std::uint8_t* first = output.data() + std::size_t(box.top) * stride + std::size_t(box.left) * 4;
    contentAwareFillCovered(source, box, first, stride, mode, adaptsColor, opacity, mean, radius);
    return output;
}

std::optional<std::vector<std::uint8_t>> filledBoxBytes(std::span<const std::uint8_t> samples, int width, int height,
                                                        const PixelBox& box, std::span<const std::uint8_t> boxCoverage,
                                                        ImageEditorBlendMode mode, bool adaptsColor, double opacity,
                                                        const std::optional<MeanColor>& mean, int radius)
{
    if (width <= 0 || height <= 0 || samples.size() != std::size_t(width) * std::size_t(height) * 4
        || !contentAwareBoxInLayer(box, width, height)
        || boxCoverage.size() != std::size_t(box.width) * std::size_t(box.height))
        return std::nullopt;
    const std::size_t stride = std::size_t(box.width) * 4;
    std::vector<std::uint8_t> output(stride * std::size_t(box.height));
    for (int y = 0; y < box.height; ++y)
        std::memcpy(output.data() + std::size_t(y) * stride,
                    samples.data() + (std::size_t(box.top + y) * std::size_t(width) + std::size_t(box.left)) * 4,
                    stride);
    if (output.empty())
        return output;
    // The coverage over everything the box's pixels read: the box's own,
    // 0 around it.
    const PixelBox reach = contentAwareReach(box, std::max(radius, 1), width, height);
    std::vector<std::uint8_t> coverage(std::size_t(reach.width) * std::size_t(reach.height), 0);
    for (int y = 0; y < box.height; ++y)
        std::memcpy(coverage.data() + std::size_t(box.top - reach.top + y) * std::size_t(reach.width)
                        + std::size_t(box.left - reach.left),
                    boxCoverage.data() + std::size_t(y) * std::size_t(box.width), std::size_t(box.width));
    const ContentAwareFillSource source{samples, width, height, coverage, reach};
    if (!contentAwareFillCovered(source, box, output.data(), stride, mode, adaptsColor, opacity, mean, radius))
        return std::nullopt;
    return output;
}

} // namespace nilt::ImageEditorContentAwareFill
