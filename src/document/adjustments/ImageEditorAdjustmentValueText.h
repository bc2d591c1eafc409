#pragma once

namespace nilt {

// How an adjustment editor's row prints its value. The texts are not
// localised.
enum class ImageEditorAdjustmentValueText {
    percent, // value × 100, rounded, then "%"
    hundredths, // value × 100, rounded
    degrees, // value, rounded, then "°"
    integer, // value, rounded
    signed2, // "%+.2f"
    fixed2, // "%.2f"
};

} // namespace nilt
