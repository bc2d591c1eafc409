/*
 * Reduces an image to a small sample, counts its levels into bins and statistics, and answers
 * questions about the result. compute runs the whole path, from the sample to the summary; a
 * caller that keeps its sample can bring a changed part up to date with resample and pass it to
 * summarize itself. The remaining functions only read a finished summary or bin, and turn bins,
 * levels and positions across the drawn histogram into one another. They hold no state between
 * calls.
 */
#include "editor/panels/ImageEditorHistogramComputation.h"

#include "platform/PlatformImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace nilt::ImageEditorHistogram {
namespace {

using Channel = ImageEditorHistogramChannel;

// The exact counts of one channel by level, kept apart from the bins so that mean, median and
// deviation do not depend on the number of bins.
struct ChannelCounts {
    std::array<qint64, 256> levels{};
    qint64 sum = 0;
    qint64 sumOfSquares = 0;
};

// The two middle levels' mean, from the level counts.
double medianOf(const ChannelCounts& counts, qint64 n)
{
    // Ranks counted from 0. For the levels 10, 20, 30, 40 they are 1 and 2, which gives 20 and 30
    // and so 25; for an odd n both are the same.
    const qint64 lowerTarget = (n - 1) / 2;
    const qint64 upperTarget = n / 2;
    std::optional<int> lower;
    std::optional<int> upper;
    qint64 running = 0;
    for (int level = 0; level < 256 && !upper; ++level) {
        running += counts.levels[std::size_t(level)];
        if (!lower && running > lowerTarget)
            lower = level;
        if (running > upperTarget)
            upper = level;
    }
    return (lower.value_or(0) + upper.value_or(0)) / 2.0;
}

int levelsFrom(int bin, int binCount) { return bin * 256 / binCount; }
int levelsTo(int bin, int binCount) { return std::min((bin + 1) * 256 / binCount, 256) - 1; }

// The sample's size for an image of `w` × `h`: at most `maximum` a side,
// never enlarged.
QSize histogramSampleSize(int w, int h, int maximum)
{
    // An image of 4000 × 1000 with a maximum of 512 has the scale 0.128 and gives 512 × 128. The
    // lower bound of 1 matters for thin images: a height of 1 would round to 0.
    const double scale = std::min(1.0, double(maximum) / std::max(w, h));
    return {std::max(1, int(std::round(w * scale))), std::max(1, int(std::round(h * scale)))};
}

// Writes the sample pixels in `columns` × `rows` of `sample`, each the mean
// of its own block of `image` (both in the working format, premultiplied):
// a pixel depends on its block alone, so a part made again is what the whole
// made again would hold there.
// False, the sample half made, when `stops` answers yes before a row.
bool averageHistogramBlocks(QImage& sample, const QImage& image, std::pair<int, int> columns, std::pair<int, int> rows,
                            const std::function<bool()>& stops = {})
{
    const int w = image.width();
    const int h = image.height();
    const int sw = sample.width();
    const int sh = sample.height();
    for (int y = rows.first; y < rows.second; ++y) {
        if (stops && stops())
            return false;
        // Each block ends where the next starts, so the blocks cover the image without gaps or
        // overlap: 10 pixels in 4 blocks have the edges 0, 2, 5, 7, 10. The products are 64-bit so
        // that large sides do not overflow. The sample must be no larger than the image on either
        // side; then a block holds at least one pixel and the division by `count` below is sound.
        const int top = int(qint64(y) * h / sh);
        const int bottom = int(qint64(y + 1) * h / sh);
        uchar* out = sample.scanLine(y);
        for (int x = columns.first; x < columns.second; ++x) {
            const int left = int(qint64(x) * w / sw);
            const int right = int(qint64(x + 1) * w / sw);
            // The sums are of premultiplied values, so a pixel weighs in by its alpha and a
            // transparent one adds no colour.
            std::array<quint64, 4> sums{};
            for (int row = top; row < bottom; ++row) {
                const uchar* p = image.constScanLine(row) + qsizetype(left) * 4;
                for (int column = left; column < right; ++column, p += 4) {
                    for (std::size_t c = 0; c < 4; ++c)
                        sums[c] += p[c];
                }
            }
            const quint64 count = quint64(right - left) * quint64(bottom - top);
            // Adding half the count rounds to the nearest value: a sum of 7 over 2 pixels gives 4,
            // not 3.
            for (std::size_t c = 0; c < 4; ++c)
                out[x * 4 + int(c)] = uchar((sums[c] + count / 2) / count);
        }
    }
    return true;
}

} // namespace

QImage sampled(const QImage& image, int maximumSampleDimension)
{
    return sampledUnlessStopped(image, {}, maximumSampleDimension);
}

QImage sampledUnlessStopped(const QImage& image, const std::function<bool()>& stops, int maximumSampleDimension)
{
    if (image.isNull() || maximumSampleDimension <= 0)
        return {};
    // Converted before anything is measured or read, because the averaging steps through pixels of
    // four bytes.
    const QImage source = toWorkingFormat(image);
    const QSize size = histogramSampleSize(source.width(), source.height(), maximumSampleDimension);
    // An image already small enough is its own sample, and `stops` is not asked. A failed
    // conversion comes back null the same way.
    if (size == source.size() || source.isNull())
        return source;
    // The new image starts with undefined pixels. The full ranges passed below write every one of
    // them, and a run that was stopped is dropped for a null image, so no half made sample gets
    // out.
    QImage sample(size, source.format());
    if (sample.isNull())
        return sample;
    if (!averageHistogramBlocks(sample, source, {0, size.width()}, {0, size.height()}, stops))
        return {};
    return sample;
}

void resample(QImage& sample, const QImage& image, const QRect& changed)
{
    const QRect part = changed.intersected(image.rect());
    if (part.isEmpty() || sample.isNull())
        return;
    // There are no blocks to patch when the sample is as large as the image, nor can bytes be
    // mixed between formats, so the whole is made again. The longer side of the old sample serves
    // as the maximum: 512 × 128 asks for 512.
    if (sample.size() == image.size() || image.format() != sample.format()) {
        sample = sampled(image, std::max(sample.width(), sample.height()));
        return;
    }
    // The sample pixels whose blocks reach into `part`.
    const auto reaching = [](int first, int last, int length, int sampleLength) {
        const auto blockStart = [&](int i) { return int(qint64(i) * length / sampleLength); };
        // The division gives a first guess, which can miss because block starts are rounded down;
        // the loops then step to the block that holds `at`. With 10 pixels in 4 blocks, pixel 2 is
        // guessed in block 0, but block 1 starts at 2, so the answer is 1.
        const auto blockOf = [&](int at) {
            int i = std::min(sampleLength - 1, int(qint64(at) * sampleLength / length));
            while (i > 0 && blockStart(i) > at)
                --i;
            while (i + 1 < sampleLength && blockStart(i + 1) <= at)
                ++i;
            return i;
        };
        // `last` is inclusive, as QRect's right and bottom are, while averageHistogramBlocks takes
        // a range that ends one past its last pixel.
        return std::pair{blockOf(first), blockOf(last) + 1};
    };
    averageHistogramBlocks(sample, image, reaching(part.left(), part.right(), image.width(), sample.width()),
                           reaching(part.top(), part.bottom(), image.height(), sample.height()));
}

ImageEditorHistogramSummary compute(const QImage& image, int binCount, int maximumSampleDimension)
{
    if (maximumSampleDimension <= 0)
        return ImageEditorHistogramSummary::empty();
    return summarize(sampled(image, maximumSampleDimension), binCount);
}

ImageEditorHistogramSummary summarize(const QImage& sampled, int binCount)
{
    // The loop below reads four bytes a pixel with alpha last, so any format but the working one
    // gives the empty summary instead of wrong counts.
    if (binCount <= 0 || sampled.isNull() || sampled.format() != workingFormat)
        return ImageEditorHistogramSummary::empty();

    // One run of bins after another, for red, green, blue and luminance: bin 3 of blue among 64
    // bins is at 2 * 64 + 3 = 131.
    std::vector<qint64> binCounts(std::size_t(binCount) * 4, 0);
    std::array<ChannelCounts, 4> channels{};
    ImageEditorHistogramSummary summary;
    for (int y = 0; y < sampled.height(); ++y) {
        const uchar* row = sampled.constScanLine(y);
        for (int x = 0; x < sampled.width(); ++x) {
            const uchar* p = row + x * 4;
            const int a = p[3];
            // Fully transparent pixels have no colour to recover and would divide by zero below.
            // They stay out of the bins and of pixelCount, but are part of sampledPixelCount.
            if (a == 0) {
                ++summary.transparentPixelCount;
                continue;
            }
            int rgb[3] = {p[0], p[1], p[2]};
            // Undoes the premultiplication, rounded to nearest: 64 at alpha 128 becomes 128. The
            // cap keeps a colour byte greater than its alpha from indexing past level 255.
            if (a != 255) {
                for (int& c : rgb)
                    c = std::min((c * 255 + a / 2) / a, 255);
            }
            // The weights add up to 1, so black gives 0, white 255 and the result is a valid
            // level.
            const int luminance = int(std::round(0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]));
            const int levels[4] = {rgb[0], rgb[1], rgb[2], luminance};
            for (int c = 0; c < 4; ++c) {
                const int v = levels[c];
                const int bin = std::min(v * binCount / 256, binCount - 1);
                ++binCounts[std::size_t(c * binCount + bin)];
                ChannelCounts& channel = channels[std::size_t(c)];
                ++channel.levels[std::size_t(v)];
                channel.sum += v;
                channel.sumOfSquares += qint64(v) * v;
            }
            // Clipping goes by luminance, not by single channels: pure red has the luminance 54
            // and counts as neither.
            if (luminance == 0)
                ++summary.clippedShadowPixels;
            if (luminance == 255)
                ++summary.clippedHighlightPixels;
            ++summary.pixelCount;
        }
    }

    // One maximum over all four channels keeps their bar heights comparable. If every pixel was
    // transparent it is 0, and dividing by 1 instead leaves the heights at 0.
    const qint64 largest = *std::ranges::max_element(binCounts);
    const double normaliser = largest < 2 ? 1.0 : double(largest);
    summary.bins.reserve(std::size_t(binCount));
    for (int i = 0; i < binCount; ++i) {
        ImageEditorHistogramBin bin;
        bin.index = i;
        bin.redCount = binCounts[std::size_t(i)];
        bin.greenCount = binCounts[std::size_t(binCount + i)];
        bin.blueCount = binCounts[std::size_t(2 * binCount + i)];
        bin.luminanceCount = binCounts[std::size_t(3 * binCount + i)];
        bin.red = double(bin.redCount) / normaliser;
        bin.green = double(bin.greenCount) / normaliser;
        bin.blue = double(bin.blueCount) / normaliser;
        bin.luminance = double(bin.luminanceCount) / normaliser;
        summary.bins.push_back(bin);
    }
    summary.sampledPixelCount = qint64(sampled.width()) * sampled.height();

    const qint64 n = summary.pixelCount;
    // Without a counted pixel the means would divide by zero. The bins and pixel totals are
    // already filled in at this point.
    if (n == 0)
        return summary;
    double* averages[4] = {&summary.averageRed, &summary.averageGreen, &summary.averageBlue, &summary.averageLuminance};
    double* medians[4] = {&summary.medianRed, &summary.medianGreen, &summary.medianBlue, &summary.medianLuminance};
    double* deviations[4] = {&summary.standardDeviationRed, &summary.standardDeviationGreen,
                             &summary.standardDeviationBlue, &summary.standardDeviationLuminance};
    for (std::size_t c = 0; c < 4; ++c) {
        const double mean = double(channels[c].sum) / double(n);
        *averages[c] = mean;
        // The mean of the squares less the square of the mean: levels 0 and 2 give 2 - 1 = 1.
        // Rounding can push an even image slightly below 0, where the square root would be NaN.
        const double variance = double(channels[c].sumOfSquares) / double(n) - mean * mean;
        *deviations[c] = variance < 0 ? 0 : std::sqrt(variance);
        *medians[c] = medianOf(channels[c], n);
    }
    return summary;
}

double value(const ImageEditorHistogramBin& bin, Channel channel)
{
    switch (channel) {
    case Channel::rgb:
        // The tallest of the three colours, so the combined outline encloses each of them.
        return std::max({bin.red, bin.green, bin.blue});
    case Channel::luminance:
        return bin.luminance;
    case Channel::red:
        return bin.red;
    case Channel::green:
        return bin.green;
    case Channel::blue:
        return bin.blue;
    }
    return 0;
}

// summarize enters a pixel once in each channel, so a channel's counts over all bins add up to
// pixelCount. With luminance standing in for `rgb`, the shares in probe and rangeProbe stay within
// 1 for it too.
qint64 count(const ImageEditorHistogramBin& bin, Channel channel)
{
    switch (channel) {
    case Channel::red:
        return bin.redCount;
    case Channel::green:
        return bin.greenCount;
    case Channel::blue:
        return bin.blueCount;
    case Channel::rgb:
    case Channel::luminance:
        return bin.luminanceCount;
    }
    return 0;
}

double average(const ImageEditorHistogramSummary& s, Channel channel)
{
    switch (channel) {
    case Channel::red:
        return s.averageRed;
    case Channel::green:
        return s.averageGreen;
    case Channel::blue:
        return s.averageBlue;
    case Channel::rgb:
    case Channel::luminance:
        return s.averageLuminance;
    }
    return 0;
}

double median(const ImageEditorHistogramSummary& s, Channel channel)
{
    switch (channel) {
    case Channel::red:
        return s.medianRed;
    case Channel::green:
        return s.medianGreen;
    case Channel::blue:
        return s.medianBlue;
    case Channel::rgb:
    case Channel::luminance:
        return s.medianLuminance;
    }
    return 0;
}

double standardDeviation(const ImageEditorHistogramSummary& s, Channel channel)
{
    switch (channel) {
    case Channel::red:
        return s.standardDeviationRed;
    case Channel::green:
        return s.standardDeviationGreen;
    case Channel::blue:
        return s.standardDeviationBlue;
    case Channel::rgb:
    case Channel::luminance:
        return s.standardDeviationLuminance;
    }
    return 0;
}

std::optional<ImageEditorHistogramProbe> probe(const ImageEditorHistogramSummary& s, Channel channel, int bin)
{
    const int bins = int(s.bins.size());
    if (bin < 0 || bin >= bins)
        return std::nullopt;
    // The share includes the probed bin and all darker ones: with counts 2, 3, 5, bin 1 gives 5 of
    // 10, so 0.5.
    qint64 atOrBelow = 0;
    for (int i = 0; i <= bin; ++i)
        atOrBelow += count(s.bins[std::size_t(i)], channel);
    return ImageEditorHistogramProbe{levelsFrom(bin, bins), levelsTo(bin, bins),
                                     count(s.bins[std::size_t(bin)], channel),
                                     s.pixelCount > 0 ? double(atOrBelow) / double(s.pixelCount) : 0.0};
}

std::optional<ImageEditorHistogramRangeProbe> rangeProbe(const ImageEditorHistogramSummary& s, Channel channel,
                                                         int first, int second)
{
    const int bins = int(s.bins.size());
    if (first < 0 || second < 0 || first >= bins || second >= bins)
        return std::nullopt;
    // The ends may come in either order, as in a drag to the left, and both bins count: with
    // counts 2, 3, 5, the bins 2 and 1 give 8 of 10, so 0.8.
    const int start = std::min(first, second);
    const int end = std::max(first, second);
    qint64 total = 0;
    for (int i = start; i <= end; ++i)
        total += count(s.bins[std::size_t(i)], channel);
    return ImageEditorHistogramRangeProbe{levelsFrom(start, bins), levelsTo(end, bins), total,
                                          s.pixelCount > 0 ? double(total) / double(s.pixelCount) : 0.0};
}

std::optional<int> binIndexForLevel(const ImageEditorHistogramSummary& s, int level)
{
    const int bins = int(s.bins.size());
    if (bins == 0 || level < 0 || level > 255)
        return std::nullopt;
    // The same formula as in summarize, so a level finds the bin it was counted in: 130 among 64
    // bins is bin 32.
    return std::min(level * bins / 256, bins - 1);
}

std::optional<int> binIndexForLocationX(const ImageEditorHistogramSummary& s, double x, double width, double inset)
{
    const int bins = int(s.bins.size());
    const double usable = width - 2 * inset;
    // Written as a negated comparison so that a NaN width is refused along with one the insets use
    // up.
    if (bins == 0 || !(usable > 0))
        return std::nullopt;
    // A position in the left or right inset goes to the first or last bin, and NaN to the first.
    // At the right edge t equals `usable` and the division gives `bins`, one too many, hence the
    // cap: with 256 bins, 256 becomes 255.
    const double t = std::clamp(std::isnan(x) ? 0.0 : x - inset, 0.0, usable);
    return std::min(int(bins * t / usable), bins - 1);
}

} // namespace nilt::ImageEditorHistogram
