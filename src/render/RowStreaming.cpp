#include "render/RowStreaming.h"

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
                                                     std::span<const ReadAhead> next)
{
    std::size_t i = (32 - (reinterpret_cast<std::uintptr_t>(to) & 31)) & 31;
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
    for (; i + 64 <= bytes; i += 64) {
        _mm256_stream_si256(reinterpret_cast<__m256i*>(to + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(to + i + 32),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 32)));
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

void streamRow(uint8_t* to, const uint8_t* from, std::size_t bytes, std::span<const ReadAhead> next)
{
#if defined(NILT_HAVE_AVX2_DISPATCH)
    if (hasAvx2()) {
        streamThirtyTwo(to, from, bytes, next);
        return;
    }
#endif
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

void streamedRowsDone()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace nilt::RowStreaming
