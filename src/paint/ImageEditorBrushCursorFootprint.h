#pragma once

#include "editor/paint/ImageEditorStylusTilt.h"

#include <QString>

#include <optional>

namespace nilt {

// The outline of the brush cursor: an ellipse of the tip at its on-screen
// size, turned by the tip angle or the pen's tilt.
struct ImageEditorBrushCursorFootprint {
    static constexpr double minimumDiameter = 3;
    static constexpr double maximumDiameter = 256;

    double majorDiameter = minimumDiameter;
    double minorDiameter = minimumDiameter;
    int rotationDegrees = 0; // 0...179
    double aspectRatio = 1;

    // `diameter` in view points; roundness 0...1.
    static ImageEditorBrushCursorFootprint make(const std::optional<ImageEditorStylusTilt>& tilt, bool controlsShape,
                                                double diameter, double roundness, double angleDegrees);

    // "major:aspect percent:rotation", e.g. "40:50:30".
    [[nodiscard]] QString cacheKey() const;

    friend bool operator==(const ImageEditorBrushCursorFootprint&, const ImageEditorBrushCursorFootprint&) = default;
};

} // namespace nilt
