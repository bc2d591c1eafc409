#pragma once

#include "pixels/PixelMath.h"
#include "render/ImageEditorBlendModeMath.h"

#include <cstdint>

namespace nilt::ImageEditorBlendPixel {

// The compositing formula for one pixel whose effective source alpha a is
// above 0:
//   αo = αb × (1 − a) + a
//   channel = a × ((1 − αb) × Cs + αb × B) + (1 − a) × αb × Cb
// with B the mode's blend of the straight colours Cb and Cs (Cs taken with the
// source's own alpha, not with a).
template <ImageEditorBlendMode Mode>
inline void compositePixel(uint8_t* b, const uint8_t* s, double a)
{
    const double* unit = PixelMath::unitTable().data();
    const double* straight = PixelMath::straightTable();
    const int sa = s[3];
    const int ba = b[3];
    const double alphaB = unit[ba];
    const double alphaO = alphaB * (1 - a) + a;
    const BlendRGB cb{straight[ba * 256 + b[0]], straight[ba * 256 + b[1]], straight[ba * 256 + b[2]]};
    const BlendRGB cs{straight[sa * 256 + s[0]], straight[sa * 256 + s[1]], straight[sa * 256 + s[2]]};
    const BlendRGB blended = BlendFormula::pixel<Mode>(cb, cs);
    const double keep = (1 - a) * alphaB;
    b[0] = PixelMath::byteFromBlendedUnit(a * ((1 - alphaB) * cs.red + alphaB * blended.red) + keep * cb.red);
    b[1] = PixelMath::byteFromBlendedUnit(a * ((1 - alphaB) * cs.green + alphaB * blended.green) + keep * cb.green);
    b[2] = PixelMath::byteFromBlendedUnit(a * ((1 - alphaB) * cs.blue + alphaB * blended.blue) + keep * cb.blue);
    b[3] = PixelMath::byteFromBlendedUnit(alphaO);
}

} // namespace nilt::ImageEditorBlendPixel
