#pragma once

#include <cstddef>

namespace nilt::MemoryHeadroom {

// Whether `bytes` more memory could be had now: as much is mapped, never
// touched, and given back at once, so the probe costs no pages and leaves
// nothing held. The libraries under the window (fontconfig, Qt's raster
// engine and its platform plugins) do not survive an allocation they are
// refused; work that can wait or be refused whole asks first instead.
[[nodiscard]] bool has(std::size_t bytes) noexcept;

// What work off the window's thread leaves free for it: the paints, the
// icons drawn anew and an idle step the window runs meanwhile (an idle
// step's room). A worker that makes many small things (the layers of a file
// of thousands) takes the memory a little at a time, so the window's next
// allocation, not the worker's, was the one refused, and ended the program.
inline constexpr std::size_t windowsShareBytes = std::size_t(24) << 20;

// Throws std::bad_alloc unless `bytes` could be had with the window's share
// still free beside them: for a worker to ask at intervals of what it makes,
// so that it is refused first.
void requireRoomBesideTheWindow(std::size_t bytes = 0);

// How often a worker that makes many small things asks: of every
// `itemsBetweenAsks`th one, of every `tinyItemsBetweenAsks`th of things of
// `tinyItemBytes` at most (a small layer's planes, its records), and of any
// of `bytesAskedAlone` or more on its own, so that the workers make a MB or
// two at most between two asks, and the probe (a mapping, which holds up the
// other threads' page faults while it is made) stays a small part of the
// work.
inline constexpr std::size_t itemsBetweenAsks = 32;
inline constexpr std::size_t tinyItemsBetweenAsks = 256;
inline constexpr std::size_t tinyItemBytes = std::size_t(4) << 10;
inline constexpr std::size_t bytesAskedAlone = std::size_t(64) << 10;

// requireRoomBesideTheWindow(bytes) for the `item`th thing a worker makes,
// of `bytes` (0 when unknown), when it is one of those that ask; `interval`
// is for things of unknown size that are known to be tiny.
inline void requireRoomBesideTheWindowFor(std::size_t item, std::size_t bytes = 0, std::size_t interval = 0)
{
    if (interval == 0)
        interval = bytes != 0 && bytes <= tinyItemBytes ? tinyItemsBetweenAsks : itemsBetweenAsks;
    if (bytes >= bytesAskedAlone || item % interval == 0)
        requireRoomBesideTheWindow(bytes);
}

} // namespace nilt::MemoryHeadroom
