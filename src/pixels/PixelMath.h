#pragma once

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace nilt::PixelMath {

// The largest double below one half. Adding it and truncating rounds half
// away from zero for every non-negative double (adding 0.5 would round
// 0.49999999999999994 up); it is also what std::round does, without the
// library call that baseline x86-64 needs for std::round.
inline constexpr double justBelowHalf = 0.49999999999999994;

// A value already scaled to 0...255 as a byte: rounded half away from zero
// and clamped. Not-a-number gives 0.
inline uint8_t byteFromScaled(double scaled)
{
    if (!(scaled >= 0.5))
        return 0;
    if (scaled >= 254.5)
        return 255;
    return uint8_t(int(scaled + justBelowHalf));
}

// A value in 0...1 as a byte: value × 255, rounded and clamped.
inline uint8_t byteFromUnit(double value) { return byteFromScaled(value * 255); }

// How far the compositing formula's doubles may land from a value that is,
// in exact arithmetic, a half on the 0...255 scale: the opacity itself is a
// binary double (0.7 lies just below 0.7), so 0.7 × 5 comes out a little
// either side of 3.5. The formula's result counts a value this close to a
// half as the half and rounds it up, so the same inputs always give the
// same byte, whichever way the noise fell.
inline constexpr double blendHalfNoise = 1e-9;

// byteFromUnit for the compositing formula: a value at a half, up to the
// formula's own noise, rounds up.
inline uint8_t byteFromBlendedUnit(double value) { return byteFromScaled(value * 255 + blendHalfNoise); }

// An opacity inside 0...1; not-a-number paints nothing.
inline double clampedOpacity(double opacity) { return std::isnan(opacity) ? 0 : std::clamp(opacity, 0.0, 1.0); }

// byte / 255 for every byte, the same double the division gives.
inline const std::array<double, 256>& unitTable()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = i / 255.0;
        return t;
    }();
    return table;
}

// The straight value of a premultiplied colour byte: min(byte / 255 / α, 1)
// with α = alpha / 255, and 0 when α is 0. Indexed by alpha × 256 + byte;
// each entry is the double the formula gives, so lookups stay exact.
inline const double* straightTable()
{
    static const std::array<double, 65536>* table = [] {
        auto* t = new std::array<double, 65536>();
        for (int alpha = 0; alpha < 256; ++alpha) {
            const double a = alpha / 255.0;
            for (int c = 0; c < 256; ++c)
                (*t)[alpha * 256 + c] = alpha == 0 ? 0.0 : std::min(c / 255.0 / a, 1.0);
        }
        return t;
    }();
    return table->data();
}

inline double straightValue(uint8_t byte, uint8_t alpha) { return straightTable()[alpha * 256 + byte]; }

} // namespace nilt::PixelMath
