#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// A finished row written to memory past the caches while what comes next is
// asked of memory.
namespace nilt::RowStreaming {

// Bytes read soon, asked of memory ahead of their use.
struct ReadAhead {
    const uint8_t* bytes = nullptr;
    std::size_t size = 0;
};

// `bytes` from `from` to `to`, stored past the caches: for a row finished
// and not read again soon, whose lines are then not read in before they are
// written. Meanwhile the bytes of `next` (what is read next, range after
// range) are asked of memory, so that reading them overlaps these writes
// instead of waiting for them to end. streamedRowsDone() after the last row
// a thread streams, before another reads them.
void streamRow(uint8_t* to, const uint8_t* from, std::size_t bytes, std::span<const ReadAhead> next = {});
void streamedRowsDone();

} // namespace nilt::RowStreaming
