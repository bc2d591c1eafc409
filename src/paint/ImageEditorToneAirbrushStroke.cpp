/*
 * Turns a timed pointer track into airbrush pulses spaced one interval apart. begin sets the clock
 * and the first due time, advance emits the pulses that fell due since the previous sample, and
 * finish runs one last advance and returns a copy of the list. The previous point, pressure and
 * time are the start of each interpolation, so advance replaces them only after its pulses are
 * out.
 */
#include "paint/ImageEditorToneAirbrushStroke.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// QPointF's own == is fuzzy, so the coordinates are compared one by one here. Two empty points
// count as equal.
bool samePoint(const std::optional<QPointF>& a, const std::optional<QPointF>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->x() == b->x() && a->y() == b->y());
}

} // namespace

void ImageEditorToneAirbrushStroke::begin(std::optional<double> pressure, QPointF point, double time)
{
    const double t = std::isfinite(time) ? time : 0;
    beganAt = t;
    currentDwellBeganAt = t;
    previousTime = t;
    currentPoint = point;
    previousPoint = point;
    currentPressure = pressure;
    previousPressure = pressure;
    nextPulseTime = t + pulseInterval;
    pulseSamples.clear();
}

void ImageEditorToneAirbrushStroke::advance(std::optional<double> pressure, QPointF point, double time)
{
    if (!previousPoint || !previousTime || !nextPulseTime) {
        begin(pressure, point, time);
        return;
    }
    const double before = *previousTime;
    // A non-finite or earlier time becomes the previous one, so the interval below is never
    // negative.
    const double now = std::isfinite(time) ? std::max(before, time) : before;
    const QPointF from = *previousPoint;
    for (int emitted = 0; *nextPulseTime <= now && emitted < maximumPulsesPerStep
                          && pulseSamples.size() < std::size_t(maximumPulseCount);
         ++emitted) {
        // With before 1.00, now 1.30 and a pulse due at 1.12, t is 0.4. A pulse a cap left overdue
        // is due before the interval starts, and the clamp then puts it at the previous point.
        const double t = now > before ? std::clamp((*nextPulseTime - before) / (now - before), 0.0, 1.0) : 1.0;
        std::optional<double> pulsePressure;
        // Pressure known at one end only is used as it is; with neither, the pulse carries none.
        if (!previousPressure)
            pulsePressure = pressure;
        else if (!pressure)
            pulsePressure = previousPressure;
        else
            pulsePressure = *previousPressure + (*pressure - *previousPressure) * t;
        pulseSamples.push_back(ImageEditorBrushStrokeSample{from + (point - from) * t, pulsePressure, std::nullopt});
        *nextPulseTime += pulseInterval;
    }
    if (std::hypot(point.x() - from.x(), point.y() - from.y()) > 0.5)
        currentDwellBeganAt = now;
    currentPoint = point;
    previousPoint = point;
    if (pressure) {
        currentPressure = pressure;
        previousPressure = pressure;
    } else {
        currentPressure = previousPressure;
    }
    previousTime = now;
}

std::vector<ImageEditorBrushStrokeSample> ImageEditorToneAirbrushStroke::finish(std::optional<double> pressure,
                                                                                QPointF point, double time)
{
    advance(pressure ? pressure : currentPressure, point, time);
    return pulseSamples;
}

int ImageEditorToneAirbrushStroke::pulseCount(double elapsed)
{
    if (!std::isfinite(elapsed) || elapsed <= 0)
        return 0;
    // The cap is applied while the value is still a double, because converting one too large for
    // int is undefined. A rest of 0.5 s gives floor(4.17), so 4.
    return int(std::min(std::floor(elapsed / pulseInterval), double(maximumPulseCount)));
}

bool operator==(const ImageEditorToneAirbrushStroke& a, const ImageEditorToneAirbrushStroke& b)
{
    return a.beganAt == b.beganAt && samePoint(a.currentPoint, b.currentPoint) && a.currentPressure == b.currentPressure
           && a.currentDwellBeganAt == b.currentDwellBeganAt && a.pulseSamples == b.pulseSamples
           && samePoint(a.previousPoint, b.previousPoint) && a.previousPressure == b.previousPressure
           && a.previousTime == b.previousTime && a.nextPulseTime == b.nextPulseTime;
}

} // namespace nilt
