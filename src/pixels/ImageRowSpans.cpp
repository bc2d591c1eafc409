#include "pixels/ImageRowSpans.h"

#include "platform/ProcessorFeatures.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <list>
#include <utility>
#include <mutex>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_AVX2_DISPATCH 1
#endif

namespace nilt::ImageRowSpans {

namespace {

// About 16 MB of spans: a few hundred tall layers. More are kept while a
// composite asks for more at once (below).
constexpr std::size_t maximumRows = std::size_t(1) << 20;

#if defined(__SSE2__)
// Whether the four pixels at `p` are all transparent.
inline bool clearFour(const uint8_t* p)
{
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i alpha = _mm_srli_epi32(pixels, 24);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF;
}

// Which of the four pixels at `p` are opaque, one bit each.
inline int opaqueFour(const uint8_t* p)
{
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i alpha = _mm_srli_epi32(pixels, 24);
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))));
}
#endif

// The longest run of opaque pixels in [first, end), as [runFirst, runEnd).
std::pair<int, int> longestOpaqueRun(const uint8_t* row, int first, int end)
{
    std::pair<int, int> best{first, first};
    int x = first;
    while (x < end) {
#if defined(__SSE2__)
        while (x + 4 <= end && opaqueFour(row + 4 * x) == 0)
            x += 4;
#endif
        while (x < end && row[4 * x + 3] != 255)
            ++x;
        const int runFirst = x;
#if defined(__SSE2__)
        while (x + 4 <= end && opaqueFour(row + 4 * x) == 15)
            x += 4;
#endif
        while (x < end && row[4 * x + 3] == 255)
            ++x;
        if (x - runFirst > best.second - best.first)
            best = {runFirst, x};
    }
    return best;
}

#if defined(NILT_HAVE_AVX2_DISPATCH)
// The eight pixels at `p` whose alpha is `alpha` (0 or 255 in its top byte),
// one bit each.
__attribute__((target("avx2"))) inline unsigned eightWithAlpha(const uint8_t* p, __m256i alpha)
{
    const __m256i alphas =
        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), _mm256_set1_epi32(int(0xFF000000u)));
    return unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(alphas, alpha))));
}

// From `x` on, eight pixels at a time, past those whose alpha is `alpha`
// (`Same`) or is not: the first pixel of the other kind where eight are
// not all alike, or else where fewer than eight are left before `end`.
template <bool Same>
__attribute__((target("avx2"))) inline int pastEight(const uint8_t* row, int x, int end, __m256i alpha)
{
    for (; x + 8 <= end; x += 8) {
        const unsigned ones = eightWithAlpha(row + 4 * x, alpha);
        const unsigned alike = Same ? ones : ~ones & 0xFFu;
        if (alike != 0xFF)
            return x + std::countr_one(alike);
    }
    return x;
}

// ofRow eight pixels at a time: a laid row's spans are found as it is
// blended, and four at a time the search took a tenth of a composite of
// scaled layers.
__attribute__((target("avx2"))) Span ofRowEight(const uint8_t* row, int width, bool findsOpaqueRun)
{
    const __m256i clear = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    int first = pastEight<true>(row, 0, width, clear);
    while (first < width && row[4 * first + 3] == 0)
        ++first;
    if (first == width)
        return {int32_t(width), int32_t(width), int32_t(width), int32_t(width)};
    int end = width;
    while (end - 8 >= first) {
        const unsigned clearOnes = eightWithAlpha(row + 4 * (end - 8), clear);
        if (clearOnes != 0xFF) {
            end -= std::countl_one(clearOnes << 24);
            break;
        }
        end -= 8;
    }
    while (row[4 * (end - 1) + 3] == 0)
        --end;
    if (!findsOpaqueRun)
        return {int32_t(first), int32_t(end), int32_t(first), int32_t(first)};
    std::pair<int, int> best{first, first};
    int x = first;
    while (x < end) {
        x = pastEight<false>(row, x, end, opaque);
        while (x < end && row[4 * x + 3] != 255)
            ++x;
        const int runFirst = x;
        x = pastEight<true>(row, x, end, opaque);
        while (x < end && row[4 * x + 3] == 255)
            ++x;
        if (x - runFirst > best.second - best.first)
            best = {runFirst, x};
    }
    return {int32_t(first), int32_t(end), int32_t(best.first), int32_t(best.second)};
}
#endif

struct Entry {
    qint64 key;
    std::shared_ptr<const Spans> spans;
    bool withOpaqueRuns;
};

struct Cache {
    std::mutex mutex;
    // Most recently stored or read first.
    std::list<Entry> order;
    std::unordered_map<qint64, std::list<Entry>::iterator> byKey;
    std::size_t rows = 0;
    // The rows the largest of the latest lookups of many asked for, let go
    // of by a sixteenth at each lookup that asks for fewer. Held to
    // maximumRows, a stack deeper than that (10,000 layers of 256 rows) let
    // each composite's stores push out the spans the next one wanted first,
    // so that every composite found every layer's spans again, reading each
    // layer whole even under the opaque ones above it.
    std::size_t wantedRows = 0;
    std::atomic<std::int64_t> stores = 0;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

} // namespace

Span ofRow(const uint8_t* row, int width, bool findsOpaqueRun)
{
#if defined(NILT_HAVE_AVX2_DISPATCH)
    if (processorHasAvx2())
        return ofRowEight(row, width, findsOpaqueRun);
#endif
    return ofRowFourAtATime(row, width, findsOpaqueRun);
}

Span ofRowFourAtATime(const uint8_t* row, int width, bool findsOpaqueRun)
{
    int first = 0;
#if defined(__SSE2__)
    while (first + 4 <= width && clearFour(row + 4 * first))
        first += 4;
#endif
    while (first < width && row[4 * first + 3] == 0)
        ++first;
    if (first == width)
        return {int32_t(width), int32_t(width), int32_t(width), int32_t(width)};
    int end = width;
#if defined(__SSE2__)
    while (end - 4 >= first && clearFour(row + 4 * (end - 4)))
        end -= 4;
#endif
    while (row[4 * (end - 1) + 3] == 0)
        --end;
    if (!findsOpaqueRun)
        return {int32_t(first), int32_t(end), int32_t(first), int32_t(first)};
    const auto [opaqueFirst, opaqueEnd] = longestOpaqueRun(row, first, end);
    return {int32_t(first), int32_t(end), int32_t(opaqueFirst), int32_t(opaqueEnd)};
}

namespace {

// The spans kept for `key`, made the most recently read; the lock held.
std::shared_ptr<const Spans> lookedUp(Cache& c, qint64 key, bool withOpaqueRuns)
{
    const auto found = c.byKey.find(key);
    if (found == c.byKey.end() || (withOpaqueRuns && !found->second->withOpaqueRuns))
        return nullptr;
    c.order.splice(c.order.begin(), c.order, found->second);
    return found->second->spans;
}

} // namespace

std::shared_ptr<const Spans> cached(const QImage& image, bool withOpaqueRuns)
{
    Cache& c = cache();
    const std::lock_guard lock(c.mutex);
    return lookedUp(c, image.cacheKey(), withOpaqueRuns);
}

void cachedEach(std::span<const QImage* const> images, std::span<const char> withOpaqueRuns,
                std::span<std::shared_ptr<const Spans>> found)
{
    // Keys taken before the lock: each is a read of the image's data.
    std::vector<qint64> keys(images.size());
    // The images asked for live at once, and their spans are asked to be
    // kept together; a narrow image's rows count for its bytes over 16 at
    // most, so that the spans kept (16 bytes a row) take no more memory
    // than the pixels they describe.
    std::size_t askedRows = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
        keys[i] = images[i] ? images[i]->cacheKey() : 0;
        if (images[i])
            askedRows += std::min(std::size_t(images[i]->height()), std::size_t(images[i]->sizeInBytes()) / 16);
    }
    // A few hundred at a time, so that a thread storing its spans meanwhile
    // waits no longer than that.
    constexpr std::size_t perLock = 256;
    Cache& c = cache();
    {
        const std::lock_guard lock(c.mutex);
        c.wantedRows = std::max(askedRows, c.wantedRows - c.wantedRows / 16);
    }
    for (std::size_t start = 0; start < images.size(); start += perLock) {
        const std::lock_guard lock(c.mutex);
        for (std::size_t i = start; i < std::min(images.size(), start + perLock); ++i) {
            if (images[i])
                found[i] = lookedUp(c, keys[i], withOpaqueRuns[i] != 0);
        }
    }
}

void store(const QImage& image, std::shared_ptr<const Spans> spans, bool withOpaqueRuns)
{
    if (!spans || spans->size() != std::size_t(image.height()))
        return;
    const qint64 key = image.cacheKey();
    const std::size_t rows = spans->size();
    // Made and let go of outside the lock: the threads that draw shapes
    // store their spans here at once, and none should wait on another's
    // memory being taken or given back.
    std::list<Entry> entry;
    entry.push_back({key, std::move(spans), withOpaqueRuns});
    std::list<Entry> dropped;
    Cache& c = cache();
    {
        const std::lock_guard lock(c.mutex);
        const std::size_t mostRows = std::max(maximumRows, c.wantedRows);
        if (rows > mostRows)
            return;
        c.stores.fetch_add(1, std::memory_order_relaxed);
        if (const auto found = c.byKey.find(key); found != c.byKey.end()) {
            // Two layers sharing one image may find its spans in one call;
            // the opaque runs one of them found are not given up for the
            // other's.
            if (found->second->withOpaqueRuns && !withOpaqueRuns)
                return;
            c.rows -= found->second->spans->size();
            dropped.splice(dropped.end(), c.order, found->second);
            c.byKey.erase(found);
        }
        c.rows += rows;
        c.order.splice(c.order.begin(), entry);
        c.byKey.emplace(key, c.order.begin());
        while (c.rows > mostRows) {
            const Entry& oldest = c.order.back();
            c.rows -= oldest.spans->size();
            c.byKey.erase(oldest.key);
            dropped.splice(dropped.end(), c.order, std::prev(c.order.end()));
        }
    }
}

std::int64_t timesStored() { return cache().stores.load(std::memory_order_relaxed); }

} // namespace nilt::ImageRowSpans
