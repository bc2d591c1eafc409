#pragma once

#include <algorithm>
#include <cmath>

namespace nilt {

// A fill content's value kept in range: upper bound first, then lower; NaN
// gives `nanValue`.
inline double clampedOrNaN(double value, double lo, double hi, double nanValue)
{
    return std::isnan(value) ? nanValue : std::max(std::min(value, hi), lo);
}

} // namespace nilt
