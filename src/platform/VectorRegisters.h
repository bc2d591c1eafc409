#pragma once

#include <optional>

namespace nilt {

// Clears the upper halves of the vector registers on a processor that has
// them (AVX), on this thread. Qt's AVX2 forms of its fill and of its string
// hash return with them in use, and while they are every SSE instruction
// (all code built for baseline x86-64: ours, most of Qt's, the maths
// library's) waits on its register's whole old value: the dabs of a tip
// that is not round took four times as long after a fill of Qt's. So each
// run of such work of some length starts with this.
void clearUpperVectorHalves();

// Whether they are in use on this thread, where the processor tells (its
// XINUSE, read with XGETBV): for the checks that they stay clear.
[[nodiscard]] std::optional<bool> upperVectorHalvesInUse();

} // namespace nilt
