#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The large pixel buffers images hold at a moment: made (or taken from a
// spare) for an image, and not yet let go of by the last image sharing
// them. A buffer counts as gone once it is let go, whether it is then kept
// as a spare or handed to the letting-go thread to free, so what a piece
// of work holds at its height is known whatever that thread has got round
// to, where the system's resident figures also hold what it has not freed
// yet. Counted where the large buffers are made: `largeImage` and its
// kin, and the canvas pool.
namespace nilt::LargeBufferCensus {

struct Held {
    const void* address = nullptr;
    std::size_t bytes = 0;
    // Counts the buffers held before it and it: a later buffer at the
    // address of one let go is told apart from it.
    std::uint64_t serial = 0;
};

// A buffer of `bytes` at `address` now held, and let go. Neither throws:
// a buffer whose note cannot be made for want of memory goes uncounted.
void held(const void* address, std::size_t bytes) noexcept;
void letGo(const void* address) noexcept;

// Bytes held now, and at most since the last restart.
[[nodiscard]] std::int64_t bytesHeld();
[[nodiscard]] std::int64_t peakBytesHeld();
// The peak from now on, starting at what is held now.
void restartPeak();

// Every buffer held now, for a test to tell whose each is (the buffer
// that holds an image's first pixel starts at or before it).
[[nodiscard]] std::vector<Held> buffersHeld();
// The serial of the last buffer held so far: those made after have higher.
[[nodiscard]] std::uint64_t lastSerial();

} // namespace nilt::LargeBufferCensus
