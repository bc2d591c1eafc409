/*
 * Splits the running checksum into its two 16-bit sums, feeds the bytes through the widest loop
 * that the caller and the processor allow, and packs the sums together again. The vector loops
 * take whole steps of 16 or 32 bytes and return how many bytes they covered; the byte loop
 * finishes the tail, or does all the work when no vector loop ran. They pass one Sums along,
 * reduced after each block of at most 5552 bytes, before 32 bits can overflow.
 */
#include "platform/Adler32.h"

#include "platform/ProcessorFeatures.h"

#include <algorithm>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace nilt {

namespace {

// The largest prime below 65536, so a reduced sum fits the 16 bits it gets in the packed checksum.
constexpr std::uint32_t modulus = 65521;
// The most bytes summed before both sums must be reduced: 255 n (n + 1) / 2
// + (n + 1) (modulus - 1) still fits in 32 bits.
constexpr std::size_t mostBytesUnreduced = 5552;

struct Sums {
    std::uint32_t low;
    std::uint32_t high;
};

void addPortably(Sums& sums, const unsigned char* bytes, std::size_t size)
{
    while (size > 0) {
        // With both sums below the modulus at the start, 5552 bytes of 255 bring the high sum to
        // at most 4,294,690,200, just under 2^32; one byte more could wrap it.
        const std::size_t block = std::min(size, mostBytesUnreduced);
        for (std::size_t i = 0; i < block; ++i) {
            sums.low += bytes[i];
            sums.high += sums.low;
        }
        sums.low %= modulus;
        sums.high %= modulus;
        bytes += block;
        size -= block;
    }
}

// A block of `steps` whole steps of `width` bytes: each byte adds itself to
// the low sum and, weighted by how many bytes of the block follow it and it,
// to the high sum. The lanes add the step's bytes (the low sum), the low
// sums before each step (which every byte of a later step adds again, so
// `width` times), and the weighted bytes within each step.
void addBlock(Sums& sums, std::size_t blockBytes, std::uint64_t lowSums, std::uint64_t lowSumsBefore,
              std::uint64_t weightedBytes, std::size_t width)
{
    // Needs the low sum from before the block, so it comes ahead of the update below. For bytes 1
    // 2 3 4 in steps of 2, from low 1 and high 0: 4 × 1 + 2 × 3 + (2 + 2 + 6 + 4) = 24, as adding
    // byte by byte gives.
    const std::uint64_t high =
        sums.high + std::uint64_t(blockBytes) * sums.low + std::uint64_t(width) * lowSumsBefore + weightedBytes;
    sums.low = std::uint32_t((sums.low + lowSums) % modulus);
    sums.high = std::uint32_t(high % modulus);
}

#if defined(__GNUC__) && defined(__x86_64__)

// These let single functions use instructions the rest of the file isn't built for, so such a
// function may run only after the processor check in adler32.
#define NILT_ADLER_SSE41 __attribute__((target("sse4.1")))
#define NILT_ADLER_AVX2 __attribute__((target("avx2")))

NILT_ADLER_SSE41 std::uint64_t laneTotal(__m128i lanes)
{
    const __m128i pairs = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)));
    // Widened through an unsigned type, so a total with its top bit set isn't sign-extended.
    return std::uint32_t(_mm_cvtsi128_si32(_mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(2, 3, 0, 1)))));
}

NILT_ADLER_SSE41 std::size_t addSixteens(Sums& sums, const unsigned char* bytes, std::size_t size)
{
    constexpr std::size_t width = 16;
    constexpr std::size_t block = mostBytesUnreduced / width * width;
    const __m128i weights = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    std::size_t done = 0;
    while (size - done >= width) {
        const std::size_t steps = std::min(size - done, block) / width;
        __m128i low = zero;
        __m128i lowBefore = zero;
        __m128i weighted = zero;
        for (std::size_t k = 0; k < steps; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + done + k * width));
            // Before `low` takes in this step: a step's own bytes are counted in `weighted`, not
            // here.
            lowBefore = _mm_add_epi32(lowBefore, low);
            low = _mm_add_epi32(low, _mm_sad_epu8(v, zero));
            // The bytes must be the first operand, which is read as unsigned. A pair reaches at
            // most 255 × (16 + 15) = 7905, so the 16-bit lanes don't saturate.
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_maddubs_epi16(v, weights), ones));
        }
        addBlock(sums, steps * width, laneTotal(low), laneTotal(lowBefore), laneTotal(weighted), width);
        done += steps * width;
    }
    return done;
}

NILT_ADLER_AVX2 std::uint64_t laneTotal(__m256i lanes)
{
    const __m128i halves = _mm_add_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
    const __m128i pairs = _mm_add_epi32(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(1, 0, 3, 2)));
    return std::uint32_t(_mm_cvtsi128_si32(_mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(2, 3, 0, 1)))));
}

NILT_ADLER_AVX2 std::size_t addThirtyTwos(Sums& sums, const unsigned char* bytes, std::size_t size)
{
    constexpr std::size_t width = 32;
    // 5552 is no multiple of 32, so a block is 173 steps, or 5536 bytes.
    constexpr std::size_t block = mostBytesUnreduced / width * width;
    const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                                             13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i zero = _mm256_setzero_si256();
    std::size_t done = 0;
    while (size - done >= width) {
        const std::size_t steps = std::min(size - done, block) / width;
        __m256i low = zero;
        __m256i lowBefore = zero;
        __m256i weighted = zero;
        for (std::size_t k = 0; k < steps; ++k) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + done + k * width));
            lowBefore = _mm256_add_epi32(lowBefore, low);
            low = _mm256_add_epi32(low, _mm256_sad_epu8(v, zero));
            // The larger weights still fit: 255 × (32 + 31) = 16065, below 32767.
            weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(v, weights), ones));
        }
        addBlock(sums, steps * width, laneTotal(low), laneTotal(lowBefore), laneTotal(weighted), width);
        done += steps * width;
    }
    return done;
}

#endif

} // namespace

std::uint32_t adler32(std::uint32_t adler, const unsigned char* bytes, std::size_t size, Adler32Loops loops)
{
    Sums sums{adler & 0xffff, adler >> 16};
    std::size_t done = 0;
#if defined(__GNUC__) && defined(__x86_64__)
    // `widest` falls back to SSE4.1 and then to the byte loop, so asking for a loop the processor
    // lacks is no error.
    if (loops == Adler32Loops::widest && processorHasAvx2())
        done = addThirtyTwos(sums, bytes, size);
    else if (loops != Adler32Loops::portable && processorHasSse41())
        done = addSixteens(sums, bytes, size);
#endif
    // At most 31 bytes are left after a vector loop. With a size of zero nothing is read and
    // `adler` comes back unchanged.
    addPortably(sums, bytes + done, size - done);
    return (sums.high << 16) | sums.low;
}

std::uint32_t adler32(std::uint32_t adler, const unsigned char* bytes, std::size_t size)
{
    return adler32(adler, bytes, size, Adler32Loops::widest);
}

} // namespace nilt
