#pragma once

#include "editor/panels/ImageEditorHistogramChannel.h"
#include "editor/panels/ImageEditorHistogramSummary.h"

#include <QImage>

#include <functional>
#include <optional>

namespace nilt {

struct ImageEditorHistogramProbe {
    int lowerLevel = 0;
    int upperLevel = 0;
    qint64 count = 0;
    double percentile = 0; // share of counted pixels at or below the bin

    friend bool operator==(const ImageEditorHistogramProbe&, const ImageEditorHistogramProbe&) = default;
};

struct ImageEditorHistogramRangeProbe {
    int lowerLevel = 0;
    int upperLevel = 0;
    qint64 count = 0;
    double percentage = 0; // share of counted pixels inside the range

    friend bool operator==(const ImageEditorHistogramRangeProbe&, const ImageEditorHistogramRangeProbe&) = default;
};

namespace ImageEditorHistogram {

inline constexpr int defaultBinCount = 32;
inline constexpr int defaultMaximumSampleDimension = 128;
inline constexpr double chartHorizontalInset = 4.0;

// The summary of an image counted at most `maximumSampleDimension` pixels a
// side (never enlarged): summarize(sampled(image)). Transparent pixels count
// only as transparent; the others are un-premultiplied in integers.
[[nodiscard]] ImageEditorHistogramSummary compute(const QImage& image, int binCount = defaultBinCount,
                                                  int maximumSampleDimension = defaultMaximumSampleDimension);

// What the histogram counts of `image`, in the working format: the image
// itself when it is no larger than `maximumSampleDimension` a side, else each
// pixel the mean of its own block of the image.
[[nodiscard]] QImage sampled(const QImage& image, int maximumSampleDimension = defaultMaximumSampleDimension);
// The same, asking `stops` before each row of the sample: nothing once it
// answers yes (a reader lent the image, asked to give it back).
[[nodiscard]] QImage sampledUnlessStopped(const QImage& image, const std::function<bool()>& stops,
                                          int maximumSampleDimension = defaultMaximumSampleDimension);
// `sample`, sampled from an earlier state of `image` (same size), made what
// sampled(image) gives after `image` changed only inside `changed`: only the
// pixels whose blocks reach into it are made again.
void resample(QImage& sample, const QImage& image, const QRect& changed);
// The summary of a sample in the working format.
[[nodiscard]] ImageEditorHistogramSummary summarize(const QImage& sampled, int binCount = defaultBinCount);

// Bar height 0...1; `rgb` is the tallest of red, green and blue.
[[nodiscard]] double value(const ImageEditorHistogramBin& bin, ImageEditorHistogramChannel channel);
// `rgb` reads luminance in every count and statistic.
[[nodiscard]] qint64 count(const ImageEditorHistogramBin& bin, ImageEditorHistogramChannel channel);
[[nodiscard]] double average(const ImageEditorHistogramSummary& summary, ImageEditorHistogramChannel channel);
[[nodiscard]] double median(const ImageEditorHistogramSummary& summary, ImageEditorHistogramChannel channel);
[[nodiscard]] double standardDeviation(const ImageEditorHistogramSummary& summary, ImageEditorHistogramChannel channel);

[[nodiscard]] std::optional<ImageEditorHistogramProbe> probe(const ImageEditorHistogramSummary& summary,
                                                             ImageEditorHistogramChannel channel, int bin);
// Either order of the two bins.
[[nodiscard]] std::optional<ImageEditorHistogramRangeProbe>
rangeProbe(const ImageEditorHistogramSummary& summary, ImageEditorHistogramChannel channel, int first, int second);
[[nodiscard]] std::optional<int> binIndexForLevel(const ImageEditorHistogramSummary& summary, int level);
// Positions left or right of the bars give the first or last bin.
[[nodiscard]] std::optional<int> binIndexForLocationX(const ImageEditorHistogramSummary& summary, double x,
                                                      double width, double inset = chartHorizontalInset);

} // namespace ImageEditorHistogram

} // namespace nilt
