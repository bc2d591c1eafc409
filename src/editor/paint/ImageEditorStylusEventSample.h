#pragma once

#include "editor/paint/ImageEditorStylusTilt.h"

#include <optional>

class QInputEvent;

namespace nilt {

// The stylus readings of one pointer event: both absent for a mouse.
struct ImageEditorStylusEventSample {
    std::optional<double> pressure;
    std::optional<ImageEditorStylusTilt> tilt;

    // A tablet event gives its pressure (0...1) and its tilt normalised from
    // the platform's ±60 degrees to -1...1; any other event, or none, gives
    // neither.
    static ImageEditorStylusEventSample fromEvent(const QInputEvent* event);

    friend bool operator==(const ImageEditorStylusEventSample&, const ImageEditorStylusEventSample&) = default;
};

// The pressure rule of ImageEditorStylusEventSample::fromEvent alone.
namespace ImageEditorBrushPressureInput {

std::optional<double> pressure(const QInputEvent* event);
// The value held to 0...1 when there is one (NaN takes 1).
std::optional<double> pressureValue(bool hasPressure, double value);

} // namespace ImageEditorBrushPressureInput

} // namespace nilt
