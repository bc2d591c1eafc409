/*
 * Corrects tone and colour from histograms of an image's visible pixels. Each public function
 * converts the image to a working bitmap, counts straight channel or luma values, derives clip
 * points, gains or ratios from the counts, and gives `rewritten` a transfer that turns a pixel's
 * old straight values into a new one for each channel. Pixels of alpha 0 are not counted and come
 * out clear. An image with no visible pixel is returned as it is, while nullopt means that a
 * bitmap was missing or could not be made.
 */
#include "render/ImageEditorAutoTone.h"

#include "pixels/AdjustmentColorMath.h"
#include "pixels/PixelMapping.h"
#include "pixels/PixelMath.h"
#include "platform/ParallelRows.h"

#include <QMutex>
#include <QMutexLocker>

#include <array>
#include <cmath>
#include <cstring>

namespace nilt::ImageEditorAutoTone {

namespace {

using AdjustmentColorMath::clamped01;
using Histogram = std::array<qint64, 256>;

// The straight channel value x of a stored byte under alpha byte a > 0:
// round(c × 255 / a), values below 1 counting as 0, capped at 255.
std::array<std::array<uchar, 256>, 256> makeStraightTable()
{
    // The row for alpha 0 stays all zero; the code that reads the table skips such pixels
    // beforehand.
    std::array<std::array<uchar, 256>, 256> table{};
    for (int a = 1; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            // A byte of 64 under alpha 128 is 127.5, rounded to 128. A byte above its alpha would
            // pass 255, which the min below stops.
            const double x = std::round(c * 255.0 / a);
            table[std::size_t(a)][std::size_t(c)] = x < 1 ? 0 : uchar(std::min(x, 255.0));
        }
    }
    return table;
}

const std::array<std::array<uchar, 256>, 256>& straightTable()
{
    // Built on first use and then shared. The callers fetch it before their bands start, so the
    // workers only read it.
    static const auto table = makeStraightTable();
    return table;
}

// round(clamp(0.2126·r/255 + 0.7152·g/255 + 0.0722·b/255, 0, 1) × 255),
// with the sum formed blue first as the measured histograms were.
int lumaBin(int r, int g, int b)
{
    const double sum = b / 255.0 * 0.0722 + (g / 255.0 * 0.7152 + r / 255.0 * 0.2126);
    if (!(sum < 1))
        return 255;
    return int(std::round(clamped01(sum) * 255));
}

struct Working {
    QImage bitmap;
    int width = 0;
    int height = 0;
};

std::optional<Working> workingBitmap(const PlatformImage& image)
{
    if (!image.hasBitmap())
        return std::nullopt;
    Working working{toWorkingFormat(image.bitmap), 0, 0};
    if (working.bitmap.isNull())
        return std::nullopt;
    working.width = working.bitmap.width();
    working.height = working.bitmap.height();
    return working;
}

// Per-block histograms, summed once per block.
template <int Count, class Measure>
std::array<Histogram, Count> measured(const Working& working, const Measure& measure)
{
    std::array<Histogram, Count> total{};
    QMutex mutex;
    parallelRows(working.height, PixelMapping::bandRows(working.width), [&](int first, int end) {
        // Each band counts into arrays of its own and takes the lock once, at its end, instead of
        // for every pixel. The counts are integers, so the totals do not depend on how the rows
        // were split or which band finished first.
        std::array<Histogram, Count> local{};
        for (int y = first; y < end; ++y) {
            const uchar* p = working.bitmap.constScanLine(y);
            for (int x = 0; x < working.width; ++x, p += 4) {
                if (p[3] != 0)
                    measure(p, local);
            }
        }
        QMutexLocker lock(&mutex);
        for (int h = 0; h < Count; ++h) {
            for (int i = 0; i < 256; ++i)
                total[std::size_t(h)][std::size_t(i)] += local[std::size_t(h)][std::size_t(i)];
        }
    });
    return total;
}

std::array<Histogram, 3> channelHistograms(const Working& working)
{
    const auto& straight = straightTable();
    return measured<3>(working, [&straight](const uchar* p, std::array<Histogram, 3>& h) {
        // The pixel's alpha picks the table row, and each stored colour byte then looks up its
        // straight value there.
        const auto& row = straight[p[3]];
        ++h[0][row[p[0]]];
        ++h[1][row[p[1]]];
        ++h[2][row[p[2]]];
    });
}

Histogram lumaHistogram(const Working& working)
{
    const auto& straight = straightTable();
    return measured<1>(working, [&straight](const uchar* p, std::array<Histogram, 1>& h) {
        const auto& row = straight[p[3]];
        ++h[0][std::size_t(lumaBin(row[p[0]], row[p[1]], row[p[2]]))];
    })[0];
}

// A visible pixel adds one to exactly one bin of a histogram, so the sum of the bins is the number
// of visible pixels, whichever channel is summed.
qint64 visibleCount(const Histogram& histogram)
{
    qint64 n = 0;
    for (const qint64 count : histogram)
        n += count;
    return n;
}

// k = floor(N × 0.5 / 100): 0.5 % of the visible pixels are clipped at each end.
qint64 clipCount(qint64 n) { return qint64(std::floor(double(n) * 0.5 / 100)); }

// The first value at which more than `k` pixels have been passed. With 1,000 visible pixels `k` is
// 5: three pixels at 0 and three at 1 give a low end of 1. Below 200 visible pixels `k` is 0 and
// the darkest value present is taken.
int clippedLow(const Histogram& histogram, qint64 k)
{
    qint64 sum = 0;
    for (int i = 0; i < 256; ++i) {
        sum += histogram[std::size_t(i)];
        if (sum > k)
            return i;
    }
    // Reached only by an empty histogram, as `k` is smaller than the count otherwise. With
    // clippedHigh's 255 that leaves the full range.
    return 0;
}

// The mirror of clippedLow, counting down from 255 with the same `k`.
int clippedHigh(const Histogram& histogram, qint64 k)
{
    qint64 sum = 0;
    for (int i = 255; i >= 0; --i) {
        sum += histogram[std::size_t(i)];
        if (sum > k)
            return i;
    }
    return 255;
}

// The three channel histograms of the visible pixels and each channel's
// ends with 0.5 % clipped; nullopt without a working bitmap.
struct ClippedChannels {
    Working working;
    std::array<Histogram, 3> histograms{};
    qint64 visible = 0;
    std::array<int, 3> low{};
    std::array<int, 3> high{};
};

std::optional<ClippedChannels> clippedChannels(const PlatformImage& image)
{
    auto working = workingBitmap(image);
    if (!working)
        return std::nullopt;
    // The bitmap is moved into the result first, so the measuring below must read `clips.working`;
    // `working` is empty by then.
    ClippedChannels clips{std::move(*working)};
    clips.histograms = channelHistograms(clips.working);
    // The three channels count the same pixels, so the first one stands for all.
    clips.visible = visibleCount(clips.histograms[0]);
    const qint64 k = clipCount(clips.visible);
    for (std::size_t c = 0; c < 3; ++c) {
        clips.low[c] = clippedLow(clips.histograms[c], k);
        clips.high[c] = clippedHigh(clips.histograms[c], k);
    }
    return clips;
}

// The new straight value v of each channel of one visible pixel, from its
// straight values x, written back premultiplied by the pixel's alpha. v is
// clamped to 0…1 before it meets alpha, so no colour byte exceeds alpha.
template <class Transfer>
std::optional<PlatformImage> rewritten(const PlatformImage& image, const Working& working, const Transfer& transfer)
{
    // QImage leaves new pixels uninitialised, so every pixel has to be written below, the
    // transparent ones too.
    QImage result(working.bitmap.size(), workingFormat);
    if (result.isNull())
        return std::nullopt;
    const auto& straight = straightTable();
    uchar* targetBits = result.bits();
    const qsizetype targetStride = result.bytesPerLine();
    parallelRows(working.height, PixelMapping::bandRows(working.width), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const uchar* p = working.bitmap.constScanLine(y);
            uchar* q = targetBits + y * targetStride;
            for (int x = 0; x < working.width; ++x, p += 4, q += 4) {
                const uchar a = p[3];
                if (a == 0) {
                    std::memset(q, 0, 4);
                    continue;
                }
                const auto& row = straight[a];
                // All three straight values go to each transfer, because a correction by luma
                // needs the whole pixel to work out one channel.
                const std::array<int, 3> xs{row[p[0]], row[p[1]], row[p[2]]};
                for (int c = 0; c < 3; ++c) {
                    const std::optional<double> v = transfer(c, xs);
                    // Straight 0.5 at alpha 128 is stored as 64. A transfer that returns nothing
                    // keeps the stored byte itself, which spares it a round trip through the
                    // straight value.
                    q[c] = v ? PixelMath::byteFromScaled(clamped01(clamped01(*v) * a / 255) * 255) : p[c];
                }
                q[3] = a;
            }
        }
    });
    return PlatformImage(image.size, std::move(result));
}

} // namespace

std::optional<PlatformImage> autoLevelsCorrected(const PlatformImage& image)
{
    const auto clips = clippedChannels(image);
    if (!clips)
        return std::nullopt;
    if (clips->visible < 1)
        return image;
    return rewritten(image, clips->working, [&clips](int c, const std::array<int, 3>& xs) -> std::optional<double> {
        const int lo = clips->low[std::size_t(c)];
        const int hi = clips->high[std::size_t(c)];
        // A channel with a single value between its ends has no range to stretch, and the division
        // below would be by 0.
        if (lo >= hi)
            return std::nullopt; // the channel keeps its bytes
        // With ends 20 and 220, a value of 120 becomes 0.5. Values below the low end stop at 0
        // here; those above the high end pass 1 and are clamped in `rewritten`.
        return std::max(xs[std::size_t(c)] - lo, 0) / double(hi - lo);
    });
}

std::optional<PlatformImage> autoContrastCorrected(const PlatformImage& image)
{
    const auto working = workingBitmap(image);
    if (!working)
        return std::nullopt;
    const Histogram histogram = lumaHistogram(*working);
    const qint64 n = visibleCount(histogram);
    if (n < 1)
        return image;
    const qint64 k = clipCount(n);
    // One pair of ends, taken from luma, serves all three channels, so equal channels stay equal
    // and greys stay grey. autoLevelsCorrected stretches each channel by its own ends and can
    // shift the colour balance.
    const double lo = clippedLow(histogram, k) / 255.0;
    const double hi = clippedHigh(histogram, k) / 255.0;
    // Happens when both ends fall in one luma bin; the transfer would divide by 0.
    if (hi <= lo)
        return image;
    return rewritten(image, *working, [lo, hi](int c, const std::array<int, 3>& xs) -> std::optional<double> {
        return (xs[std::size_t(c)] / 255.0 - lo) / (hi - lo);
    });
}

std::optional<PlatformImage> autoColorCorrected(const PlatformImage& image)
{
    const auto clips = clippedChannels(image);
    if (!clips)
        return std::nullopt;
    if (clips->visible < 1)
        return image;
    const auto& histograms = clips->histograms;
    std::array<double, 3> means{};
    for (std::size_t c = 0; c < 3; ++c) {
        const int lo = clips->low[c];
        const int hi = clips->high[c];
        if (hi < lo)
            return image;
        double weighted = 0;
        qint64 count = 0;
        // Only values between the clipped ends count, so a few extreme pixels do not pull the
        // mean.
        for (int i = lo; i <= hi; ++i) {
            weighted += double(i) * double(histograms[c][std::size_t(i)]);
            count += histograms[c][std::size_t(i)];
        }
        if (count == 0)
            return image;
        means[c] = weighted / (255 * double(count));
    }
    // The common mean the channels are drawn to: means of 0.4, 0.5 and 0.6 give 0.5, and so gains
    // of 1.25, 1 and about 0.83.
    const double mu = std::max((means[0] + means[1] + means[2]) / 3, 0.001);
    std::array<double, 3> gains{};
    // A channel that is almost empty keeps a gain of 1 instead of being divided by nearly 0. The
    // others are held to 0.25…4: a mean of 0.05 against 0.5 asks for 10 and gets 4.
    for (std::size_t c = 0; c < 3; ++c)
        gains[c] = means[c] > 0.001 ? AdjustmentColorMath::clamped(mu / means[c], 0.25, 4.0) : 1;
    return rewritten(image, clips->working, [&gains](int c, const std::array<int, 3>& xs) -> std::optional<double> {
        return xs[std::size_t(c)] / 255.0 * gains[std::size_t(c)];
    });
}

std::optional<PlatformImage> equalized(const PlatformImage& image)
{
    const auto working = workingBitmap(image);
    if (!working)
        return std::nullopt;
    const Histogram histogram = lumaHistogram(*working);
    const qint64 n = visibleCount(histogram);
    if (n < 1)
        return image;
    // The count of the darkest occupied bin. Taking it off the running sum below sends that bin to
    // 0, so the result starts at black.
    qint64 c0 = 0;
    for (const qint64 count : histogram) {
        if (count > 0) {
            c0 = count;
            break;
        }
    }
    // All visible pixels share one luma bin: there is nothing to spread, and `n - c0` would be 0.
    if (c0 >= n)
        return image;
    std::array<double, 256> ratios{};
    qint64 running = 0;
    for (int j = 0; j < 256; ++j) {
        running += histogram[std::size_t(j)];
        // With 10 pixels at bin 50, 30 at 100 and 60 at 200, bin 100 gets (40 - 10) / 90 × 255 =
        // 85, and its ratio is 85 / 100 = 0.85. Bins below the darkest occupied one would go
        // negative, hence the max with 0.
        const double t = std::round(clamped01(double(std::max<qint64>(running - c0, 0)) / double(n - c0)) * 255);
        // The floor is one step of 255, so bin 0 does not divide by 0.
        ratios[std::size_t(j)] = (t / 255) / std::max(j / 255.0, 0.00392156862745098);
    }
    return rewritten(image, *working, [&ratios](int c, const std::array<int, 3>& xs) -> std::optional<double> {
        // Uses the same table values and lumaBin as the histogram, so a pixel finds the very bin
        // it was counted in. One ratio scales all three channels, which keeps their proportions
        // until one is clamped at 1.
        const int bin = lumaBin(xs[0], xs[1], xs[2]);
        return xs[std::size_t(c)] / 255.0 * ratios[std::size_t(bin)];
    });
}

} // namespace nilt::ImageEditorAutoTone
