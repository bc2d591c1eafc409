#include "render/ImageEditorNormalBlendRuns.h"

#include "platform/ProcessorFeatures.h"

#include <algorithm>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#define NILT_HAVE_AVX2_DISPATCH 1
#endif

namespace nilt::ImageEditorNormalBlendRuns {

namespace {

// s' + round(b' (255 − As) / 255) in each byte of one backdrop pixel, the
// quotient as the wide kernels take it: (x + 128) × 257 / 65536 for
// x ≤ 65025.
__attribute__((always_inline)) inline void overOneAtFullOpacity(uint8_t* b, const uint8_t* source, uint32_t remaining)
{
    const auto quotient = [](uint32_t x) { return uint8_t(((x + 128) * 257) >> 16); };
    const uint32_t ba = b[3];
    for (int c = 0; c < 3; ++c)
        b[c] = uint8_t(source[c] + quotient(std::min<uint32_t>(b[c], ba) * remaining));
    b[3] = uint8_t(source[3] + quotient(ba * remaining));
}

// Inlined into each caller, so its fills take the caller's instruction set.
__attribute__((always_inline)) inline void blendAs(uint8_t* backdrop, std::span<const Run> runs, int dx, int first,
                                                   int end)
{
    for (const Run& run : runs) {
        const int from = std::max(run.first + dx, first), to = std::min(run.end + dx, end);
        if (run.first + dx >= end)
            break;
        if (from >= to)
            continue;
        const uint32_t alpha = run.pixel >> 24;
        uint8_t source[4];
        for (int c = 0; c < 3; ++c)
            source[c] = uint8_t(std::min((run.pixel >> (8 * c)) & 0xFF, alpha));
        source[3] = uint8_t(alpha);
        uint8_t* b = backdrop + 4 * std::ptrdiff_t(from);
        if (alpha == 255) {
            uint32_t value;
            std::memcpy(&value, source, 4);
            std::fill_n(reinterpret_cast<uint32_t*>(b), to - from, value);
        } else if (alpha != 0) {
            for (int i = 0; i < to - from; ++i)
                overOneAtFullOpacity(b + 4 * i, source, 255 - alpha);
        }
    }
}

#if defined(NILT_HAVE_AVX2_DISPATCH)
// In stores of 32 bytes: a shape's runs are mostly its inside.
__attribute__((target("avx2"))) void blendWide(uint8_t* backdrop, std::span<const Run> runs, int dx, int first, int end)
{
    blendAs(backdrop, runs, dx, first, end);
}
#endif

} // namespace

void blendAtFullOpacity(uint8_t* backdrop, std::span<const Run> runs, int dx, int first, int end)
{
#if defined(NILT_HAVE_AVX2_DISPATCH)
    if (processorHasAvx2()) {
        blendWide(backdrop, runs, dx, first, end);
        return;
    }
#endif
    blendAs(backdrop, runs, dx, first, end);
}

} // namespace nilt::ImageEditorNormalBlendRuns
