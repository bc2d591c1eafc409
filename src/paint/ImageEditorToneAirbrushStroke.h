#pragma once

#include "editor/paint/ImageEditorBrushStrokeSample.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace nilt {

// An airbrush stroke's pulses and dwell, held by the editor view while the
// stroke runs. Times are seconds on one clock. A stroke that is not begun
// has every optional empty and no pulses.
struct ImageEditorToneAirbrushStroke {
    static constexpr double pulseInterval = 0.12;
    static constexpr int maximumPendingPulses = 80;

    std::optional<double> beganAt;
    std::optional<QPointF> currentPoint;
    std::optional<double> currentPressure;
    // Restarted whenever the pointer moves more than 0.5 image pixels.
    std::optional<double> currentDwellBeganAt;
    std::vector<ImageEditorBrushStrokeSample> pulseSamples; // time order, no tilt
    std::optional<QPointF> previousPoint;
    std::optional<double> previousPressure;
    std::optional<double> previousTime;
    std::optional<double> nextPulseTime;

    [[nodiscard]] bool isActive() const { return beganAt.has_value(); }
    // Starts a stroke at `time` (a time that is not a number counts as 0).
    void begin(std::optional<double> pressure, QPointF point, double time);
    // One pointer sample: emits the pulses due by `time`, interpolated
    // between the last sample and this one, up to the stroke's limit.
    void advance(std::optional<double> pressure, QPointF point, double time);
    // A last advance to the release; the stroke's pulses.
    std::vector<ImageEditorBrushStrokeSample> finish(std::optional<double> pressure, QPointF point, double time);
    void reset() { *this = ImageEditorToneAirbrushStroke{}; }

    // Every field, points compared exactly.
    friend bool operator==(const ImageEditorToneAirbrushStroke& a, const ImageEditorToneAirbrushStroke& b);
};

} // namespace nilt
