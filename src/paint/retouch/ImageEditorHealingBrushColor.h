#pragma once

namespace nilt {

// The mean colour of a ring or disk of pixels, each component in 0...1: the
// premultiplied channel sums over the alpha sum, i.e. the alpha-weighted mean
// of the straight colour. The healing brush shifts its texture by the
// difference of two of these.
struct ImageEditorHealingBrushColor {
    double red = 0;
    double green = 0;
    double blue = 0;

    friend bool operator==(const ImageEditorHealingBrushColor&, const ImageEditorHealingBrushColor&) = default;
};

} // namespace nilt
