#pragma once

#include "render/ImageEditorOpacityFloatForms.h"

#include <cstdint>

namespace nilt::ImageEditorDodgeBurnKernel {

// One pixel of `source` over `backdrop` through the formula, at effective
// source alpha `alpha` (the opacity times the source's own).
using FormulaPixel = void (*)(uint8_t* backdrop, const uint8_t* source, double alpha);

struct Row {
    double opacity = 1;
    // The formula's byte for opaque b and s at the opacity at [b × 256 + s],
    // readable three bytes past its end, or none.
    const uint8_t* opaqueTable = nullptr;
    FormulaPixel formula = nullptr;
    // For the eight- and sixteen-pixel kernels below full opacity: the
    // opacity's rounded weights (ImageEditorBlendRows::modeWeights, where FMA
    // runs them), or none.
    const ImageEditorOpacityFloatForms* fusedWeights = nullptr;
};

} // namespace nilt::ImageEditorDodgeBurnKernel
