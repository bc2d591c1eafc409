/*
 * Shrinks an image by area averaging. The weights of both axes are worked out once, before the
 * rows are shared out, and the bands then just read them. For each destination row, the source
 * rows under it are averaged across one at a time and added up with their vertical weights, so a
 * band needs two rows of floats rather than a whole intermediate image.
 */
#include "platform/SmoothScaling.h"

#include "platform/ConversionsOnThisThread.h"
#include "platform/ParallelRows.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nilt {
namespace {

// The source pixels one destination pixel covers along an axis, from
// `first`, with the share of each in the average.
struct Coverage {
    int first = 0;
    int count = 0;
    // Index in AxisCoverage::weights of this pixel's first weight; its `count` weights follow one
    // another there.
    int weightsAt = 0;
};

struct AxisCoverage {
    std::vector<Coverage> pixels;
    std::vector<float> weights;
};

AxisCoverage coverageAlong(int source, int destination)
{
    AxisCoverage axis;
    axis.pixels.reserve(std::size_t(destination));
    const double step = double(source) / destination;
    for (int i = 0; i < destination; ++i) {
        const double begin = i * step;
        // Rounding could carry (i + 1) * step just past the source, so the end is held to the
        // edge.
        const double end = std::min(double(source), (i + 1) * step);
        const int first = std::clamp(int(std::floor(begin)), 0, source - 1);
        // An end that falls on a pixel border does not take in the next pixel. From 5 to 2 the
        // step is 2.5: pixel 0 covers 0 to 2.5, so source pixels 0 to 2 with weights 0.4, 0.4 and
        // 0.2, and pixel 1 takes 2 to 4 with 0.2, 0.4 and 0.4.
        const int last = std::clamp(int(std::ceil(end)) - 1, first, source - 1);
        Coverage pixel{first, last - first + 1, int(axis.weights.size())};
        for (int s = first; s <= last; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, double(s));
            axis.weights.push_back(float(std::max(0.0, covered) / step));
        }
        axis.pixels.push_back(pixel);
    }
    return axis;
}

// A source row averaged across into `out`, four channels a destination
// pixel.
void averageAcross(const uchar* row, const AxisCoverage& across, float* out)
{
    const float* weights = across.weights.data();
    for (const Coverage& pixel : across.pixels) {
        float sum[4] = {0, 0, 0, 0};
        const uchar* from = row + std::size_t(pixel.first) * 4;
        const float* weight = weights + pixel.weightsAt;
        for (int i = 0; i < pixel.count; ++i, from += 4)
            for (int c = 0; c < 4; ++c)
                sum[c] += weight[i] * float(from[c]);
        for (int c = 0; c < 4; ++c)
            *out++ = sum[c];
    }
}

bool isPremultiplied32(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGBA8888_Premultiplied;
}

} // namespace

QImage smoothScaledDownOffQtsPool(const QImage& image, QSize size)
{
    // Past this test both axes have 1 <= destination <= source, so the step in coverageAlong is at
    // least 1.
    if (image.isNull() || size.isEmpty() || size.width() > image.width() || size.height() > image.height())
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (size == image.size())
        return image;
    // Premultiplied, so that each channel averages alone whatever its order.
    const QImage::Format format = isPremultiplied32(image.format())           ? image.format()
                                  : image.format() == QImage::Format_RGBA8888 ? QImage::Format_RGBA8888_Premultiplied
                                                                              : QImage::Format_ARGB32_Premultiplied;
    const QImage source = image.format() == format ? image : convertedOnThisThread(image, format);
    QImage result(size, format);
    if (source.isNull() || result.isNull())
        return {};
    result.setColorSpace(image.colorSpace());
    const AxisCoverage across = coverageAlong(source.width(), size.width());
    const AxisCoverage down = coverageAlong(source.height(), size.height());
    const int width = size.width();
    parallelRows(size.height(), 16, [&](int firstRow, int endRow) {
        std::vector<float> averaged(std::size_t(width) * 4);
        std::vector<float> sum(std::size_t(width) * 4);
        for (int y = firstRow; y < endRow; ++y) {
            const Coverage& rows = down.pixels[std::size_t(y)];
            std::fill(sum.begin(), sum.end(), 0.0f);
            for (int i = 0; i < rows.count; ++i) {
                // A source row lying across two destination rows is averaged again for each of
                // them, which keeps the bands independent.
                averageAcross(source.constScanLine(rows.first + i), across, averaged.data());
                const float weight = down.weights[std::size_t(rows.weightsAt + i)];
                for (std::size_t k = 0; k < sum.size(); ++k)
                    sum[k] += weight * averaged[k];
            }
            uchar* out = result.scanLine(y);
            for (std::size_t k = 0; k < sum.size(); ++k)
                out[k] = uchar(std::clamp(std::lround(sum[k]), 0L, 255L));
        }
    });
    return result;
}

} // namespace nilt
