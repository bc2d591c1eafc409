#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorBrushStrokeKernel {
namespace {

using Sample = ImageEditorBrushStrokeSample;

double distance(QPointF a, QPointF b) { return std::hypot(b.x() - a.x(), b.y() - a.y()); }

std::optional<ImageEditorStylusTilt> interpolatedTilt(const std::optional<ImageEditorStylusTilt>& a,
                                                      const std::optional<ImageEditorStylusTilt>& b, double t)
{
    if (a && b) {
        const double x = a->x + t * (b->x - a->x);
        const double y = a->y + t * (b->y - a->y);
        if (!std::isfinite(x) || !std::isfinite(y))
            return std::nullopt;
        return ImageEditorStylusTilt{clampUpperFirst(x, -1, 1), clampUpperFirst(y, -1, 1)};
    }
    return a ? a : b;
}

} // namespace

std::vector<Sample> smoothSamples(const std::vector<Sample>& samples, double smoothing)
{
    const double s = std::isnan(smoothing) ? 1 : std::clamp(smoothing, 0.0, 1.0);
    const std::size_t n = samples.size();
    if (n <= 2 || s == 0)
        return samples;
    const auto r = std::ptrdiff_t(std::ceil(8 * s));
    std::vector<Sample> smoothed = samples;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const auto center = std::ptrdiff_t(i);
        const std::ptrdiff_t first = std::max<std::ptrdiff_t>(center - r, 0);
        const std::ptrdiff_t last = std::min<std::ptrdiff_t>(center + r, std::ptrdiff_t(n) - 1);
        double sumX = 0, sumY = 0, sumWeight = 0;
        for (std::ptrdiff_t j = first; j <= last; ++j) {
            const double weight = double(r + 1 - std::abs(j - center));
            sumX += weight * samples[std::size_t(j)].point.x();
            sumY += weight * samples[std::size_t(j)].point.y();
            sumWeight += weight;
        }
        const QPointF p = samples[i].point;
        smoothed[i].point = QPointF(p.x() + (sumX / sumWeight - p.x()) * s, p.y() + (sumY / sumWeight - p.y()) * s);
    }
    return smoothed;
}

std::vector<Sample> placeStamps(const std::vector<Sample>& samples, std::optional<QSizeF> canvasSize, double diameter,
                                double spacing, double smoothing)
{
    std::vector<Sample> filled = samples;
    if (canvasSize) {
        for (Sample& sample : filled)
            sample.point = ImageEditorCanvasGeometry::clampedPoint(sample.point, *canvasSize);
    }
    filled = smoothSamples(filled, smoothing);

    // Gaps in the stylus data take the nearest earlier reading, and the
    // samples before the first reading take that first one.
    const auto firstPressure = std::ranges::find_if(filled, [](const Sample& s) { return s.pressure.has_value(); });
    double pressure = firstPressure == filled.end() ? 1.0 : clampUpperFirst(*firstPressure->pressure, 0, 1);
    const auto firstTilt = std::ranges::find_if(filled, [](const Sample& s) { return s.tilt.has_value(); });
    std::optional<ImageEditorStylusTilt> tilt = firstTilt == filled.end() ? std::nullopt : firstTilt->tilt;
    for (Sample& sample : filled) {
        if (sample.pressure)
            pressure = clampUpperFirst(*sample.pressure, 0, 1);
        sample.pressure = pressure;
        if (sample.tilt)
            tilt = sample.tilt;
        sample.tilt = tilt;
    }
    if (filled.empty())
        return {};

    const double usableDiameter =
        std::isnan(diameter) ? 1.0 : clampUpperFirst(diameter, 1, ImageEditorBrushStrokeSettings::maximumDiameter);
    const double step = std::max(usableDiameter * clampUpperFirst(spacing, 0.01, 2), 0.5);
    std::vector<Sample> placed{filled.front()};
    double next = step;
    for (std::size_t i = 0; i + 1 < filled.size(); ++i) {
        const Sample& a = filled[i];
        const Sample& b = filled[i + 1];
        const double length = distance(a.point, b.point);
        // Unclamped points may be infinite or NaN: such a pair lays nothing
        // rather than walking forever.
        if (!(length > 0.0001) || !std::isfinite(length))
            continue;
        while (length >= next) {
            const double t = next / length;
            Sample sample;
            sample.point =
                QPointF(a.point.x() + t * (b.point.x() - a.point.x()), a.point.y() + t * (b.point.y() - a.point.y()));
            sample.pressure = *a.pressure + t * (*b.pressure - *a.pressure);
            sample.tilt = interpolatedTilt(a.tilt, b.tilt, t);
            placed.push_back(sample);
            next += step;
        }
        next -= length;
    }
    if (distance(filled.back().point, placed.back().point) > step / 2)
        placed.push_back(filled.back());
    return placed;
}

std::optional<QPointF> nextDistinctSample(std::size_t index, int step, const std::vector<Sample>& samples)
{
    if (index >= samples.size() || step == 0)
        return std::nullopt;
    constexpr double apart = 0.0001;
    const QPointF origin = samples[index].point;
    for (auto i = std::ptrdiff_t(index) + step; i >= 0 && i < std::ptrdiff_t(samples.size()); i += step) {
        const QPointF point = samples[std::size_t(i)].point;
        // The distance is at least either offset, so a larger offset settles
        // it without the (slow) hypotenuse, which is asked only near the limit.
        if (std::abs(point.x() - origin.x()) > apart || std::abs(point.y() - origin.y()) > apart
            || distance(origin, point) > apart)
            return point;
    }
    return std::nullopt;
}

std::vector<ImageEditorBrushRenderedStamp> scatterStamps(const std::vector<Sample>& samples,
                                                         const ImageEditorBrushStrokeSettings& settings)
{
    const ImageEditorBrushStrokeSettings s = settings.clamped();
    const bool plain = s.scatter == 0 && s.scatterCount == 1;
    std::vector<ImageEditorBrushRenderedStamp> stamps;
    stamps.reserve(plain ? samples.size() : samples.size() * std::size_t(s.scatterCount));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const QPointF p = samples[i].point;
        const QPointF ahead = nextDistinctSample(i, +1, samples).value_or(p);
        const QPointF behind = nextDistinctSample(i, -1, samples).value_or(p);
        QPointF direction = ahead - behind;
        const double length = std::hypot(direction.x(), direction.y());
        direction = length > 0.0001 ? direction / length : QPointF(1, 0);
        const auto index = std::int64_t(i);
        if (plain) {
            stamps.push_back({samples[i], index, direction});
            continue;
        }
        const int count = jitteredScatterCount(index, s.scatterCount, s.scatterCountJitter);
        for (int k = 0; k < count; ++k) {
            const std::int64_t key = 16 * index + k;
            const double across = (2 * jitterUnit(key, JitterChannel::opacity) - 1) * s.scatter * s.diameter;
            const double along =
                s.scatterBothAxes ? (2 * jitterUnit(key, JitterChannel::flow) - 1) * s.scatter * s.diameter : 0.0;
            ImageEditorBrushStrokeSample sample = samples[i];
            sample.point = QPointF(p.x() + along * direction.x() + across * -direction.y(),
                                   p.y() + along * direction.y() + across * direction.x());
            stamps.push_back({sample, key, direction});
        }
    }
    return stamps;
}

} // namespace nilt::ImageEditorBrushStrokeKernel
