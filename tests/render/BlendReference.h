#pragma once

// Slow, literal transcriptions of the per-pixel compositing formulas, used to
// check the fast kernels byte for byte. Everything is in doubles, in the
// written order, rounded half away from zero, where a value within the
// doubles' own noise (1e-9 on the 0...255 scale) of a half counts as the half
// and rounds up.

#include "render/ImageEditorBlendModeMath.h"
#include "render/ImageEditorDissolvePattern.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace nilt::reference {

using Pixel = std::array<uint8_t, 4>;

inline uint8_t toByte(double unit) { return uint8_t(std::clamp(std::floor(unit * 255 + 0.5 + 1e-9), 0.0, 255.0)); }

inline double straight(uint8_t byte, double alpha) { return alpha > 0 ? std::min(byte / 255.0 / alpha, 1.0) : 0.0; }

// The normal kernel.
inline Pixel normal(Pixel b, Pixel s, double opacity)
{
    const uint8_t ab = b[3];
    const uint8_t as = s[3];
    if (as == 0)
        return {std::min(ab, b[0]), std::min(ab, b[1]), std::min(ab, b[2]), ab};
    if (opacity == 1 && (ab == 0 || as == 255))
        return {std::min(as, s[0]), std::min(as, s[1]), std::min(as, s[2]), as};
    const double alphaB = ab / 255.0;
    const double alphaS = as / 255.0;
    const double a = opacity * alphaS;
    Pixel out{};
    for (int c = 0; c < 3; ++c) {
        const double cs = straight(s[c], alphaS);
        const double cb = straight(b[c], alphaB);
        out[c] = toByte(a * (alphaB * cs + (1 - alphaB) * cs) + (1 - a) * alphaB * cb);
    }
    out[3] = toByte(a + alphaB * (1 - a));
    return out;
}

// Every other mode (and passThrough), with the dissolve rule for a.
inline Pixel composite(ImageEditorBlendMode mode, Pixel b, Pixel s, double opacity, int x = 0, int y = 0)
{
    const double alphaB = b[3] / 255.0;
    const double alphaS = s[3] / 255.0;
    const double e = opacity * alphaS;
    double a = e;
    if (mode == ImageEditorBlendMode::dissolve)
        a = e <= 0 ? 0 : e >= 1 ? 1 : (dissolveValue(uint64_t(x), uint64_t(y)) < e ? 1 : 0);
    const double alphaO = alphaB * (1 - a) + a;
    if (alphaO <= 0)
        return {0, 0, 0, 0};
    const BlendRGB cb{straight(b[0], alphaB), straight(b[1], alphaB), straight(b[2], alphaB)};
    const BlendRGB cs{straight(s[0], alphaS), straight(s[1], alphaS), straight(s[2], alphaS)};
    const BlendRGB blended = blendPixel(mode, cb, cs);
    const double bs[3] = {blended.red, blended.green, blended.blue};
    const double cbs[3] = {cb.red, cb.green, cb.blue};
    const double css[3] = {cs.red, cs.green, cs.blue};
    Pixel out{};
    for (int c = 0; c < 3; ++c)
        out[c] = toByte(a * ((1 - alphaB) * css[c] + alphaB * bs[c]) + (1 - a) * alphaB * cbs[c]);
    out[3] = toByte(alphaO);
    return out;
}

} // namespace nilt::reference
