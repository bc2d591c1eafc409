#pragma once

namespace nilt {

// A colour of an import plan: sRGB components and alpha, each 0...1.
struct NiltFigmaPlanColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    friend bool operator==(const NiltFigmaPlanColor&, const NiltFigmaPlanColor&) = default;
};

// One colour stop of a planned gradient; `position` runs 0...1.
struct NiltFigmaPlanGradientStop {
    double position = 0;
    NiltFigmaPlanColor color;

    friend bool operator==(const NiltFigmaPlanGradientStop&, const NiltFigmaPlanGradientStop&) = default;
};

} // namespace nilt
