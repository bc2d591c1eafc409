#pragma once

namespace nilt {

// The pen's tilt along the two axes, each -1...1.
struct ImageEditorStylusTilt {
    double x = 0;
    double y = 0;

    friend bool operator==(const ImageEditorStylusTilt&, const ImageEditorStylusTilt&) = default;
};

} // namespace nilt
