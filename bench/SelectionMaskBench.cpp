// Feather (a box blur, rows then columns) and grow (dilation over a
// summed-area table) of a square selection mask; both cost the same per
// pixel whatever the radius, which the radius argument shows. The mask holds
// a disc, so every row has edges. Arguments: mask side, radius.

#include "document/ImageEditorSelectionMask.h"
#include "document/selection/ImageEditorSelectionMaskOperations.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace nilt {
namespace {

ImageEditorSelectionMask discMask(qint64 side)
{
    std::vector<std::uint8_t> alpha(std::size_t(side * side), 0);
    const double centre = double(side) / 2;
    const double radius = double(side) * 0.4;
    for (qint64 y = 0; y < side; ++y) {
        for (qint64 x = 0; x < side; ++x) {
            const double dx = double(x) + 0.5 - centre;
            const double dy = double(y) + 0.5 - centre;
            alpha[std::size_t(y * side + x)] = dx * dx + dy * dy < radius * radius ? 255 : 0;
        }
    }
    return ImageEditorSelectionMask{side, side, std::move(alpha)};
}

void BM_SelectionMaskFeather(benchmark::State& state)
{
    const ImageEditorSelectionMask mask = discMask(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageEditorSelectionMaskOperations::boxBlurred(mask, state.range(1)));
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_SelectionMaskFeather)->Args({4096, 4})->Args({4096, 64})->Unit(benchmark::kMillisecond);

void BM_SelectionMaskGrow(benchmark::State& state)
{
    const ImageEditorSelectionMask mask = discMask(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageEditorSelectionMaskOperations::dilated(mask, state.range(1)));
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_SelectionMaskGrow)->Args({4096, 4})->Args({4096, 64})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
