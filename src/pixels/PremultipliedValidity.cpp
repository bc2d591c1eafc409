#include "pixels/PremultipliedValidity.h"

#include "platform/KnownImageKeys.h"
#include "platform/ProcessorFeatures.h"

#include <cstdint>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_AVX2_DISPATCH 1
#endif

namespace nilt::PremultipliedValidity {

namespace {

// The images last known valid: a merge reads the one it wrote before, so a
// few are plenty.
KnownImageKeys<16>& known()
{
    static KnownImageKeys<16> keys;
    return keys;
}

bool validRowPlain(const uint8_t* row, int width)
{
    for (int x = 0; x < width; ++x) {
        const uint8_t* p = row + 4 * x;
        if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3])
            return false;
    }
    return true;
}

#if defined(NILT_HAVE_AVX2_DISPATCH)
__attribute__((target("avx2"))) bool validRowEight(const uint8_t* row, int width)
{
    const __m256i alphaShuffle = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                  7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    // A byte above its pixel's alpha is changed by the clamp to it.
    __m256i changed = _mm256_setzero_si256();
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 4 * x));
        changed = _mm256_or_si256(
            changed, _mm256_xor_si256(pixels, _mm256_min_epu8(pixels, _mm256_shuffle_epi8(pixels, alphaShuffle))));
    }
    return _mm256_testz_si256(changed, changed) && validRowPlain(row + 4 * x, width - x);
}

// validRowEight four pixels at a time, for processors without AVX2 (SSE4.1
// is enough): one at a time, the look at the rows of the first of ten
// merges of a 4096² layer at 70 % cost a fifth to a third of a merge.
__attribute__((target("sse4.1"))) bool validRowFour(const uint8_t* row, int width)
{
    const __m128i alphaShuffle = _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    __m128i changed = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * x));
        changed =
            _mm_or_si128(changed, _mm_xor_si128(pixels, _mm_min_epu8(pixels, _mm_shuffle_epi8(pixels, alphaShuffle))));
    }
    return _mm_testz_si128(changed, changed) && validRowPlain(row + 4 * x, width - x);
}
#endif

} // namespace

bool holds(const QImage& image) { return !image.isNull() && known().holds(image.cacheKey()); }

bool rowHolds(const uint8_t* row, int width)
{
#if defined(NILT_HAVE_AVX2_DISPATCH)
    if (processorHasAvx2())
        return validRowEight(row, width);
    if (processorHasSse41())
        return validRowFour(row, width);
#endif
    return validRowPlain(row, width);
}

std::optional<bool> rowHoldsFourAtATime(const uint8_t* row, int width)
{
#if defined(NILT_HAVE_AVX2_DISPATCH)
    if (processorHasSse41())
        return validRowFour(row, width);
#endif
    (void)row;
    (void)width;
    return std::nullopt;
}

void keep(const QImage& image)
{
    if (!image.isNull())
        known().note(image.cacheKey());
}

} // namespace nilt::PremultipliedValidity
