#pragma once

#include "editor/paint/ImageEditorBrushStrokeSettings.h"

#include <cmath>
#include <optional>

namespace nilt {

// The pressure read-out: a fraction for a gauge and a whole percent for
// text, or no percent when there is no usable reading.
struct ImageEditorBrushPressureDisplay {
    double fraction = 0;
    std::optional<int> percent;

    static ImageEditorBrushPressureDisplay make(std::optional<double> pressure)
    {
        if (!pressure || !std::isfinite(*pressure))
            return {};
        const double fraction = clampUpperFirst(*pressure, 0, 1);
        return {fraction, int(std::round(100 * fraction))};
    }

    friend bool operator==(const ImageEditorBrushPressureDisplay&, const ImageEditorBrushPressureDisplay&) = default;
};

} // namespace nilt
