#include "render/ImageEditorNormalBlendFour.h"

#include "platform/ProcessorFeatures.h"

#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_SSE41_DISPATCH 1
#endif

namespace nilt::ImageEditorNormalBlendFour {

#if defined(NILT_HAVE_SSE41_DISPATCH)
namespace {

#define NILT_SSE41_INLINE __attribute__((target("sse4.1"), always_inline)) inline

// As far ahead as the wider loops ask for the source where no row below is
// named.
constexpr std::ptrdiff_t fourPrefetchDistance = askedAhead(0);

// Each pixel's alpha byte over its four bytes, in one shuffle.
NILT_SSE41_INLINE __m128i alphasOf(__m128i pixels)
{
    return _mm_shuffle_epi8(pixels, _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15));
}

// round(x / 255) for x ≤ 65025: the high half of (x + 128) × 257.
NILT_SSE41_INLINE __m128i roundedOver255(__m128i product)
{
    return _mm_mulhi_epu16(_mm_add_epi16(product, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// s' + round(b' × (255 − As) / 255), the exact byte at full opacity. The
// even bytes (red, blue) and the odd ones (green, alpha) of b' are each
// widened in place to 16 bits, so nothing is unpacked or packed. Over a
// valid backdrop its clamp changes nothing, and a clear source pixel gives
// back the backdrop's bytes through the formula itself.
template <bool Valid>
NILT_SSE41_INLINE __m128i overFour(__m128i dst, __m128i src)
{
    const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i sourceAlphas = alphasOf(src);
    const __m128i sClamped = _mm_min_epu8(src, sourceAlphas);
    const __m128i bClamped = Valid ? dst : _mm_min_epu8(dst, alphasOf(dst));
    const __m128i remaining = _mm_andnot_si128(sourceAlphas, lowBytes); // 255 − As
    const __m128i even = roundedOver255(_mm_mullo_epi16(_mm_and_si128(bClamped, lowBytes), remaining));
    const __m128i odd = roundedOver255(_mm_mullo_epi16(_mm_srli_epi16(bClamped, 8), remaining));
    const __m128i blended = _mm_add_epi8(sClamped, _mm_or_si128(even, _mm_slli_epi16(odd, 8)));
    if constexpr (Valid)
        return blended;
    // Clear source pixels keep the backdrop's bytes.
    const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(src, alphaBits), _mm_setzero_si128());
    return _mm_blendv_epi8(blended, dst, clear);
}

template <bool Valid>
__attribute__((target("sse4.1"))) void blendAtFullOpacityAs(uint8_t* backdrop, const uint8_t* source, int count,
                                                            std::ptrdiff_t sourceAhead)
{
    const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        uint8_t* b = backdrop + 4 * i;
        if (i % 16 == 0)
            __builtin_prefetch(source + 4 * i + sourceAhead, 0, 3);
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * i));
        // All four clear, or all four opaque: the backdrop is neither read
        // nor, for clear ones, written.
        if (_mm_testz_si128(src, alphaBits))
            continue;
        if (_mm_testc_si128(src, alphaBits)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(b), src);
            continue;
        }
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b), overFour<Valid>(dst, src));
    }
    if (i < count) {
        const std::size_t bytes = std::size_t(count - i) * 4;
        alignas(16) uint8_t src[16] = {};
        alignas(16) uint8_t dst[16] = {};
        std::memcpy(src, source + 4 * i, bytes);
        std::memcpy(dst, backdrop + 4 * i, bytes);
        _mm_store_si128(reinterpret_cast<__m128i*>(dst),
                        overFour<Valid>(_mm_load_si128(reinterpret_cast<const __m128i*>(dst)),
                                        _mm_load_si128(reinterpret_cast<const __m128i*>(src))));
        std::memcpy(backdrop + 4 * i, dst, bytes);
    }
}

// ImageEditorNormalBlendKernel::blendLinesAtFullOpacityPastCaches four
// pixels to a vector: a line of sixteen opaque ones streamed, one of sixteen
// transparent ones left alone, the others blended as they are read.
__attribute__((target("sse4.1"))) int blendLinesPastCachesFour(uint8_t* backdrop, const uint8_t* source, int count,
                                                               RowsBelow below)
{
    const std::ptrdiff_t sourceAhead = askedAhead(below.source);
    const std::ptrdiff_t backdropAhead = askedAhead(below.backdrop);
    const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        auto* line = reinterpret_cast<__m128i*>(backdrop + 4 * i);
        const auto* from = reinterpret_cast<const __m128i*>(source + 4 * i);
        __builtin_prefetch(source + 4 * i + sourceAhead, 0, 3);
        __m128i src[4];
        for (int k = 0; k < 4; ++k)
            src[k] = _mm_loadu_si128(from + k);
        const __m128i all = _mm_and_si128(_mm_and_si128(src[0], src[1]), _mm_and_si128(src[2], src[3]));
        if (_mm_testc_si128(all, alphaBits)) {
            for (int k = 0; k < 4; ++k)
                _mm_stream_si128(line + k, src[k]);
            continue;
        }
        const __m128i any = _mm_or_si128(_mm_or_si128(src[0], src[1]), _mm_or_si128(src[2], src[3]));
        if (_mm_testz_si128(any, alphaBits))
            continue;
        __builtin_prefetch(backdrop + 4 * i + backdropAhead, 0, 3);
        for (int k = 0; k < 4; ++k)
            _mm_store_si128(line + k, overFour<false>(_mm_load_si128(line + k), src[k]));
    }
    return i;
}

__attribute__((target("sse4.1"))) void copyOverClearFour(uint8_t* backdrop, const uint8_t* source, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        if (i % 16 == 0)
            __builtin_prefetch(source + 4 * i + fourPrefetchDistance, 0, 3);
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(backdrop + 4 * i), _mm_min_epu8(src, alphasOf(src)));
    }
    for (; i < count; ++i) {
        const uint8_t alpha = source[4 * i + 3];
        for (int c = 0; c < 3; ++c)
            backdrop[4 * i + c] = source[4 * i + c] < alpha ? source[4 * i + c] : alpha;
        backdrop[4 * i + 3] = alpha;
    }
}

using StackStart = ImageEditorNormalBlendKernel::StackStart;

// The pixels a stack starts from at pixel `at`, four at a time.
template <StackStart Start>
NILT_SSE41_INLINE __m128i stackStartFour(const uint8_t* backdrop, const uint8_t* base, int at)
{
    if constexpr (Start == StackStart::backdrop) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(backdrop + 4 * at));
    } else if constexpr (Start == StackStart::clear) {
        return _mm_setzero_si128();
    } else {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + 4 * at));
        return _mm_min_epu8(pixels, alphasOf(pixels));
    }
}

// overFour, its wholly clear and wholly opaque groups skipped where
// `Branchy`: worth its branches over few sources only (over many, a branch
// missed costs more than the arithmetic it saves).
template <bool Valid, bool Branchy>
NILT_SSE41_INLINE __m128i overFourSkipping(__m128i dst, __m128i src)
{
    const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
    if constexpr (Branchy) {
        if (_mm_testz_si128(src, alphaBits))
            return dst;
        if (_mm_testc_si128(src, alphaBits))
            return src;
    }
    return overFour<Valid>(dst, src);
}

// The stack of the eight-pixel kernel four pixels at a time: several groups
// side by side, as many as the sixteen registers hold, each carried through
// every source and stored once. Clear and copied starts are valid, and so is
// every blend over one; a backdrop is clamped first, and a pixel every source
// leaves transparent gets its own bytes back.
template <StackStart Start, bool Branchy>
__attribute__((target("sse4.1"))) void blendStackFour(uint8_t* backdrop, const uint8_t* base,
                                                      const uint8_t* const* sources, int sourceCount, int first,
                                                      int end)
{
    constexpr int groups = Start == StackStart::backdrop ? 2 : 4;
    const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
    int i = first;
    for (; i + 4 * groups <= end; i += 4 * groups) {
        __m128i dst[groups];
        __m128i original[groups];
        __m128i touched[groups];
        for (int g = 0; g < groups; ++g) {
            dst[g] = stackStartFour<Start>(backdrop, base, i + 4 * g);
            if constexpr (Start == StackStart::backdrop) {
                original[g] = dst[g];
                dst[g] = _mm_min_epu8(dst[g], alphasOf(dst[g]));
                touched[g] = _mm_setzero_si128();
            }
        }
        for (int k = 0; k < sourceCount; ++k) {
            const uint8_t* s = sources[k] + 4 * i;
            for (int g = 0; g < groups; ++g) {
                const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * g));
                if constexpr (Start == StackStart::backdrop)
                    touched[g] = _mm_or_si128(touched[g], src);
                dst[g] = overFourSkipping<true, Branchy>(dst[g], src);
            }
        }
        for (int g = 0; g < groups; ++g) {
            if constexpr (Start == StackStart::backdrop) {
                const __m128i untouched = _mm_cmpeq_epi32(_mm_and_si128(touched[g], alphaBits), _mm_setzero_si128());
                dst[g] = _mm_blendv_epi8(dst[g], original[g], untouched);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(backdrop + 4 * (i + 4 * g)), dst[g]);
        }
    }
    // The last groups one at a time through every source as blendRow takes
    // them, the very last padded with clear pixels: none is read or written
    // past `end`.
    for (; i < end; i += 4) {
        const std::size_t bytes = std::size_t(end - i < 4 ? end - i : 4) * 4;
        const auto load = [&](const uint8_t* pixels) __attribute__((always_inline, target("sse4.1")))
        {
            alignas(16) uint8_t padded[16] = {};
            std::memcpy(padded, pixels, bytes);
            return _mm_load_si128(reinterpret_cast<const __m128i*>(padded));
        };
        __m128i dst = Start == StackStart::clear ? _mm_setzero_si128()
                                                 : load(Start == StackStart::copied ? base + 4 * i : backdrop + 4 * i);
        if constexpr (Start == StackStart::copied)
            dst = _mm_min_epu8(dst, alphasOf(dst));
        for (int k = 0; k < sourceCount; ++k)
            dst = overFourSkipping<false, true>(dst, load(sources[k] + 4 * i));
        alignas(16) uint8_t out[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(out), dst);
        std::memcpy(backdrop + 4 * i, out, bytes);
    }
}

// Over this many sources a stack takes the loop without branches; at or
// below it, the one that skips wholly clear and opaque groups.
constexpr int stackFourBranchySources = 1;

template <StackStart Start>
void blendStackFourAs(uint8_t* backdrop, const uint8_t* base, std::span<const uint8_t* const> sources, int first,
                      int end)
{
    const int n = int(sources.size());
    if (n <= stackFourBranchySources)
        blendStackFour<Start, true>(backdrop, base, sources.data(), n, first, end);
    else
        blendStackFour<Start, false>(backdrop, base, sources.data(), n, first, end);
}

#undef NILT_SSE41_INLINE

} // namespace

bool available() { return processorHasSse41(); }

void blendAtFullOpacity(uint8_t* backdrop, const uint8_t* source, int count, bool ontoValid, RowsBelow below)
{
    if (ontoValid)
        blendAtFullOpacityAs<true>(backdrop, source, count, askedAhead(below.source));
    else
        blendAtFullOpacityAs<false>(backdrop, source, count, askedAhead(below.source));
}

void copyOverClear(uint8_t* backdrop, const uint8_t* source, int count) { copyOverClearFour(backdrop, source, count); }

int blendLinesAtFullOpacityPastCaches(uint8_t* backdrop, const uint8_t* source, int count, RowsBelow below)
{
    return available() ? blendLinesPastCachesFour(backdrop, source, count, below) : 0;
}

bool blendStackAtFullOpacity(uint8_t* backdrop, const uint8_t* base, std::span<const uint8_t* const> sources, int first,
                             int end, StackStart start)
{
    if (!available())
        return false;
    if (end <= first)
        return true;
    switch (start) {
    case StackStart::backdrop:
        blendStackFourAs<StackStart::backdrop>(backdrop, base, sources, first, end);
        break;
    case StackStart::clear:
        blendStackFourAs<StackStart::clear>(backdrop, base, sources, first, end);
        break;
    case StackStart::copied:
        blendStackFourAs<StackStart::copied>(backdrop, base, sources, first, end);
        break;
    }
    return true;
}

#else

bool available() { return false; }
void blendAtFullOpacity(uint8_t*, const uint8_t*, int, bool, RowsBelow) {}
void copyOverClear(uint8_t*, const uint8_t*, int) {}
int blendLinesAtFullOpacityPastCaches(uint8_t*, const uint8_t*, int, RowsBelow) { return 0; }
bool blendStackAtFullOpacity(uint8_t*, const uint8_t*, std::span<const uint8_t* const>, int, int,
                             ImageEditorNormalBlendKernel::StackStart)
{
    return false;
}

#endif

} // namespace nilt::ImageEditorNormalBlendFour
