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

    // Every field, points compared exactly.
    friend bool operator==(const ImageEditorToneAirbrushStroke& a, const ImageEditorToneAirbrushStroke& b);
};

} // namespace nilt
