/*
 * Turns a stroke's samples into stamps spaced evenly along its path, and can spread stamps about
 * the direction of travel. StampPlacer does the spacing: it reads the samples into its own clamped
 * list, smooths their points and walks the distance between neighbours, carrying pressure, tilt
 * and leftover distance from one sample to the next. It is handed the whole stroke so far on each
 * call, through advance while the stroke grows and finish at its end, and resumes by its own
 * counts. Scattering is a separate pass that finds each direction from the neighbouring points.
 */
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorBrushStrokeKernel {
namespace {

using Sample = ImageEditorBrushStrokeSample;

double distance(QPointF a, QPointF b) { return std::hypot(b.x() - a.x(), b.y() - a.y()); }

// With a tilt at one end only, that tilt is used unblended; with none at either end the result is
// empty.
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

// The sample's point averaged with `reach` neighbours each side, by a
// triangle, and moved that way by `strength`.
QPointF smoothedPoint(std::span<const Sample> samples, std::size_t i, std::ptrdiff_t reach, double strength)
{
    const auto center = std::ptrdiff_t(i);
    const std::ptrdiff_t first = std::max<std::ptrdiff_t>(center - reach, 0);
    const std::ptrdiff_t last = std::min<std::ptrdiff_t>(center + reach, std::ptrdiff_t(samples.size()) - 1);
    double sumX = 0, sumY = 0, sumWeight = 0;
    for (std::ptrdiff_t j = first; j <= last; ++j) {
        // With a reach of 2 the weights run 1, 2, 3, 2, 1. Near an end the window is cut short, so
        // sample 1 gets 2, 3, 2, 1. The centre weighs at least 1, so the sum is never zero.
        const double weight = double(reach + 1 - std::abs(j - center));
        sumX += weight * samples[std::size_t(j)].point.x();
        sumY += weight * samples[std::size_t(j)].point.y();
        sumWeight += weight;
    }
    const QPointF p = samples[i].point;
    return {p.x() + (sumX / sumWeight - p.x()) * strength, p.y() + (sumY / sumWeight - p.y()) * strength};
}

// NaN would pass through std::clamp unchanged and then have no defined conversion to a whole
// reach, so it counts as full smoothing.
double smoothingStrength(double smoothing) { return std::isnan(smoothing) ? 1 : std::clamp(smoothing, 0.0, 1.0); }

// Rounded up, so any strength above 0 reaches at least one neighbour: 0.3 gives 3 and 1 gives 8.
std::ptrdiff_t smoothingReach(double strength) { return std::ptrdiff_t(std::ceil(8 * strength)); }

} // namespace

std::vector<Sample> smoothSamples(const std::vector<Sample>& samples, double smoothing)
{
    const double s = smoothingStrength(smoothing);
    const std::size_t n = samples.size();
    if (n <= 2 || s == 0)
        return samples;
    const std::ptrdiff_t r = smoothingReach(s);
    std::vector<Sample> smoothed = samples;
    // Both ends keep their points. The averages read the untouched samples, not the smoothed copy,
    // so one result doesn't feed the next.
    for (std::size_t i = 1; i + 1 < n; ++i)
        smoothed[i].point = smoothedPoint(samples, i, r, s);
    return smoothed;
}

// The reach is computed from strength_, so the class must declare strength_ before reach_.
StampPlacer::StampPlacer(std::optional<QSizeF> canvasSize, double diameter, double spacing, double smoothing)
    : canvasSize_(canvasSize),
      strength_(smoothingStrength(smoothing)),
      reach_(smoothingReach(strength_))
{
    const double usableDiameter =
        std::isnan(diameter) ? 1.0 : clampUpperFirst(diameter, 1, ImageEditorBrushStrokeSettings::maximumDiameter);
    // A diameter of 20 at spacing 0.25 steps 5 pixels. The floor of 0.5 keeps tiny brushes from
    // laying huge numbers of stamps, and a step above zero is what ends the walk in place().
    step_ = std::max(usableDiameter * clampUpperFirst(spacing, 0.01, 2), 0.5);
    next_ = step_;
}

void StampPlacer::take(std::span<const Sample> samples)
{
    // The span is the whole stroke from its start, so reading resumes after the samples already
    // held; those are not looked at again.
    for (std::size_t i = clamped_.size(); i < samples.size(); ++i) {
        Sample sample = samples[i];
        if (canvasSize_)
            sample.point = ImageEditorCanvasGeometry::clampedPoint(sample.point, *canvasSize_);
        // Gaps in the stylus data take the nearest earlier reading, and the
        // samples before the first reading take that first one: once a
        // sample is placed without any reading, a later first one moves it.
        if (!firstPressure_ && sample.pressure) {
            firstPressure_ = clampUpperFirst(*sample.pressure, 0, 1);
            // Stamps already laid took the default pressure of 1, which this reading would have
            // replaced had it been known at the start.
            hasMoved_ |= placedCount_ > 0;
        }
        if (!firstTilt_ && sample.tilt) {
            firstTilt_ = sample.tilt;
            hasMoved_ |= placedCount_ > 0;
        }
        clamped_.push_back(sample);
    }
}

// Must be called with i rising by one from 0, since pressure, tilt and the distance left over all
// carry on from the call before.
void StampPlacer::place(std::size_t i, QPointF point, std::vector<Sample>& placed)
{
    Sample sample = clamped_[i];
    sample.point = point;
    if (placedCount_ == 0) {
        pressure_ = firstPressure_.value_or(1.0);
        tilt_ = firstTilt_;
    }
    if (sample.pressure)
        pressure_ = clampUpperFirst(*sample.pressure, 0, 1);
    sample.pressure = pressure_;
    if (sample.tilt)
        tilt_ = sample.tilt;
    sample.tilt = tilt_;
    ++placedCount_;
    if (!last_) {
        placed.push_back(sample);
        lastPlaced_ = sample;
        last_ = sample;
        return;
    }
    const Sample& a = *last_;
    const Sample& b = sample;
    const double length = distance(a.point, b.point);
    // Unclamped points may be infinite or NaN: such a pair lays nothing
    // rather than walking forever.
    if (length > 0.0001 && std::isfinite(length)) {
        // next_ is the distance from point a to the coming stamp. With a step of 5 and a length of
        // 12, stamps fall at 5 and 10, next_ becomes 15, and taking off the length leaves 3 to go
        // in the next segment.
        while (length >= next_) {
            const double t = next_ / length;
            Sample stamp;
            stamp.point =
                QPointF(a.point.x() + t * (b.point.x() - a.point.x()), a.point.y() + t * (b.point.y() - a.point.y()));
            // Both pressures are present here because each sample was given one above, while a
            // tilt may still be missing.
            stamp.pressure = *a.pressure + t * (*b.pressure - *a.pressure);
            stamp.tilt = interpolatedTilt(a.tilt, b.tilt, t);
            placed.push_back(stamp);
            lastPlaced_ = stamp;
            next_ += step_;
        }
        next_ -= length;
    }
    // Set only after the walk, because a refers to the value held in last_.
    last_ = sample;
}

void StampPlacer::advance(std::span<const Sample> samples, std::vector<Sample>& placed)
{
    take(samples);
    // A smoothed point is final once the samples either side of it that it
    // averages are all there, and the stroke's last point is never smoothed.
    const std::size_t n = clamped_.size();
    // With 10 samples and a reach of 3, the first 7 are settled, as sample 6 averages up to sample
    // 9. Before there are more samples than the reach, only the first goes out, being never
    // smoothed.
    const std::size_t settled =
        strength_ == 0 ? n : (n > std::size_t(reach_) ? n - std::size_t(reach_) : std::min<std::size_t>(n, 1));
    for (std::size_t i = placedCount_; i < settled; ++i)
        place(i, i == 0 || strength_ == 0 ? clamped_[i].point : smoothedPoint(clamped_, i, reach_, strength_), placed);
}

void StampPlacer::finish(std::span<const Sample> samples, std::vector<Sample>& placed)
{
    take(samples);
    const std::size_t n = clamped_.size();
    // The same rule as smoothSamples: two samples or fewer stay as they are, and so do both ends.
    const bool smooths = n > 2 && strength_ != 0;
    for (std::size_t i = placedCount_; i < n; ++i)
        place(i, smooths && i != 0 && i + 1 != n ? smoothedPoint(clamped_, i, reach_, strength_) : clamped_[i].point,
              placed);
    // The end gets its own stamp when the last one fell over half a step short: at a step of 5, a
    // gap of 3 adds one and a gap of 2 does not. Recording it keeps a repeated call from adding it
    // again.
    if (last_ && lastPlaced_ && distance(last_->point, lastPlaced_->point) > step_ / 2) {
        placed.push_back(*last_);
        lastPlaced_ = last_;
    }
}

std::vector<Sample> placeStamps(const std::vector<Sample>& samples, std::optional<QSizeF> canvasSize, double diameter,
                                double spacing, double smoothing)
{
    StampPlacer placer(canvasSize, diameter, spacing, smoothing);
    std::vector<Sample> placed;
    placer.finish(samples, placed);
    return placed;
}

// The sign of step picks the direction to search. Points that coincide with the origin are passed
// over, so a resting pen still finds a direction.
std::optional<QPointF> nextDistinctSample(std::size_t index, int step, const std::vector<Sample>& samples)
{
    if (index >= samples.size() || step == 0)
        return std::nullopt;
    constexpr double apart = 0.0001;
    const QPointF origin = samples[index].point;
    // The index is signed so that a backward search can drop below zero and stop.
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
        // At either end of the stroke the missing neighbour is replaced by the point itself,
        // leaving a one-sided difference.
        const QPointF ahead = nextDistinctSample(i, +1, samples).value_or(p);
        const QPointF behind = nextDistinctSample(i, -1, samples).value_or(p);
        QPointF direction = ahead - behind;
        const double length = std::hypot(direction.x(), direction.y());
        // A lone point, or a stroke that turns straight back on itself, gives no length to divide
        // by, so the x axis stands in.
        direction = length > 0.0001 ? direction / length : QPointF(1, 0);
        const auto index = std::int64_t(i);
        if (plain) {
            stamps.push_back({samples[i], index, direction});
            continue;
        }
        const int count = jitteredScatterCount(index, s.scatterCount, s.scatterCountJitter);
        for (int k = 0; k < count; ++k) {
            // Keys stay distinct while a sample has at most 16 stamps: the second stamp of sample
            // 3 gets 49.
            const std::int64_t key = 16 * index + k;
            // Maps a unit of 0 to 1 onto -1 to 1: 0.75 with scatter 0.5 and diameter 20 shifts the
            // stamp 5 pixels.
            const double across = (2 * jitterUnit(key, JitterChannel::opacity) - 1) * s.scatter * s.diameter;
            const double along =
                s.scatterBothAxes ? (2 * jitterUnit(key, JitterChannel::flow) - 1) * s.scatter * s.diameter : 0.0;
            ImageEditorBrushStrokeSample sample = samples[i];
            // Across runs along the direction turned a quarter, so for a stroke along x it changes
            // only y.
            sample.point = QPointF(p.x() + along * direction.x() + across * -direction.y(),
                                   p.y() + along * direction.y() + across * direction.x());
            stamps.push_back({sample, key, direction});
        }
    }
    return stamps;
}

} // namespace nilt::ImageEditorBrushStrokeKernel
