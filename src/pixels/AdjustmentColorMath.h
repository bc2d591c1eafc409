#pragma once

#include <algorithm>
#include <cmath>

// The colour functions that every adjustment kernel shares. They follow the
// kernels' double formulas term by term, in the written order, so that a
// result sitting on half a byte rounds the same way every time.
namespace nilt::AdjustmentColorMath {

struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Hsl {
    double hue = 0;
    double saturation = 0;
    double lightness = 0;
};

// min first, then max: a NaN stays NaN, as the kernels' clamps do.
inline double clamped(double value, double low, double high) { return std::max(std::min(value, high), low); }
inline double clamped01(double value) { return clamped(value, 0.0, 1.0); }

// Rec. 709 luma, summed left to right.
inline double luma(double red, double green, double blue) { return 0.2126 * red + 0.7152 * green + 0.0722 * blue; }
inline double luma(const Rgb& c) { return luma(c.red, c.green, c.blue); }

// x²(3 − 2x) of x clamped to 0…1.
inline double smoothstep(double x)
{
    const double t = clamped01(x);
    return t * t * (3 - 2 * t);
}

inline Hsl hslComponents(const Rgb& c)
{
    const double maxValue = std::max(std::max(c.red, c.green), c.blue);
    const double minValue = std::min(std::min(c.red, c.green), c.blue);
    const double d = maxValue - minValue;
    const double l = (maxValue + minValue) / 2;
    if (d <= 0.0001)
        return {0, 0, l};
    const double s = d / std::max(l > 0.5 ? 2 - maxValue - minValue : maxValue + minValue, 0.0001);
    double h;
    if (maxValue == c.red)
        h = ((c.green - c.blue) / d + (c.green < c.blue ? 6 : 0)) / 6;
    else if (maxValue == c.green)
        h = ((c.blue - c.red) / d + 2) / 6;
    else
        h = ((c.red - c.green) / d + 4) / 6;
    return {h, s, l};
}

// t wrapped into one turn, as fmod(t, 1) plus 1 below 0 gives it. The hues
// met here keep t within (-1, 2), where the subtraction or addition is
// exact, so the library call is left for anything else.
inline double wrappedTurn(double t)
{
    if (t >= 0 && t < 1)
        return t;
    if (t >= 1 && t < 2)
        return t - 1;
    if (t < 0 && t > -1)
        return t + 1;
    t = std::fmod(t, 1.0);
    return t < 0 ? t + 1 : t;
}

inline double hslChannel(double p, double q, double t)
{
    t = wrappedTurn(t);
    if (t < 1.0 / 6.0)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3.0)
        return p + (q - p) * (2.0 / 3.0 - t) * 6;
    return p;
}

inline Rgb hslToRgb(double h, double s, double l)
{
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return {hslChannel(p, q, h + 0.3333333333333333), hslChannel(p, q, h), hslChannel(p, q, h - 0.3333333333333333)};
}

// Moves v towards 1 (k > 0) or towards 0 (k < 0) by the fraction |k|.
inline double pushedUnitValue(double v, double k)
{
    k = clamped(k, -1.0, 1.0);
    const double pushed = k >= 0 ? v + (1 - v) * k : v * (1 + k);
    return clamped01(pushed);
}

} // namespace nilt::AdjustmentColorMath
