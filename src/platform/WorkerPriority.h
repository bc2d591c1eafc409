#pragma once

#include <utility>

namespace nilt::WorkerPriority {

// How far behind the window's thread our worker threads run, in nice
// steps: enough that a worker decoding a file or compressing a layer on the
// window's processor gives it way whenever the window has a turn to run
// (the window's thread then weighs nine times as much), not so far that the
// window idle, the workers would leave a processor unused.
inline constexpr int stepsBehindTheWindow = 10;

// Puts the calling thread behind the window's thread for a processor, for
// good: every thread we make calls it as it starts, every task given to our
// pools before it runs. Never the window's thread itself, which runs a
// pool's task when it waits for one no worker has begun yet. Once a thread,
// later calls cost a thread-local read.
void lowerThisThread();

// Has the window's thread, and the threads it makes from now on, take a
// processor from a worker as soon as they wake rather than once the
// worker's slice of time runs out. Called once, before the threads the
// window waits on (Qt's pool) are made.
void askForShortSlicesOnTheWindowsThread();

// Whether the calling thread runs behind the window's thread: lowered, or
// made by a thread that was (a thread starts at its maker's nice value).
[[nodiscard]] bool isThisThreadLowered();

// `work`, lowering the thread that runs it first: what our pools are given.
template <typename Work>
[[nodiscard]] auto lowering(Work work)
{
    return [work = std::move(work)]() mutable {
        lowerThisThread();
        return work();
    };
}

} // namespace nilt::WorkerPriority
