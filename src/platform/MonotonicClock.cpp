#include "platform/MonotonicClock.h"

#include <chrono>

namespace nilt {

double monotonicSeconds()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace nilt
