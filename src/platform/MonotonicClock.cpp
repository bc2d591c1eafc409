/*
 * Subtracts one origin, shared by all threads, from the steady clock.
 */
#include "platform/MonotonicClock.h"

#include <chrono>

namespace nilt::MonotonicClock {

double seconds()
{
    using Clock = std::chrono::steady_clock;
    // Set once, even under racing first calls, before the now() below: never negative.
    static const Clock::time_point origin = Clock::now();
    return std::chrono::duration<double>(Clock::now() - origin).count();
}

} // namespace nilt::MonotonicClock
