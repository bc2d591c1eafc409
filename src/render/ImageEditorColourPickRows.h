#pragma once

#include <cstdint>

namespace nilt {
struct ImageEditorOpacityWeights;
}

namespace nilt::ImageEditorColourPickRows {

// One pixel of `source` over `backdrop` through the formula, at effective
// source alpha `alpha` (the opacity times the source's own).
using FormulaPixel = void (*)(uint8_t* backdrop, const uint8_t* source, double alpha);

// The vector units the pick may use: the widest the processor has, at most
// SSE4.1 (four pixels), or none.
enum class Lanes { best, sse41, plain };

struct Row {
    // Darker colour keeps the source where its luma is below the
    // backdrop's, lighter colour where it is above.
    bool darker = true;
    double opacity = 1;
    // Normal's weights at the opacity, where made, for its kernel.
    const ImageEditorOpacityWeights* weights = nullptr;
    FormulaPixel formula = nullptr;
    Lanes lanes = Lanes::best;
};

// Darker or lighter colour over a row, in place, with the formula's bytes.
// Over an opaque backdrop the formula's result is normal's where it keeps
// the source and the backdrop's own bytes where it keeps that, so the pick
// is made in whole numbers and normal's kernel blends the kept sources; a
// tie of lumas (which the formula's doubles decide) and a backdrop that is
// not opaque go through `row.formula`.
void blendRow(uint8_t* backdrop, const uint8_t* source, int count, const Row& row);

} // namespace nilt::ImageEditorColourPickRows
