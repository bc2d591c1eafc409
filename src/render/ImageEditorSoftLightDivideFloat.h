#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "render/ImageEditorOpacityFloatForms.h"

#include <cstdint>

// The float forms of soft light and divide, over opaque backdrops only:
// ImageEditorSoftLightDivideKernel's helpers, which check the processor
// before calling and blend in the formula's doubles whatever these leave.
namespace nilt::ImageEditorSoftLightDivideFloat {

// The formula's doubles on `count` pixels (a multiple of 16), returning
// `count`: the kernel's own, for the lanes these leave. `table` is the
// opaque table the caller was given, or none.
using Doubles = int (*)(uint8_t* backdrop, const uint8_t* source, int count, double opacity, const uint8_t* table);

// Each blends whole groups from the start of the run while the group's
// backdrop is opaque, the lanes whose floats might round otherwise than the
// formula's doubles gathered into `doubles`, and returns how many pixels it
// did (a multiple of the group): it stops at the first group whose backdrop
// is not opaque, or short of `count`. `opacity` is already clamped to
// (0, 1]; `mode` is soft light, or divide at full opacity or with the
// opacity's `weights` in the float form the lanes take (rounded with FMA,
// unfused without; 0 for any other). Opaque pairs the floats
// leave take their bytes from `table` where given.

// Sixteen pixels on AVX-512.
int blendSixteens(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                  const uint8_t* table, const ImageEditorOpacityFloatForms* weights, Doubles doubles);

// Eight pixels on AVX2 with FMA; with the table, soft light takes each group
// of opaque pairs after a float group (at full opacity, after two) from it.
int blendEights(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                const uint8_t* table, const ImageEditorOpacityFloatForms* weights, Doubles doubles);

// Four pixels on SSE4.1, where groups of opaque pairs take the table when
// given, and soft light's other groups at full opacity its two halves (see
// ImageEditorBlendRows::opaqueTable).
int blendFours(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
               const uint8_t* table, const ImageEditorOpacityFloatForms* weights, Doubles doubles);

} // namespace nilt::ImageEditorSoftLightDivideFloat
