#pragma once

#include <cstdint>

namespace nilt {

// Pixels the edits' kernels worked (a fill composited, a content-aware
// fill searched, a past layer laid back), counted where they ran on the
// thread of the application object: what an edit past a frame's pixels
// still costs the window there, for a test to pin at nothing. Any thread.
void countPixelsWorked(std::int64_t pixels);
// In all, for the process.
[[nodiscard]] std::int64_t pixelsWorkedOnMainThread();

} // namespace nilt
