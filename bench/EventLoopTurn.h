#pragma once

#include <algorithm>
#include <ctime>

namespace nilt::bench {

// The calling thread's CPU time, in milliseconds: on a shared host a turn's
// wall time also counts what other processes took from it.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A turn of the event loop, or the longest of those measured, in wall and in
// CPU time (milliseconds).
struct EventLoopTurn {
    double wall = 0;
    double cpu = 0;

    void take(const EventLoopTurn& turn)
    {
        wall = std::max(wall, turn.wall);
        cpu = std::max(cpu, turn.cpu);
    }
    EventLoopTurn operator+(const EventLoopTurn& other) const { return {wall + other.wall, cpu + other.cpu}; }
};

} // namespace nilt::bench
