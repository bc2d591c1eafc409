#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "pixels/AdjustmentColorMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nilt {

// A straight (not premultiplied) colour, each component in 0...1.
struct BlendRGB {
    double red = 0;
    double green = 0;
    double blue = 0;

    friend bool operator==(const BlendRGB&, const BlendRGB&) = default;
};

struct BlendHSL {
    double hue = 0;
    double saturation = 0;
    double lightness = 0;

    friend bool operator==(const BlendHSL&, const BlendHSL&) = default;
};

// The colour math of the blend modes, backdrop first and source second. Every
// formula is written in the order it is specified, because results that sit
// on half a byte depend on the exact double roundings (and -ffp-contract=off
// keeps the compiler from fusing them).
namespace BlendFormula {

inline double clamped(double value) { return std::max(std::min(value, 1.0), 0.0); }

// cs >= 1 gives 1, also over a black backdrop.
inline double colorDodge(double cb, double cs)
{
    if (cs >= 1)
        return 1;
    return std::min(1.0, cb / (1 - cs));
}

// cs <= 0 gives 0, also over a white backdrop.
inline double colorBurn(double cb, double cs)
{
    if (cs <= 0)
        return 0;
    const double t = (1 - cb) / cs;
    return t < 1 ? 1 - std::max(0.0, t) : 0;
}

inline double vividLight(double cb, double cs) { return cs < 0.5 ? colorBurn(cb, 2 * cs) : colorDodge(cb, 2 * cs - 1); }

template <ImageEditorBlendMode Mode>
inline double channel(double cb, double cs)
{
    using M = ImageEditorBlendMode;
    if constexpr (Mode == M::multiply) {
        return cb * cs;
    } else if constexpr (Mode == M::screen) {
        return 1 - (1 - cb) * (1 - cs);
    } else if constexpr (Mode == M::overlay) {
        return cb < 0.5 ? 2 * cb * cs : 1 - 2 * (1 - cb) * (1 - cs);
    } else if constexpr (Mode == M::darken) {
        return std::min(cb, cs);
    } else if constexpr (Mode == M::lighten) {
        return std::max(cb, cs);
    } else if constexpr (Mode == M::colorDodge) {
        return colorDodge(cb, cs);
    } else if constexpr (Mode == M::colorBurn) {
        return colorBurn(cb, cs);
    } else if constexpr (Mode == M::linearDodge) {
        return clamped(cb + cs);
    } else if constexpr (Mode == M::linearBurn) {
        return clamped(cb + cs - 1);
    } else if constexpr (Mode == M::subtract) {
        return clamped(cb - cs);
    } else if constexpr (Mode == M::divide) {
        return cs <= 0 ? 1 : clamped(cb / cs);
    } else if constexpr (Mode == M::softLight) {
        if (cs <= 0.5)
            return cb - (1 - 2 * cs) * cb * (1 - cb);
        const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
        return cb + (2 * cs - 1) * (d - cb);
    } else if constexpr (Mode == M::hardLight) {
        return cs < 0.5 ? 2 * cb * cs : 1 - 2 * (1 - cb) * (1 - cs);
    } else if constexpr (Mode == M::vividLight) {
        return vividLight(cb, cs);
    } else if constexpr (Mode == M::linearLight) {
        return clamped(cb + 2 * cs - 1);
    } else if constexpr (Mode == M::pinLight) {
        return cs < 0.5 ? std::min(2 * cs, cb) : std::max(cb, 2 * cs - 1);
    } else if constexpr (Mode == M::hardMix) {
        return vividLight(cb, cs) < 0.5 ? 0 : 1;
    } else if constexpr (Mode == M::difference) {
        return std::abs(cb - cs);
    } else if constexpr (Mode == M::exclusion) {
        return cb + cs - 2 * cb * cs;
    } else {
        // normal, dissolve, passThrough, and the non-separable modes, which
        // never reach the per-channel rule through blendPixel.
        return cs;
    }
}

inline double luma(const BlendRGB& c) { return AdjustmentColorMath::luma(c.red, c.green, c.blue); }

inline BlendHSL hsl(const BlendRGB& c)
{
    const double maximum = std::max(std::max(c.red, c.green), c.blue);
    const double minimum = std::min(std::min(c.red, c.green), c.blue);
    const double lightness = (maximum + minimum) / 2;
    if (maximum == minimum)
        return {0, 0, lightness};
    const double d = maximum - minimum;
    const double saturation = lightness > 0.5 ? d / (2 - maximum - minimum) : d / (maximum + minimum);
    double hue;
    if (maximum == c.red)
        hue = ((c.green - c.blue) / d + (c.green < c.blue ? 6 : 0)) / 6;
    else if (maximum == c.green)
        hue = ((c.blue - c.red) / d + 2) / 6;
    else
        hue = ((c.red - c.green) / d + 4) / 6;
    return {hue, saturation, lightness};
}

// The conversion back is the adjustments' one: for the hues these modes
// produce (within one turn of 0...1) both wrap t alike, and a grey needs the
// shortcut below, which the adjustment kernels take before they call it.
inline double hueComponent(double p, double q, double t) { return AdjustmentColorMath::hslChannel(p, q, t); }

inline BlendRGB rgb(double hue, double saturation, double lightness)
{
    if (saturation <= 0)
        return {lightness, lightness, lightness};
    const AdjustmentColorMath::Rgb c = AdjustmentColorMath::hslToRgb(hue, saturation, lightness);
    return {c.red, c.green, c.blue};
}

template <ImageEditorBlendMode Mode>
inline BlendRGB pixel(const BlendRGB& b, const BlendRGB& s)
{
    using M = ImageEditorBlendMode;
    if constexpr (Mode == M::darkerColor) {
        return luma(s) < luma(b) ? s : b;
    } else if constexpr (Mode == M::lighterColor) {
        return luma(s) > luma(b) ? s : b;
    } else if constexpr (Mode == M::hue) {
        const BlendHSL hb = hsl(b);
        return rgb(hsl(s).hue, hb.saturation, hb.lightness);
    } else if constexpr (Mode == M::saturation) {
        const BlendHSL hb = hsl(b);
        return rgb(hb.hue, hsl(s).saturation, hb.lightness);
    } else if constexpr (Mode == M::color) {
        const BlendHSL hs = hsl(s);
        return rgb(hs.hue, hs.saturation, hsl(b).lightness);
    } else if constexpr (Mode == M::luminosity) {
        const BlendHSL hb = hsl(b);
        return rgb(hb.hue, hb.saturation, hsl(s).lightness);
    } else {
        return {channel<Mode>(b.red, s.red), channel<Mode>(b.green, s.green), channel<Mode>(b.blue, s.blue)};
    }
}

// True for the modes whose result is computed channel by channel.
constexpr bool isSeparable(ImageEditorBlendMode mode)
{
    using M = ImageEditorBlendMode;
    return mode != M::darkerColor && mode != M::lighterColor && mode != M::hue && mode != M::saturation
           && mode != M::color && mode != M::luminosity;
}

} // namespace BlendFormula

// Calls `visitor.template operator()<Mode>()` with the mode as a compile-time
// constant, so per-pixel loops are instantiated once per mode and never
// switch inside the loop.
template <typename Visitor>
decltype(auto) visitBlendMode(ImageEditorBlendMode mode, Visitor&& visitor)
{
    using M = ImageEditorBlendMode;
#define NILT_BLEND_CASE(name)                                                                                          \
    case M::name:                                                                                                      \
        return visitor.template operator()<M::name>();
    switch (mode) {
        NILT_BLEND_CASE(passThrough)
        NILT_BLEND_CASE(normal) NILT_BLEND_CASE(dissolve) NILT_BLEND_CASE(multiply) NILT_BLEND_CASE(screen)
            NILT_BLEND_CASE(overlay) NILT_BLEND_CASE(darken) NILT_BLEND_CASE(lighten) NILT_BLEND_CASE(darkerColor)
                NILT_BLEND_CASE(lighterColor) NILT_BLEND_CASE(colorDodge) NILT_BLEND_CASE(colorBurn)
                    NILT_BLEND_CASE(linearDodge) NILT_BLEND_CASE(linearBurn) NILT_BLEND_CASE(subtract)
                        NILT_BLEND_CASE(divide) NILT_BLEND_CASE(softLight) NILT_BLEND_CASE(hardLight)
                            NILT_BLEND_CASE(vividLight) NILT_BLEND_CASE(linearLight) NILT_BLEND_CASE(pinLight)
                                NILT_BLEND_CASE(hardMix) NILT_BLEND_CASE(difference) NILT_BLEND_CASE(exclusion)
                                    NILT_BLEND_CASE(hue) NILT_BLEND_CASE(saturation) NILT_BLEND_CASE(color)
                                        NILT_BLEND_CASE(luminosity)
    }
#undef NILT_BLEND_CASE
    return visitor.template operator()<M::normal>();
}

// The blended colour of a backdrop and a source colour in `mode`.
BlendRGB blendPixel(ImageEditorBlendMode mode, const BlendRGB& backdrop, const BlendRGB& source);

// The per-channel rule of `mode`; the non-separable modes give cs here.
double blendChannel(ImageEditorBlendMode mode, double cb, double cs);

// HSL components (each in 0...1) of a straight colour.
BlendHSL hslComponents(const BlendRGB& color);

// One RGB component of an HSL colour.
double hueComponent(double p, double q, double t);

// The modes offered for the gradient overlay effect: the layer blend modes.
const std::vector<ImageEditorBlendMode>& gradientOverlayBlendModes();

} // namespace nilt
