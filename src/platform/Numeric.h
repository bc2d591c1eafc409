#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace nilt {

// "Rounded" everywhere means half away from zero; qRound differs near .5.
inline double roundHalfAwayFromZero(double value) { return std::round(value); }

// The one way outside doubles become integers: nothing for NaN, infinities or
// values the integer type cannot hold, so no conversion is undefined.
template <std::integral Int>
std::optional<Int> checkedIntegral(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double truncated = std::trunc(value);
    // The upper bound is exclusive: max() + 1 is a power of two and exact.
    constexpr double lowest = double(std::numeric_limits<Int>::lowest());
    constexpr double upperExclusive = double(std::numeric_limits<Int>::max()) + 1.0;
    if (truncated < lowest || truncated >= upperExclusive)
        return std::nullopt;
    return static_cast<Int>(truncated);
}

// Rounds half away from zero first, then converts as checkedIntegral does.
template <std::integral Int>
std::optional<Int> checkedRounded(double value)
{
    return checkedIntegral<Int>(roundHalfAwayFromZero(value));
}

// Clamped conversion for values that are already known to be meaningful:
// NaN becomes `nanValue`, everything else is clamped into the type's range.
template <std::integral Int>
Int clampedIntegral(double value, Int nanValue = 0)
{
    if (std::isnan(value))
        return nanValue;
    if (value <= double(std::numeric_limits<Int>::lowest()))
        return std::numeric_limits<Int>::lowest();
    if (value >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// Positions and offsets in canvas pixels that come from outside stay within
// this either way: 33 times the largest canvas side, so any move a person
// could mean fits, and sums of a few such values stay finite and convert to
// every integer type the editor counts pixels in.
inline constexpr double maximumCanvasCoordinate = 1'000'000;

} // namespace nilt
