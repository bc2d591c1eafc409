#pragma once

#include <cstdint>

namespace nilt {

// The dissolve value of pixel (x, y), counted from the top left: a SplitMix64
// mix of the position, in 0...1. It depends on the position alone, so the
// same pixels dissolve on every render and in every image of one size. Layer
// compositing and the filter blend step share it.
inline double dissolveValue(uint64_t x, uint64_t y)
{
    uint64_t z = 0x94D049BB133111EBull + y * 0xBF58476D1CE4E5B9ull + x * 0x9E3779B97F4A7C15ull;
    z ^= z >> 30;
    z *= 0xBF58476D1CE4E5B9ull;
    z ^= z >> 27;
    z *= 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z & 0xFFFF) / 65535.0;
}

} // namespace nilt
