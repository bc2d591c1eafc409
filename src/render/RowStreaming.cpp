#include "render/RowStreaming.h"

#include "platform/ProcessorFeatures.h"
#include "render/ImageEditorNormalBlendFour.h"
#include "render/ImageEditorNormalBlendKernel.h"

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

#if defined(__SSE2__)
namespace {

// The lines of `next` asked of memory spread evenly over a row's stores:
// after k of `steps` stores, k × lines / steps of them.
class Asker {
public:
    Asker(std::span<const ReadAhead> next, std::size_t steps) : m_next(next), m_steps(std::max<std::size_t>(1, steps))
    {
        for (const ReadAhead& ahead : next)
            m_lines += (ahead.size + 63) / 64;
        nextRange();
    }
    // One more store made. `owed` carries the remainder from store to
    // store: worked out by a division at every store, it was a 64-bit divide
    // per 64 bytes, a tenth of the composite of the realistic document on
    // one core.
    void stored()
    {
        m_owed += m_lines;
        for (; m_owed >= m_steps && m_asked < m_lines; m_owed -= m_steps, ++m_asked) {
            _mm_prefetch(m_line, _MM_HINT_T1);
            m_line += 64;
            if (m_line >= m_rangeEnd) {
                ++m_range;
                nextRange();
            }
        }
    }

private:
    void nextRange()
    {
        for (; m_range < m_next.size(); ++m_range) {
            if (m_next[m_range].size > 0) {
                m_line = reinterpret_cast<const char*>(m_next[m_range].bytes);
                m_rangeEnd = m_line + m_next[m_range].size;
                return;
            }
        }
    }

    std::span<const ReadAhead> m_next;
    std::size_t m_steps;
    std::size_t m_lines = 0;
    std::size_t m_asked = 0;
    std::size_t m_owed = 0;
    // The next line asked for is `m_line`, of range `m_range`, which ends
    // at `m_rangeEnd`.
    std::size_t m_range = 0;
    const char* m_line = nullptr;
    const char* m_rangeEnd = nullptr;
};

// The whole lines of `bytes` from `from` to `to`, each colour byte lowered
// to its alpha when `Lowered`; returns how many bytes that is.
using StreamLines = std::size_t (*)(uint8_t* to, const uint8_t* from, std::size_t bytes, Asker& asker);

// StreamLines sixteen bytes to a store, for processors without AVX2.
template <bool Lowered>
std::size_t streamLinesSixteen(uint8_t* to, const uint8_t* from, std::size_t bytes, Asker& asker)
{
    std::size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
        for (std::size_t part = 0; part < 64; part += 16) {
            __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + part));
            if constexpr (Lowered) {
                const __m128i alpha = _mm_srli_epi32(pixels, 24);
                const __m128i twice = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
                pixels = _mm_min_epu8(pixels, _mm_or_si128(twice, _mm_slli_epi32(twice, 16)));
            }
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + i + part), pixels);
        }
        asker.stored();
    }
    return i;
}

// The lowered StreamLines sixteen bytes to a store, each alpha spread over
// its pixel by one shuffle (SSSE3's, here with SSE4.1) where the plain form
// takes five shifts and ors, a third of the steps of the loop that copies
// the bottom layer, the largest pass of a composite of many small layers.
__attribute__((target("sse4.1"))) std::size_t streamLoweredLinesShuffled(uint8_t* to, const uint8_t* from,
                                                                         std::size_t bytes, Asker& asker)
{
    const __m128i alphaShuffle = _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    std::size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
        for (std::size_t part = 0; part < 64; part += 16) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + part));
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + i + part),
                             _mm_min_epu8(pixels, _mm_shuffle_epi8(pixels, alphaShuffle)));
        }
        asker.stored();
    }
    return i;
}

// The row from `from`, but its copied runs from their own pixels, lowered
// (or blended upon as they go, where a layer lies over them), every whole
// line through `plain` or `lowered` and the bytes around them stored as
// they are. The prefetches are spread evenly over the stores, into the
// second-level cache (a row's worth in the first would push out the row
// being made). Without the stores past the caches, a processor without
// AVX2 wrote the copied runs through them, each line read in before it was
// written, and asked nothing of the next row: the copy of the bottom layer
// was a third of a composite of many small layers.
void streamRuns(uint8_t* to, const uint8_t* from, std::size_t bytes, std::span<const ReadAhead> next,
                std::span<const CopiedOverClear> copied, StreamLines plain, StreamLines lowered)
{
    // From a whole line on, so that a copied run starts and ends between
    // two stores.
    std::size_t i = (64 - (reinterpret_cast<std::uintptr_t>(to) & 63)) & 63;
    if (i > bytes) {
        std::memcpy(to, from, bytes);
        return;
    }
    std::memcpy(to, from, i);
    // The prefetches spread over the stores of the lines streamed here: the
    // blended runs store in the kernel.
    std::size_t steps = (bytes - i) / 64;
    for (const CopiedOverClear& run : copied)
        steps -= run.over ? run.bytes / 64 : 0;
    Asker asker(next, steps);
    for (const CopiedOverClear& run : copied) {
        i += plain(to + i, from + i, run.at - i, asker);
        if (run.over) {
            ImageEditorNormalBlendKernel::blendRowOverCopiedPastCaches(to + run.at, run.source, run.over,
                                                                       int(run.bytes / 4), run.opacity, run.weights);
            i += run.bytes;
        } else {
            i += lowered(to + run.at, run.source, run.bytes, asker);
        }
    }
    i += plain(to + i, from + i, bytes - i, asker);
    std::memcpy(to + i, from + i, bytes - i);
}

} // namespace
#endif

#if defined(NILT_HAVE_AVX2_DISPATCH)
namespace {

// StreamLines 32 bytes to a store: with 16-byte ones a composite of a large
// canvas took a tenth longer.
template <bool Lowered>
__attribute__((target("avx2"))) std::size_t streamLinesThirtyTwo(uint8_t* to, const uint8_t* from, std::size_t bytes,
                                                                 Asker& asker)
{
    const __m256i alphaShuffle = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                  7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    std::size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
        __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 32));
        if constexpr (Lowered) {
            low = _mm256_min_epu8(low, _mm256_shuffle_epi8(low, alphaShuffle));
            high = _mm256_min_epu8(high, _mm256_shuffle_epi8(high, alphaShuffle));
        }
        _mm256_stream_si256(reinterpret_cast<__m256i*>(to + i), low);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(to + i + 32), high);
        asker.stored();
    }
    return i;
}

} // namespace
#endif

void streamRow(uint8_t* to, const uint8_t* from, std::size_t bytes, std::span<const ReadAhead> next,
               std::span<const CopiedOverClear> copied)
{
#if defined(NILT_HAVE_AVX2_DISPATCH)
    if (processorHasAvx2()) {
        streamRuns(to, from, bytes, next, copied, streamLinesThirtyTwo<false>, streamLinesThirtyTwo<true>);
        return;
    }
#endif
#if defined(__SSE2__)
    streamRowSixteenAtATime(to, from, bytes, next, copied);
#else
    std::size_t i = 0;
    for (const CopiedOverClear& run : copied) {
        std::memcpy(to + i, from + i, run.at - i);
        if (run.over)
            ImageEditorNormalBlendKernel::blendRowOverCopied(to + run.at, run.source, run.over, int(run.bytes / 4),
                                                             run.opacity, run.weights);
        else
            ImageEditorNormalBlendKernel::copyOverClear(to + run.at, run.source, int(run.bytes / 4));
        i = run.at + run.bytes;
    }
    std::memcpy(to + i, from + i, bytes - i);
#endif
}

void streamRowSixteenAtATime(uint8_t* to, const uint8_t* from, std::size_t bytes, std::span<const ReadAhead> next,
                             std::span<const CopiedOverClear> copied)
{
#if defined(__SSE2__)
    streamRuns(to, from, bytes, next, copied, streamLinesSixteen<false>,
               processorHasSse41() ? streamLoweredLinesShuffled : streamLinesSixteen<true>);
#else
    streamRow(to, from, bytes, next, copied);
#endif
}

#if defined(__SSE2__)
namespace {

using LayLines = int (*)(uint8_t* backdrop, const uint8_t* source, int count, RowsBelow below);

// The row through `lines` from its first whole line of `to`, the pixels
// before and after it blended as they are; false, with nothing done, where
// the row's pixels do not start on whole bytes of a line.
bool blendRowInLines(uint8_t* to, const uint8_t* source, int count, LayLines lines, RowsBelow below)
{
    const std::uintptr_t misalignment = reinterpret_cast<std::uintptr_t>(to) % 64;
    if (misalignment % 4 != 0)
        return false;
    const int head = std::min(count, int((64 - misalignment) % 64 / 4));
    ImageEditorNormalBlendKernel::blendRow(to, source, head, 1);
    const int laid = head + lines(to + 4 * head, source + 4 * head, count - head, below);
    ImageEditorNormalBlendKernel::blendRow(to + 4 * laid, source + 4 * laid, count - laid, 1);
    return true;
}

} // namespace
#endif

void blendRowAtFullOpacity(uint8_t* to, const uint8_t* source, int count, RowsBelow below)
{
#if defined(__SSE2__)
    if (processorHasAvx2()
        && blendRowInLines(to, source, count, ImageEditorNormalBlendKernel::blendLinesAtFullOpacityPastCaches, below))
        return;
#endif
    blendRowAtFullOpacityFourAtATime(to, source, count, below);
}

void blendRowAtFullOpacityFourAtATime(uint8_t* to, const uint8_t* source, int count, RowsBelow below)
{
#if defined(__SSE2__)
    if (ImageEditorNormalBlendFour::available()
        && blendRowInLines(to, source, count, ImageEditorNormalBlendFour::blendLinesAtFullOpacityPastCaches, below))
        return;
#else
    (void)below;
#endif
    blendRowAtFullOpacitySixteenAtATime(to, source, count, below);
}

void blendRowAtFullOpacitySixteenAtATime(uint8_t* to, const uint8_t* source, int count, RowsBelow below)
{
    int blended = 0;
#if defined(__SSE2__)
    // Pixels [blended, x) wait to be blended together, past the lines
    // streamed before them. A few lines at most wait: each line's first read
    // is from memory, and the blend of a whole row's waiting pixels after
    // the scan did its reading and its arithmetic apart, one after the other.
    constexpr int mostWaiting = 128;
    const auto blendWaiting = [&](int x) {
        if (x > blended)
            ImageEditorNormalBlendKernel::blendRow(to + 4 * blended, source + 4 * blended, x - blended, 1, nullptr,
                                                   below);
        blended = x;
    };
    const std::uintptr_t misalignment = reinterpret_cast<std::uintptr_t>(to) % 64;
    if (misalignment % 4 == 0) {
        const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
        for (int x = int((64 - misalignment) % 64 / 4); x + 16 <= count; x += 16) {
            const auto* from = reinterpret_cast<const __m128i*>(source + 4 * x);
            const __m128i a = _mm_loadu_si128(from);
            const __m128i b = _mm_loadu_si128(from + 1);
            const __m128i c = _mm_loadu_si128(from + 2);
            const __m128i d = _mm_loadu_si128(from + 3);
            const __m128i all = _mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d));
            const __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, alphaBits), _mm_setzero_si128())) == 0xFFFF) {
                // Sixteen transparent pixels leave the line as it is, unwritten.
                blendWaiting(x);
                blended = x + 16;
                continue;
            }
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alphaBits), alphaBits)) != 0xFFFF) {
                if (x + 16 - blended >= mostWaiting)
                    blendWaiting(x + 16);
                continue;
            }
            blendWaiting(x);
            auto* line = reinterpret_cast<__m128i*>(to + 4 * x);
            _mm_stream_si128(line, a);
            _mm_stream_si128(line + 1, b);
            _mm_stream_si128(line + 2, c);
            _mm_stream_si128(line + 3, d);
            blended = x + 16;
        }
    }
#endif
    if (count > blended)
        ImageEditorNormalBlendKernel::blendRow(to + 4 * blended, source + 4 * blended, count - blended, 1, nullptr,
                                               below);
}

void streamedRowsDone()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace nilt::RowStreaming
