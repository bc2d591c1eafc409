#pragma once

#include <cstdint>

namespace nilt {
struct ImageEditorOpacityWeights;
}

namespace nilt::ImageEditorColourPickRows {

// One pixel of `source` over `backdrop` through the formula, at effective
// source alpha `alpha` (the opacity times the source's own).
using FormulaPixel = void (*)(uint8_t* backdrop, const uint8_t* source, double alpha);

struct Row {
    // Darker colour keeps the source where its luma is below the
    // backdrop's, lighter colour where it is above.
    bool darker = true;
    double opacity = 1;
    // Normal's weights at the opacity, where made, for its kernel.
    const ImageEditorOpacityWeights* weights = nullptr;
    FormulaPixel formula = nullptr;
};

// Darker or lighter colour over a row, in place, with the formula's bytes.
// Over an opaque backdrop the formula's result is normal's where it keeps
// the source and the backdrop's own bytes where it keeps that, so the pick
// is made in whole numbers and normal's kernel blends the kept sources; a
// tie of lumas (which the formula's doubles decide) and a backdrop that is
// not opaque go through `row.formula`.
void blendRow(uint8_t* backdrop, const uint8_t* source, int count, const Row& row);

} // namespace nilt::ImageEditorColourPickRows
