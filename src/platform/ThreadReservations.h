#pragma once

#include <cstddef>

namespace nilt::ThreadReservations {

// The stack every thread made from now on gets, unless its maker asks for
// another: the C library's default is the main thread's limit (8 MiB here),
// reserved in full for each of the editor's seventy-odd threads although
// the deepest of their work (a nested file read, a codec) uses a small part
// of it. A pool thread of the platform the editor follows gets 512 KiB.
inline constexpr std::size_t threadStackBytes = std::size_t(2) << 20;

// How many malloc arenas the threads share at most. The C library makes one
// for each thread up to eight times the processors, each reserving 64 MiB
// of address space: four gigabytes on a machine of sixteen for arenas that
// hold a few kilobytes each. Large blocks (layers, planes) are mapped apart
// from any arena, so the threads seldom wait on one another for an arena.
[[nodiscard]] int arenaCount();

// Applies both, process-wide. Called first thing, before any thread is made
// (a thread keeps the arena it first took).
void reserveOnlyWhatThreadsUse();

} // namespace nilt::ThreadReservations
