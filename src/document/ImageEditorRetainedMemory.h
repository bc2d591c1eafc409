#pragma once

#include <cstdint>

namespace nilt {

// Bytes of pixels the history alone keeps, in the process: the tiles it
// copied and the whole bitmaps and buffers its retained documents point
// into that nothing else holds any more. Walks everything retained: for
// measuring, not for every edit.
[[nodiscard]] std::int64_t retainedBytes();

// Tiles the history has compared with the version retained before them, in
// the process since it started: what retaining edits has cost in reading.
[[nodiscard]] std::int64_t retainedComparedTiles();

// Tiles the history has given bytes of their own where a bitmap it shares
// was written in place, in the process: made on the turns after the write,
// and all at once when the history is read or written before.
[[nodiscard]] std::int64_t retainedWrittenTiles();

// Bitmaps and masks handed to the history's registry, in the process since
// it started: what retaining steps has cost in bookkeeping.
[[nodiscard]] std::int64_t retainedRegistrations();

// Sweeps of the registry's entries of what the history let go, in the
// process: each in a turn of its own after many entries, one within a
// turn only after a burst of entries far past that.
[[nodiscard]] std::int64_t retainedSweeps();

// Live bitmaps the history asked its registry what retained pixels they
// are, in the process: a restore asks about the bitmaps of the layers it
// replaces, all in one question, and none of those it gives back as they are.
[[nodiscard]] std::int64_t retainedLiveLookups();

} // namespace nilt
