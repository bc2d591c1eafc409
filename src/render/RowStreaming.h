#pragma once

#include "render/RowsBelow.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace nilt {
struct ImageEditorOpacityWeights;
}

// A finished row written to memory past the caches while what comes next is
// asked of memory.
namespace nilt::RowStreaming {

// Bytes read soon, asked of memory ahead of their use.
struct ReadAhead {
    const uint8_t* bytes = nullptr;
    std::size_t size = 0;
};

// Bytes of the row taken from another image's pixels instead, each colour
// byte lowered to its alpha (that image copied over clear): bytes
// [at, at + bytes) of the row, whole 64-byte lines of `to`. Made in the row
// first and then stored, such a run was read from memory and written to it
// in turns; taken straight from its pixels, the two overlap.
// With `over`, the run is `over`'s pixels blended upon that copy (normal,
// at `opacity` below 1, with its `weights`): the row's last layer there,
// blended as the run goes out.
struct CopiedOverClear {
    std::size_t at = 0;
    std::size_t bytes = 0;
    const uint8_t* source = nullptr;
    const uint8_t* over = nullptr;
    double opacity = 1;
    const ImageEditorOpacityWeights* weights = nullptr;
};

// `bytes` from `from` to `to`, stored past the caches: for a row finished
// and not read again soon, whose lines are then not read in before they are
// written. Meanwhile the bytes of `next` (what is read next, range after
// range) are asked of memory, so that reading them overlaps these writes
// instead of waiting for them to end. The runs of `copied` (left to right,
// apart) come from their pixels, not from `from`. streamedRowsDone() after
// the last row a thread streams, before another reads them.
void streamRow(uint8_t* to, const uint8_t* from, std::size_t bytes, std::span<const ReadAhead> next = {},
               std::span<const CopiedOverClear> copied = {});
void streamedRowsDone();
// Normal at full opacity of `count` pixels of `source` over the row `to`
// holds (any bytes), for a row not read again soon: each whole 64-byte line
// of `to` under sixteen opaque source pixels takes them as they are, stored
// past the caches, so its old bytes are never read in, and one under sixteen
// transparent pixels is left unread and unwritten; the other pixels are
// blended as ImageEditorNormalBlendKernel::blendRow blends them, a line or a
// few at a time as they are read. The same bytes. streamedRowsDone() as
// after streamRow. `below`: where the caller blends the next row from.
void blendRowAtFullOpacity(uint8_t* to, const uint8_t* source, int count, RowsBelow below = {});
// blendRowAtFullOpacity as a processor with SSE4.1 and without AVX2 lays it,
// whatever this one runs (one without SSE4.1 lays it sixteen bytes at a
// time, as below).
void blendRowAtFullOpacityFourAtATime(uint8_t* to, const uint8_t* source, int count, RowsBelow below = {});
// blendRowAtFullOpacity as a processor without SSE4.1 lays it, sixteen bytes
// at a time, whatever this one runs.
void blendRowAtFullOpacitySixteenAtATime(uint8_t* to, const uint8_t* source, int count, RowsBelow below = {});
// streamRow as a processor without AVX2 stores it, sixteen bytes at a time,
// whatever this one runs.
void streamRowSixteenAtATime(uint8_t* to, const uint8_t* from, std::size_t bytes, std::span<const ReadAhead> next = {},
                             std::span<const CopiedOverClear> copied = {});

} // namespace nilt::RowStreaming
