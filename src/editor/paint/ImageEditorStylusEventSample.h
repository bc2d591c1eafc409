#pragma once

#include "editor/paint/ImageEditorStylusTilt.h"

#include <optional>

namespace nilt {

// The stylus readings of one pointer event: both absent for a mouse.
struct ImageEditorStylusEventSample {
    std::optional<double> pressure;
    std::optional<ImageEditorStylusTilt> tilt;

    friend bool operator==(const ImageEditorStylusEventSample&, const ImageEditorStylusEventSample&) = default;
};

} // namespace nilt
