#pragma once

#include <algorithm>
#include <chrono>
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

// What `work` took, in wall and in the calling thread's CPU time.
template <typename Work>
EventLoopTurn timedTurn(const Work& work)
{
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    work();
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - wallStart;
    return {wall.count(), threadCpuMs() - cpuStart};
}

} // namespace nilt::bench
