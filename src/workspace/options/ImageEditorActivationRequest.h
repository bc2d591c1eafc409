#pragma once

#include <limits>

namespace nilt {

// The next number of a request counter whose value only has to differ from
// the one before: past the largest int it wraps to the smallest, where a
// plain increment would overflow.
[[nodiscard]] constexpr int nextActivationRequestID(int current)
{
    return current == std::numeric_limits<int>::max() ? std::numeric_limits<int>::min() : current + 1;
}

} // namespace nilt
