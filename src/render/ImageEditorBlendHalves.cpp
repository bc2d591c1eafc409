#include "render/ImageEditorBlendHalves.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include "pixels/PixelMath.h"

#include <immintrin.h>

#include <mutex>
#include <utility>
#include <vector>

namespace nilt::ImageEditorBlendHalves {

namespace {

// Whether k × step, for every whole k within ±65025, lies well clear of the
// values that the formula's half rule turns (just short of each half),
// four k at a time: an opacity is looked at in a few tens of microseconds.
__attribute__((target("avx2"))) bool clearOfRoundingEdges(double step)
{
    // A thousand times the noise of either rounding.
    const __m256d margin = _mm256_set1_pd(1e-10);
    const __m256d upperMargin = _mm256_set1_pd(1 - 1e-10);
    // As modeEight rounds them.
    const __m256d shift = _mm256_set1_pd(0.5 + PixelMath::blendHalfNoise + halvesShift);
    const __m256d steps = _mm256_set1_pd(step);
    __m256d near = _mm256_setzero_pd();
    __m128i k = _mm_setr_epi32(-65025, -65024, -65023, -65022);
    const __m128i four = _mm_set1_epi32(4);
    for (int first = -65025; first <= 65025; first += 4, k = _mm_add_epi32(k, four)) {
        const __m256d value = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(k), steps), shift);
        const __m256d fraction = _mm256_sub_pd(value, _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(value)));
        near = _mm256_or_pd(near, _mm256_or_pd(_mm256_cmp_pd(fraction, margin, _CMP_LT_OQ),
                                               _mm256_cmp_pd(fraction, upperMargin, _CMP_GT_OQ)));
    }
    return _mm256_movemask_pd(near) == 0;
}

} // namespace

bool halvesDecidedInDoubles(double opacity)
{
    constexpr std::size_t kept = 256;
    static std::mutex mutex;
    static std::vector<std::pair<double, bool>> checked;
    {
        const std::lock_guard lock(mutex);
        for (const auto& [seen, clear] : checked) {
            if (seen == opacity)
                return clear;
        }
    }
    const bool clear = clearOfRoundingEdges(opacity / 255);
    const std::lock_guard lock(mutex);
    if (checked.size() >= kept)
        checked.erase(checked.begin());
    checked.emplace_back(opacity, clear);
    return clear;
}

} // namespace nilt::ImageEditorBlendHalves
#endif
