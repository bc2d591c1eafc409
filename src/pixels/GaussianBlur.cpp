#include "pixels/GaussianBlur.h"

#include "pixels/PixelMapping.h"
#include "platform/ParallelRows.h"
#include "platform/PlatformImage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace nilt {

namespace {

// Up to this kernel radius (3 sigma) the sampled kernel is applied as is.
constexpr int largestExactRadius = 64;

// The sampled kernel's radius: 3 sigma, at least 1.
int exactRadius(double sigma) { return std::max(1, int(std::ceil(3 * sigma))); }

// A colour byte never ends above its alpha byte, whatever the float sums did.
void keepPremultiplied(uchar* pixel)
{
    pixel[0] = std::min(pixel[0], pixel[3]);
    pixel[1] = std::min(pixel[1], pixel[3]);
    pixel[2] = std::min(pixel[2], pixel[3]);
}

// The inner loops are also built for AVX-512 and AVX2, the widest the
// processor has being chosen when the program loads: the very same float
// operations for each element, only more elements at a time.
#if defined(__GNUC__) && defined(__x86_64__)
#define NILT_WIDEST_LANES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define NILT_WIDEST_LANES
#endif

// acc[i] += w × (a[i] + b[i]): the inner loop of both passes, where all the
// time goes. The kernel is symmetric, so each weight meets a pair of taps.
NILT_WIDEST_LANES void addWeightedPairs(float* acc, const float* a, const float* b, float w, int n)
{
    for (int i = 0; i < n; ++i)
        acc[i] += w * (a[i] + b[i]);
}

// The same straight from two source rows: the bytes are summed as integers
// and converted once, so no float copy of the image is needed.
NILT_WIDEST_LANES void addWeightedPairs(float* acc, const uchar* a, const uchar* b, float w, int n)
{
    for (int i = 0; i < n; ++i)
        acc[i] += w * float(int(a[i]) + int(b[i]));
}

// acc[i] = w × a[i], the centre tap that starts each sum.
NILT_WIDEST_LANES void weighted(float* acc, const uchar* a, float w, int n)
{
    for (int i = 0; i < n; ++i)
        acc[i] = w * float(a[i]);
}

NILT_WIDEST_LANES void weighted(float* acc, const float* a, float w, int n)
{
    for (int i = 0; i < n; ++i)
        acc[i] = w * a[i];
}

// A row of sums as bytes (the sums are used up), each colour kept at or
// below its alpha.
NILT_WIDEST_LANES void storeRow(uchar* target, float* sums, int width)
{
    // byteOf in two loops simple enough for vector lanes: max and min clamp
    // alike, and the rounded sum is within 0.5...255.5.
    for (int i = 0; i < 4 * width; ++i)
        sums[i] = std::min(std::max(sums[i], 0.0f), 255.0f) + 0.5f;
    for (int i = 0; i < 4 * width; ++i)
        target[i] = uchar(int(sums[i]));
    if constexpr (std::endian::native != std::endian::little) {
        for (int x = 0; x < width; ++x)
            keepPremultiplied(target + 4 * x);
        return;
    }
    // keepPremultiplied on whole pixels, alpha in the top byte, which vector
    // lanes do many at a time.
    for (int x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, target + 4 * x, 4);
        const uint32_t alpha = pixel >> 24;
        pixel = std::min(pixel & 0xff, alpha) | std::min((pixel >> 8) & 0xff, alpha) << 8
                | std::min((pixel >> 16) & 0xff, alpha) << 16 | alpha << 24;
        std::memcpy(target + 4 * x, &pixel, 4);
    }
}

std::vector<float> kernelWeights(double sigma, int radius)
{
    std::vector<double> weights(std::size_t(radius) + 1);
    double sum = 0;
    for (int k = 0; k <= radius; ++k) {
        weights[std::size_t(k)] = std::exp(-double(k) * k / (2 * sigma * sigma));
        sum += k == 0 ? weights[0] : 2 * weights[std::size_t(k)];
    }
    std::vector<float> normalized(weights.size());
    for (std::size_t k = 0; k < weights.size(); ++k)
        normalized[k] = float(weights[k] / sum);
    return normalized;
}

void exactBlur(const QImage& source, QImage& target, double sigma)
{
    const int width = source.width();
    const int height = source.height();
    const int radius = exactRadius(sigma);
    const std::vector<float> weights = kernelWeights(sigma, radius);
    const int channels = width * 4;
    uchar* targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();

    parallelRows(height, PixelMapping::bandRows(qint64(width) * radius), [&](int first, int end) {
        // Two rows of floats per band and nothing more: the vertical sum of
        // one row, padded by `radius` pixels each side with the edge pixels,
        // then the horizontal sum of it. Rows above the first or below the
        // last repeat the edge row.
        std::vector<float> vertical(std::size_t(channels + 8 * radius));
        std::vector<float> horizontal(static_cast<std::size_t>(channels));
        const auto row = [&](int y) { return source.constScanLine(std::clamp(y, 0, height - 1)); };
        const float w0 = weights[0];
        for (int y = first; y < end; ++y) {
            float* v = vertical.data() + 4 * radius;
            weighted(v, row(y), w0, channels);
            for (int k = 1; k <= radius; ++k)
                addWeightedPairs(v, row(y - k), row(y + k), weights[std::size_t(k)], channels);
            for (int p = 1; p <= radius; ++p) {
                for (int c = 0; c < 4; ++c) {
                    v[-4 * p + c] = v[c];
                    v[channels - 4 + 4 * p + c] = v[channels - 4 + c];
                }
            }
            float* h = horizontal.data();
            weighted(h, v, w0, channels);
            for (int k = 1; k <= radius; ++k)
                addWeightedPairs(h, v - 4 * k, v + 4 * k, weights[std::size_t(k)], channels);
            storeRow(targetBits + y * targetStride, h, width);
        }
    });
}

// The widths of three boxes whose succession has the variance of the
// Gaussian (each width odd).
std::array<int, 3> boxWidths(double sigma)
{
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double idealCount = (12 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4);
    const int count = int(std::round(idealCount));
    std::array<int, 3> widths{};
    for (int i = 0; i < n; ++i)
        widths[std::size_t(i)] = i < count ? lower : upper;
    return widths;
}

// One box pass of radius r along the rows, from `source` into `target`,
// edges clamped, each result rounded.
void horizontalBoxPass(const QImage& source, QImage& target, int r)
{
    const int width = source.width();
    const int window = 2 * r + 1;
    const uchar* sourceBits = source.constBits();
    uchar* targetBits = target.bits();
    const qsizetype sourceStride = source.bytesPerLine();
    const qsizetype targetStride = target.bytesPerLine();
    parallelRows(source.height(), PixelMapping::bandRows(qint64(width) + r), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const uchar* s = sourceBits + y * sourceStride;
            uchar* t = targetBits + y * targetStride;
            const auto at = [&](int x) { return s + 4 * qsizetype(std::clamp(x, 0, width - 1)); };
            std::array<qint64, 4> sum{};
            for (int x = -r; x <= r; ++x) {
                for (int c = 0; c < 4; ++c)
                    sum[std::size_t(c)] += at(x)[c];
            }
            for (int x = 0; x < width; ++x, t += 4) {
                for (int c = 0; c < 4; ++c)
                    t[c] = uchar((sum[std::size_t(c)] + window / 2) / window);
                keepPremultiplied(t);
                const uchar* added = at(x + r + 1);
                const uchar* removed = at(x - r);
                for (int c = 0; c < 4; ++c)
                    sum[std::size_t(c)] += added[c] - removed[c];
            }
        }
    });
}

// The same down the columns, a strip of columns at a time so that every
// step reads and writes along rows.
void verticalBoxPass(const QImage& source, QImage& target, int r)
{
    constexpr int stripWidth = 64;
    const int width = source.width();
    const int height = source.height();
    const int window = 2 * r + 1;
    const int strips = (width + stripWidth - 1) / stripWidth;
    const uchar* sourceBits = source.constBits();
    uchar* targetBits = target.bits();
    const qsizetype sourceStride = source.bytesPerLine();
    const qsizetype targetStride = target.bytesPerLine();
    parallelRows(strips, PixelMapping::bandRows(qint64(stripWidth) * (height + r)), [&](int first, int end) {
        std::vector<qint64> sum(std::size_t(stripWidth) * 4);
        for (int strip = first; strip < end; ++strip) {
            const int x0 = strip * stripWidth;
            const int count = 4 * std::min(stripWidth, width - x0);
            const auto row = [&](int y) {
                return sourceBits + qsizetype(std::clamp(y, 0, height - 1)) * sourceStride + 4 * x0;
            };
            std::fill(sum.begin(), sum.end(), 0);
            for (int y = -r; y <= r; ++y) {
                const uchar* s = row(y);
                for (int i = 0; i < count; ++i)
                    sum[std::size_t(i)] += s[i];
            }
            for (int y = 0; y < height; ++y) {
                uchar* t = targetBits + y * targetStride + 4 * x0;
                for (int i = 0; i < count; ++i)
                    t[i] = uchar((sum[std::size_t(i)] + window / 2) / window);
                for (int i = 0; i < count; i += 4)
                    keepPremultiplied(t + i);
                const uchar* added = row(y + r + 1);
                const uchar* removed = row(y - r);
                for (int i = 0; i < count; ++i)
                    sum[std::size_t(i)] += added[i] - removed[i];
            }
        }
    });
}

bool boxBlur(const QImage& source, QImage& target, double sigma)
{
    QImage scratch(source.size(), workingFormat);
    if (scratch.isNull())
        return false;
    const std::array<int, 3> widths = boxWidths(sigma);
    // source → target → scratch → target along rows, then the same down columns.
    horizontalBoxPass(source, target, (widths[0] - 1) / 2);
    horizontalBoxPass(target, scratch, (widths[1] - 1) / 2);
    horizontalBoxPass(scratch, target, (widths[2] - 1) / 2);
    verticalBoxPass(target, scratch, (widths[0] - 1) / 2);
    verticalBoxPass(scratch, target, (widths[1] - 1) / 2);
    verticalBoxPass(target, scratch, (widths[2] - 1) / 2);
    target = scratch;
    return true;
}

} // namespace

int gaussianBlurReach(double sigma)
{
    if (!(sigma > 0))
        return 0;
    if (std::ceil(3 * sigma) <= largestExactRadius)
        return exactRadius(sigma);
    // Three box passes in a row: their radii add up.
    int reach = 0;
    for (const int width : boxWidths(sigma))
        reach += (width - 1) / 2;
    return reach;
}

std::optional<QImage> gaussianBlurred(const QImage& image, double sigma)
{
    if (image.isNull())
        return std::nullopt;
    const QImage source = toWorkingFormat(image);
    if (source.isNull())
        return std::nullopt;
    if (!(sigma > 0))
        return source;
    sigma = std::min(sigma, std::hypot(double(source.width()), double(source.height())));
    QImage target(source.size(), workingFormat);
    if (target.isNull())
        return std::nullopt;
    if (std::ceil(3 * sigma) <= largestExactRadius)
        exactBlur(source, target, sigma);
    else if (!boxBlur(source, target, sigma))
        return std::nullopt;
    return target;
}

} // namespace nilt
