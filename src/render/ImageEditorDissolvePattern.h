#pragma once

#include <cstdint>

namespace nilt {

// The mix's constants: a pixel's first value is dissolveStart + y ×
// dissolveRowStep + x × dissolveColumnStep, so a row steps through it by
// adding.
constexpr uint64_t dissolveStart = 0x94D049BB133111EBull;
constexpr uint64_t dissolveRowStep = 0xBF58476D1CE4E5B9ull;
constexpr uint64_t dissolveColumnStep = 0x9E3779B97F4A7C15ull;

// The pattern's whole-number step at a pixel's first value, 0...65535.
inline uint32_t dissolveStepOf(uint64_t z)
{
    z ^= z >> 30;
    z *= 0xBF58476D1CE4E5B9ull;
    z ^= z >> 27;
    z *= 0x94D049BB133111EBull;
    z ^= z >> 31;
    return uint32_t(z & 0xFFFF);
}

// The dissolve value of pixel (x, y), counted from the top left: a SplitMix64
// mix of the position, in 0...1. It depends on the position alone, so the
// same pixels dissolve on every render and in every image of one size. Layer
// compositing and the filter blend step share it.
inline double dissolveValue(uint64_t x, uint64_t y)
{
    return double(dissolveStepOf(dissolveStart + y * dissolveRowStep + x * dissolveColumnStep)) / 65535.0;
}

} // namespace nilt
