#include "render/RowStreaming.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_AVX2_DISPATCH 1
#endif

namespace nilt::RowStreaming {

#if defined(NILT_HAVE_AVX2_DISPATCH)
namespace {

bool hasAvx2()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

} // namespace
#endif

#if defined(NILT_HAVE_AVX2_DISPATCH)
namespace {

// Stores of 32 bytes: with 16-byte ones a composite of a large canvas took a
// tenth longer. The prefetches are spread evenly over the stores, into the
// second-level cache (a row's worth in the first would push out the row
// being made).
__attribute__((target("avx2"))) void streamThirtyTwo(uint8_t* to, const uint8_t* from, std::size_t bytes,
                                                     std::span<const ReadAhead> next,
                                                     std::span<const CopiedOverClear> copied)
{
    // From a whole line on, so that a copied run starts and ends between
    // two stores.
    std::size_t i = (64 - (reinterpret_cast<std::uintptr_t>(to) & 63)) & 63;
    if (i > bytes) {
        std::memcpy(to, from, bytes);
        return;
    }
    std::memcpy(to, from, i);
    std::size_t lines = 0;
    for (const ReadAhead& ahead : next)
        lines += (ahead.size + 63) / 64;
    // The next line asked for is `line`, of range `range`, which ends at
    // `rangeEnd`.
    std::size_t range = 0;
    const char* line = nullptr;
    const char* rangeEnd = nullptr;
    const auto nextRange = [&] {
        for (; range < next.size(); ++range) {
            if (next[range].size > 0) {
                line = reinterpret_cast<const char*>(next[range].bytes);
                rangeEnd = line + next[range].size;
                return;
            }
        }
    };
    nextRange();
    std::size_t ahead = 0;
    const std::size_t steps = std::max<std::size_t>(1, (bytes - i) / 64);
    // After k stores, k × lines / steps lines are asked for: `owed` carries
    // the remainder from store to store. Worked out by a division at every
    // store, it was a 64-bit divide per 64 bytes, a tenth of the composite
    // of the realistic document on one core.
    std::size_t owed = 0;
    const __m256i alphaShuffle = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                  7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    // Bytes [i, change) are read from `origin`, which holds byte `originAt`
    // of the row first, lowered while `lowering`; at `change` the next
    // copied run starts or this one ends.
    std::size_t run = 0;
    bool lowering = false;
    const uint8_t* origin = from;
    std::size_t originAt = 0;
    std::size_t change = copied.empty() ? bytes : copied.front().at;
    for (; i + 64 <= bytes; i += 64) {
        while (i == change && change < bytes) {
            if (lowering) {
                lowering = false;
                origin = from;
                originAt = 0;
                ++run;
                change = run < copied.size() ? copied[run].at : bytes;
            } else {
                lowering = true;
                origin = copied[run].source;
                originAt = copied[run].at;
                change = copied[run].at + copied[run].bytes;
            }
        }
        const uint8_t* at = origin + (i - originAt);
        __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        if (lowering) {
            low = _mm256_min_epu8(low, _mm256_shuffle_epi8(low, alphaShuffle));
            high = _mm256_min_epu8(high, _mm256_shuffle_epi8(high, alphaShuffle));
        }
        _mm256_stream_si256(reinterpret_cast<__m256i*>(to + i), low);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(to + i + 32), high);
        owed += lines;
        for (; owed >= steps && ahead < lines; owed -= steps, ++ahead) {
            _mm_prefetch(line, _MM_HINT_T1);
            line += 64;
            if (line >= rangeEnd) {
                ++range;
                nextRange();
            }
        }
    }
    for (; i + 32 <= bytes; i += 32)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(to + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
    std::memcpy(to + i, from + i, bytes - i);
}

} // namespace
#endif

namespace {

void streamPlain(uint8_t* to, const uint8_t* from, std::size_t bytes)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    if (const std::size_t head = (16 - (reinterpret_cast<std::uintptr_t>(to) & 15)) & 15; head <= bytes) {
        std::memcpy(to, from, head);
        for (i = head; i + 16 <= bytes; i += 16)
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    }
#endif
    std::memcpy(to + i, from + i, bytes - i);
}

// Whole 64-byte lines of `to`.
void streamLowered(uint8_t* to, const uint8_t* from, std::size_t bytes)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= bytes; i += 16) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        __m128i alpha = _mm_srli_epi32(pixels, 24);
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), _mm_min_epu8(pixels, alpha));
    }
#endif
    for (; i < bytes; i += 4) {
        for (int c = 0; c < 3; ++c)
            to[i + c] = std::min(from[i + c], from[i + 3]);
        to[i + 3] = from[i + 3];
    }
}

} // namespace

void streamRow(uint8_t* to, const uint8_t* from, std::size_t bytes, std::span<const ReadAhead> next,
               std::span<const CopiedOverClear> copied)
{
#if defined(NILT_HAVE_AVX2_DISPATCH)
    if (hasAvx2()) {
        streamThirtyTwo(to, from, bytes, next, copied);
        return;
    }
#endif
    std::size_t i = 0;
    for (const CopiedOverClear& run : copied) {
        streamPlain(to + i, from + i, run.at - i);
        streamLowered(to + run.at, run.source, run.bytes);
        i = run.at + run.bytes;
    }
    streamPlain(to + i, from + i, bytes - i);
}

void streamedRowsDone()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace nilt::RowStreaming
