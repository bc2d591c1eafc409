#pragma once

#include "editor/paint/ImageEditorBrushStrokeSample.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace nilt {

// An airbrush stroke's pulses and dwell, held by the editor view while the
// stroke runs. Times are seconds on one clock, MonotonicClock's wherever the
// canvas feeds it, so a wall clock set back or forward mid-stroke cannot
// swallow or flood pulses. A stroke that is not begun has every optional
// empty and no pulses.
struct ImageEditorToneAirbrushStroke {
    static constexpr double pulseInterval = 0.12;
    static constexpr int maximumPendingPulses = 80;
    static constexpr int maximumPulseCount = maximumPendingPulses;
    // One step emits at most this many pulses whatever the pulse list
    // holds, so the work of a step stays bounded even for a stroke whose
    // pulses were handed on mid-stroke.
    static constexpr int maximumPulsesPerStep = maximumPulseCount;
    static constexpr double pulseFlow = 0.18;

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
    // Starts a stroke at `time` (a non-finite time counts as 0): the first
    // pulse is due one interval later.
    void begin(std::optional<double> pressure, QPointF point, double time);
    // Feeds one pointer sample: emits the pulses due by `time`, each placed
    // and pressured along the way from the previous sample. Time never runs
    // backwards here: an earlier time counts as the previous one.
    void advance(std::optional<double> pressure, QPointF point, double time);
    // A last advance to the release; an absent pressure is the current one.
    // Answers every pulse of the stroke.
    [[nodiscard]] std::vector<ImageEditorBrushStrokeSample> finish(std::optional<double> pressure, QPointF point,
                                                                   double time);
    void reset() { *this = ImageEditorToneAirbrushStroke{}; }
    // Pulses that fit in a rest of `elapsed` seconds, at most the stroke cap.
    [[nodiscard]] static int pulseCount(double elapsed);

    // Every field, points compared exactly.
    friend bool operator==(const ImageEditorToneAirbrushStroke& a, const ImageEditorToneAirbrushStroke& b);
};

} // namespace nilt
