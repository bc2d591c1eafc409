// Spot healing on a 2048 × 2048 photo-like layer: the source search with
// the composite it feeds (what a stroke costs once its buffers exist), and
// the whole entry operation, which also draws the layer into buffers and
// makes the result image. The argument is the brush diameter.

#include "paint/retouch/ImageEditorHealingBrushKernel.h"
#include "pixels/ImageEditorRGBAImage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace nilt {
namespace {

namespace K = ImageEditorHealingBrushKernel;
constexpr int healingSide = 2048;

// Mixes both coordinates with unsigned arithmetic, which wraps by definition on overflow. The
// result depends on x and y alone, so every run gets the same picture.
std::uint32_t hash(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t t = x * 374761393u + y * 668265263u;
    t = (t ^ (t >> 13)) * 1274126177u;
    return t ^ (t >> 16);
}

// Smooth gradients with a little noise, opaque.
const std::vector<std::uint8_t>& healingPhoto()
{
    // Built on the first call and kept for the life of the process, so both benchmarks read the
    // same 16 MiB buffer and fill it once.
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> b(std::size_t(healingSide) * healingSide * 4);
        for (int y = 0; y < healingSide; ++y) {
            for (int x = 0; x < healingSide; ++x) {
                std::uint8_t* p = b.data() + (std::size_t(y) * healingSide + std::size_t(x)) * 4;
                const std::uint32_t n = hash(std::uint32_t(x), std::uint32_t(y)) & 15;
                // One n from 0 to 15 is added to all three channels, so the noise is grey. No
                // channel wraps: the largest is blue at the far corner, 4094 / 17 + 15 = 255.
                p[0] = std::uint8_t((x / 9 + n) & 255);
                p[1] = std::uint8_t((y / 9 + n) & 255);
                p[2] = std::uint8_t(((x + y) / 17 + n) & 255);
                p[3] = 255;
            }
        }
        return b;
    }();
    return bytes;
}

// A short stroke across the middle of the layer.
std::vector<QPointF> strokePoints(double diameter)
{
    std::vector<QPointF> points;
    // Nine points in a shallow zigzag two diameters long. For diameter 128, x runs from 1000 to
    // 1256 and y cycles through 1020, 1036 and 1052, well inside the layer.
    for (int i = 0; i <= 8; ++i)
        points.emplace_back(1000 + i * diameter / 4, 1020 + (i % 3) * diameter / 8);
    return points;
}

void BM_SpotSearchAndComposite(benchmark::State& state)
{
    const double diameter = double(state.range(0));
    const std::vector<std::uint8_t>& sample = healingPhoto();
    const std::vector<QPointF> points = strokePoints(diameter);
    std::vector<ImageEditorBrushStrokeSample> samples;
    for (const QPointF& p : points)
        samples.push_back({p, std::nullopt, std::nullopt});
    // Centre, bounds and mask depend on the stroke alone, so they are made once, ahead of the
    // timed loop.
    const QPointF center = K::strokeCenter(points);
    const auto bounds = K::strokeBounds(healingSide, healingSide, points, diameter);
    const auto mask = K::strokeMask(healingSide, healingSide, samples, false, bounds, diameter, 0.5, 0.5);
    if (!mask) {
        state.SkipWithError("no mask");
        return;
    }
    // A copy for the composite to work on. It is made once and carried from one iteration to the
    // next, while the search and the composite's sources keep reading the unchanged sample.
    std::vector<std::uint8_t> layer = sample;
    for (auto _ : state) {
        const auto offset = K::spotSourceOffset(sample, healingSide, healingSide, points, center, diameter);
        if (!offset) {
            // SkipWithError does not leave the loop by itself, hence the return.
            state.SkipWithError("no source");
            return;
        }
        K::compositeHealing(layer, sample, sample, std::nullopt, *mask, *offset, center, diameter, 1, healingSide,
                            healingSide);
        benchmark::DoNotOptimize(layer.data());
    }
}
BENCHMARK(BM_SpotSearchAndComposite)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_SpotHealedImage(benchmark::State& state)
{
    const double diameter = double(state.range(0));
    // Wrapping the pixels as an image happens outside the loop and is not timed.
    const auto image =
        ImageEditorRGBAImage::image(healingSide, healingSide, healingPhoto(), QSizeF(healingSide, healingSide));
    if (!image) {
        state.SkipWithError("no image");
        return;
    }
    const std::vector<QPointF> points = strokePoints(diameter);
    for (auto _ : state) {
        auto healed = K::spotHealedImage(points, *image, 3, diameter, 1, 0.5, *image);
        benchmark::DoNotOptimize(healed);
    }
}
BENCHMARK(BM_SpotHealedImage)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
