#pragma once

#if defined(__GNUC__) && defined(__x86_64__)
#include <smmintrin.h>

#include <cstdint>

namespace nilt {

// The whole-number form of an opacity's weights (ImageEditorOpacityWeights'
// multiplier, bias and shift) four lanes at a time, as the kernels of
// processors without AVX2 take it (SSE4.1): a lane's K gives its byte's
// offset from b', plus 256, as (K × multiplier + bias) >> shift.
// Normal's kernel and the separable modes' take it alike.
class ImageEditorWholeWeightsFour {
public:
    ImageEditorWholeWeightsFour(int32_t multiplier, int64_t bias, int shift)
        : m_multiplier(_mm_set1_epi64x(multiplier)),
          m_bias(_mm_set1_epi64x(bias)),
          m_shift(_mm_cvtsi32_si128(shift)),
          m_oddShift(_mm_cvtsi32_si128(shift - 32))
    {}

    // The offsets plus 256 of four 32-bit K: 64-bit products of the even
    // and the odd lanes, each shifted so its offset lands in its own lane.
    __attribute__((target("sse4.1"), always_inline)) __m128i offsets(__m128i k) const
    {
        const __m128i even = _mm_add_epi64(_mm_mul_epi32(k, m_multiplier), m_bias);
        const __m128i odd = _mm_add_epi64(_mm_mul_epi32(_mm_srli_epi64(k, 32), m_multiplier), m_bias);
        return _mm_blend_epi16(_mm_srl_epi64(even, m_shift), _mm_srl_epi64(odd, m_oddShift), 0xCC);
    }

private:
    __m128i m_multiplier;
    __m128i m_bias;
    __m128i m_shift;
    __m128i m_oddShift;
};

} // namespace nilt
#endif
