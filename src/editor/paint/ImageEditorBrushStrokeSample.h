#pragma once

#include "editor/paint/ImageEditorStylusTilt.h"

#include <QPointF>

#include <optional>

namespace nilt {

// One point of a stroke, in pixels of the target bitmap (top-left origin),
// with the stylus pressure (0...1) and tilt when the device gives them.
struct ImageEditorBrushStrokeSample {
    QPointF point;
    std::optional<double> pressure;
    std::optional<ImageEditorStylusTilt> tilt;

    // Exact coordinates (QPointF's own comparison is fuzzy).
    friend bool operator==(const ImageEditorBrushStrokeSample& a, const ImageEditorBrushStrokeSample& b)
    {
        return a.point.x() == b.point.x() && a.point.y() == b.point.y() && a.pressure == b.pressure && a.tilt == b.tilt;
    }
};

} // namespace nilt
