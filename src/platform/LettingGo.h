#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace nilt::LettingGo {

// One thread of the process that frees what the window's thread lets go of
// in bulk (a replaced document, a cleared history: hundreds of megabytes
// whose pages the system takes back for tens of milliseconds), one piece of
// work after another in the order given. What is handed over must be plain
// data that nothing on the giving thread can reach any more: never a QObject.
//
// At exit the thread finishes what it was given before the process's
// statics go; work given after that runs at once on the giving thread, as
// does work there is no memory left to queue. Giving never throws.
void post(std::move_only_function<void()> work) noexcept;
// The same for a buffer's pages going back to the system: work that reaches
// nothing of the turn's (no registry, no lock it may wait on) and is queued
// at once, ahead of what the turn holds back, rather than held until the
// turn ends. A turn that makes and lets go of many canvases, as an
// import's first composite does, held every one of them to its end,
// gigabytes where one or two canvases were needed.
void postPages(std::move_only_function<void()> work) noexcept;

// `value` destroyed on the letting-go thread.
template <typename T>
void later(T value)
{
    post([held = std::move(value)]() mutable { [[maybe_unused]] const T gone = std::move(held); });
}

// Waits until everything given so far is done: what it freed is back with
// the system (or the allocator) when this returns.
void drain();

// Work given and not yet done.
[[nodiscard]] std::int64_t pending();

// Whether the calling thread is the letting-go thread.
[[nodiscard]] bool isLettingGoThread();

} // namespace nilt::LettingGo
