#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace nilt {

// The pen's tilt along the two axes, each -1...1: x toward the tablet's
// right, y toward its bottom (the user), as the canvas's y runs down.
struct ImageEditorStylusTilt {
    double x = 0;
    double y = 0;

    // Nothing without a reading or with a component that is not finite;
    // otherwise both components held to -1...1.
    static std::optional<ImageEditorStylusTilt> fromEventTilt(bool hasTilt, double x, double y)
    {
        if (!hasTilt || !std::isfinite(x) || !std::isfinite(y))
            return std::nullopt;
        return ImageEditorStylusTilt{std::clamp(x, -1.0, 1.0), std::clamp(y, -1.0, 1.0)};
    }

    // How far the pen leans, 0 upright to 1 flat.
    [[nodiscard]] double magnitude() const { return std::min(std::hypot(x, y), 1.0); }

    // The direction the pen leans in whole degrees 0...359, or nothing for a
    // pen held upright.
    [[nodiscard]] std::optional<int> azimuthDegrees() const
    {
        if (!(std::hypot(x, y) > 0.0001))
            return std::nullopt;
        double degrees = std::atan2(y, x) * 180 / 3.14159265358979323846;
        if (degrees < 0)
            degrees += 360;
        return int(std::fmod(std::round(degrees), 360.0));
    }

    friend bool operator==(const ImageEditorStylusTilt&, const ImageEditorStylusTilt&) = default;
};

} // namespace nilt
