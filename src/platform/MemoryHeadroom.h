#pragma once

#include <cstddef>

namespace nilt::MemoryHeadroom {

// Whether `bytes` more memory could be had now: as much is mapped, never
// touched, and given back at once, so the probe costs no pages and leaves
// nothing held. The libraries under the window (fontconfig, Qt's raster
// engine and its platform plugins) do not survive an allocation they are
// refused; work that can wait or be refused whole asks first instead.
[[nodiscard]] bool has(std::size_t bytes) noexcept;

} // namespace nilt::MemoryHeadroom
