#pragma once

#include "editor/paint/ImageEditorStylusTilt.h"

#include <cmath>
#include <optional>

namespace nilt {

// The tilt read-out: how far the pen leans and toward which direction (no
// direction for a pen held upright).
struct ImageEditorStylusTiltDisplay {
    double magnitudeFraction = 0;
    std::optional<int> magnitudePercent;
    std::optional<int> azimuthDegrees;

    static ImageEditorStylusTiltDisplay make(const std::optional<ImageEditorStylusTilt>& tilt)
    {
        if (!tilt)
            return {};
        const double magnitude = tilt->magnitude();
        if (!std::isfinite(magnitude))
            return {};
        return {magnitude, int(std::round(100 * magnitude)), tilt->azimuthDegrees()};
    }

    friend bool operator==(const ImageEditorStylusTiltDisplay&, const ImageEditorStylusTiltDisplay&) = default;
};

} // namespace nilt
