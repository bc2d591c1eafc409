#pragma once

// For the wide blend kernels only: they include it where AVX2 code is
// compiled for run-time dispatch.

#include <immintrin.h>

#include <cstdint>

namespace nilt {

// Lanes whose float value lies within its error of a half cannot tell a
// half, which rounds up, from a value just short of one (at 70 % a tenth of
// the colour bytes of opaque pixels are halves: 0.7 × 5 is 3.5). Where both
// pixels are opaque their byte is read from `table` (the formula's byte for
// opaque b and s at [b × 256 + s], readable three bytes past its end), eight
// lanes at once and without a branch a vector, as at such an opacity a half
// is as likely as not. Vector k holds, lane j, channel j % 4 of pixel
// k + 4 × (j / 4) of `source` over `backdrop`, its rounded bytes in
// `rounded[k]`, the lanes at a half in bit j of `halves[k]` (cleared for
// those read) and b × 256 + s in `index[k]`.
__attribute__((target("avx2"), always_inline)) inline void readOpaqueHalves(__m256i (&rounded)[4], int (&halves)[4],
                                                                            const __m256i (&index)[4], __m256i source,
                                                                            __m256i backdrop, const uint8_t* table)
{
    const __m256i lowByte = _mm256_set1_epi32(0xFF);
    const __m256i laneBits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    // Pixel p's lane p (in each half) all ones where both are opaque.
    const __m256i bothOpaque = _mm256_cmpeq_epi32(_mm256_srli_epi32(_mm256_and_si256(source, backdrop), 24), lowByte);
    const __m256i opaque[4] = {_mm256_shuffle_epi32(bothOpaque, 0x00), _mm256_shuffle_epi32(bothOpaque, 0x55),
                               _mm256_shuffle_epi32(bothOpaque, 0xAA), _mm256_shuffle_epi32(bothOpaque, 0xFF)};
    for (int k = 0; k < 4; ++k) {
        const int lanes = halves[k] & _mm256_movemask_ps(_mm256_castsi256_ps(opaque[k]));
        const __m256i take = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(lanes), laneBits), laneBits);
        rounded[k] = _mm256_and_si256(
            _mm256_mask_i32gather_epi32(rounded[k], reinterpret_cast<const int*>(table), index[k], take, 1), lowByte);
        halves[k] &= ~lanes;
    }
}

} // namespace nilt
