// Content-aware fill of a 256 × 256 hole in the middle of a 2048 × 2048
// opaque layer, with colour adaptation (the ring search) and without (the
// mean colour alone).

#include "selection/ImageEditorContentAwareFill.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace nilt {
namespace {

namespace K = ImageEditorContentAwareFill;
constexpr int contentAwareFillSide = 2048;
constexpr int hole = 256;

// Built on the first call and kept for the process, so both cases read the same 16 MiB and the
// reference stays valid. Rows are packed, four bytes a pixel, with no padding.
const std::vector<std::uint8_t>& layerBytes()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> b(std::size_t(contentAwareFillSide) * contentAwareFillSide * 4);
        for (int y = 0; y < contentAwareFillSide; ++y) {
            for (int x = 0; x < contentAwareFillSide; ++x) {
                std::uint8_t* p = b.data() + (std::size_t(y) * contentAwareFillSide + std::size_t(x)) * 4;
                // The divisors fit the side of 2048: 2047 / 8 and 4094 / 16 both give 255. A
                // larger side would wrap the ramps into hard edges.
                p[0] = std::uint8_t(x / 8);
                p[1] = std::uint8_t(y / 8);
                p[2] = std::uint8_t((x + y) / 16);
                p[3] = 255;
            }
        }
        return b;
    }();
    return bytes;
}

const std::vector<std::uint8_t>& holeCoverage()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> k(std::size_t(contentAwareFillSide) * contentAwareFillSide, 0);
        // (2048 - 256) / 2 = 896, so the hole covers 896 to 1151 on both axes, with an equal
        // margin all round.
        const int start = (contentAwareFillSide - hole) / 2;
        for (int y = start; y < start + hole; ++y)
            for (int x = start; x < start + hole; ++x)
                k[std::size_t(y) * contentAwareFillSide + std::size_t(x)] = 255;
        return k;
    }();
    return bytes;
}

void BM_ContentAwareFillHole(benchmark::State& state)
{
    const bool adapts = state.range(0) != 0;
    const auto& samples = layerBytes();
    const auto& coverage = holeCoverage();
    // Worked out once before the loop, so its pass over the layer is not in the measured time; the
    // search radius below is.
    const auto mean = K::unselectedMeanColor(samples, coverage, contentAwareFillSide, contentAwareFillSide);
    // The loop dereferences the mean, so an empty one has to end the run here.
    if (!mean) {
        state.SkipWithError("no mean colour");
        return;
    }
    for (auto _ : state) {
        auto filled =
            K::filledBytes(samples, coverage, contentAwareFillSide, contentAwareFillSide, ImageEditorBlendMode::normal,
                           adapts, 1, *mean, K::searchRadius(contentAwareFillSide, contentAwareFillSide));
        benchmark::DoNotOptimize(filled);
    }
}
BENCHMARK(BM_ContentAwareFillHole)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
