#pragma once

#include <cstddef>

namespace nilt::ThreadReservations {

// The stack every thread made from now on gets, unless its maker asks for
// another: the C library's default is the main thread's limit (8 MiB here),
// reserved in full for each of the editor's eighty-odd threads. The deepest
// work a worker does (a file read of groups nested to the limit, a codec, a
// composite of nested groups) touches under 100 KiB of it. Built with
// AddressSanitizer and without optimisation, a blend kernel's frame alone
// (every vector temporary its own slot, each between red zones) passes
// that, so such a build keeps the C library's default.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NILT_THREAD_STACKS_UNDER_ASAN
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(NILT_THREAD_STACKS_UNDER_ASAN)
inline constexpr std::size_t threadStackBytes = std::size_t(8) << 20;
#else
inline constexpr std::size_t threadStackBytes = std::size_t(512) << 10;
#endif
#undef NILT_THREAD_STACKS_UNDER_ASAN

// How many malloc arenas the threads share at most, on `processors`. The C
// library makes one for each thread up to eight times the processors, each
// reserving 64 MiB of address space that holds a few hundred kilobytes.
// Large blocks (layers, planes) are mapped apart from any arena, so the
// builders and most composites lose nothing sharing a few; but text labels
// drawn on every core wait on each other's small blocks: on 15 cores, 3,000
// of them composited in 152 ms sharing two arenas (the waits took 4.4 s of
// the kernel's time over a run), 130 ms sharing eight (0.8 s). And a
// composite's bands ran slower on threads that shared one, with nothing
// allocated as they ran: 300 scaled layers on 13 cores took 3.1 ms sharing
// seven and 2.8 ms with one each. One for each processor, as many as the
// band helpers and their caller, two at least and sixteen at most.
inline constexpr int arenaCountFor(int processors) { return processors < 2 ? 2 : processors > 16 ? 16 : processors; }
// The bound on this machine.
int arenaCount();
// Under a cap on the address space (`ulimit -v`) they share one: each arena
// past the first reserves 64 MiB of address space the cap counts in full,
// some of what the window needs to be built at all.
inline constexpr int arenaCountUnderACap = 1;

// The C library moves two thresholds of its heaps as blocks are freed: a
// block from the first up is mapped apart from any arena, and an arena with
// more than the second free at its top gives that back to the system; each
// rises with the largest mapped block freed so far. So what a heap did hung
// on which block had gone first: on 13 cores, 300 shapes drawn afresh wrote
// their bitmaps of 160 KB to fresh pages in one run (the second threshold
// at twice their size) and to their arenas' own memory in the next, 4.4
// against 3.0 ms a composite. Fixed: a block from a megabyte up is mapped
// apart, as the large images' buffers are, and an arena keeps up to four
// megabytes free at its top.
inline constexpr int mappedApartBytes = 1 << 20;
inline constexpr int keptFreeAtTopBytes = 4 << 20;

// Applies all these, process-wide. Called first thing, before any thread is
// made (a thread keeps the arena it first took). A bound or threshold the
// user set for the C library (MALLOC_ARENA_MAX and the like, or its
// tunables) is left as set.
void reserveOnlyWhatThreadsUse();

} // namespace nilt::ThreadReservations
