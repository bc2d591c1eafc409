// Feather (a box blur, rows then columns) and grow (dilation over a
// summed-area table) of a square selection mask; both cost the same per
// pixel whatever the radius, which the radius argument shows. The mask holds
// a disc, so every row has edges. Arguments: mask side, radius.
// libvips, when its headers are present, does the same work on one thread as
// the yardstick: the feather as a separable box convolution in integers, the
// grow as a maximum rank filter along rows, then columns (a square window,
// as ours). libvips works on threads of its own, so the times are wall
// times.

// libvips (through GLib) names a field "signals", which Qt defines as a
// macro. Sources compiled in one batch may have Qt in already, so the
// macro is set aside around the include.
#ifdef NILT_HAVE_VIPS
#pragma push_macro("signals")
#undef signals
#include <vips/vips.h>
#pragma pop_macro("signals")
#endif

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
BENCHMARK(BM_SelectionMaskFeather)->Args({4096, 4})->Args({4096, 64})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectionMaskGrow(benchmark::State& state)
{
    const ImageEditorSelectionMask mask = discMask(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageEditorSelectionMaskOperations::dilated(mask, state.range(1)));
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_SelectionMaskGrow)->Args({4096, 4})->Args({4096, 64})->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef NILT_HAVE_VIPS
// Runs `operation` over the disc mask per iteration and makes libvips
// compute every pixel into memory, as ours does.
template <typename Operation>
void runVips(benchmark::State& state, Operation operation)
{
    if (VIPS_INIT("nilt_bench") != 0) {
        state.SkipWithError("libvips did not start");
        return;
    }
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    const ImageEditorSelectionMask mask = discMask(state.range(0));
    for (auto _ : state) {
        VipsImage* in = vips_image_new_from_memory(mask.alpha.data(), mask.alpha.size(), int(mask.width),
                                                   int(mask.height), 1, VIPS_FORMAT_UCHAR);
        VipsImage* out = in ? operation(in, int(state.range(1))) : nullptr;
        std::size_t size = 0;
        void* bytes = out ? vips_image_write_to_memory(out, &size) : nullptr;
        if (!bytes)
            state.SkipWithError("libvips could not run the operation");
        benchmark::DoNotOptimize(bytes);
        g_free(bytes);
        if (out)
            g_object_unref(out);
        if (in)
            g_object_unref(in);
        if (!bytes)
            break;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_SelectionMaskFeatherVips(benchmark::State& state)
{
    runVips(state, [](VipsImage* in, int radius) -> VipsImage* {
        const int side = 2 * radius + 1;
        VipsImage* box = vips_image_new_matrix(side, 1);
        for (int i = 0; i < side; ++i)
            *VIPS_MATRIX(box, i, 0) = 1;
        vips_image_set_double(box, "scale", side);
        VipsImage* out = nullptr;
        const int failed = vips_convsep(in, &out, box, "precision", VIPS_PRECISION_INTEGER, nullptr);
        g_object_unref(box);
        return failed ? nullptr : out;
    });
}
BENCHMARK(BM_SelectionMaskFeatherVips)->Args({4096, 4})->Args({4096, 64})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectionMaskGrowVips(benchmark::State& state)
{
    runVips(state, [](VipsImage* in, int radius) -> VipsImage* {
        const int side = 2 * radius + 1;
        VipsImage* rows = nullptr;
        VipsImage* out = nullptr;
        if (vips_rank(in, &rows, side, 1, side - 1, nullptr) != 0)
            return nullptr;
        const int failed = vips_rank(rows, &out, 1, side, side - 1, nullptr);
        g_object_unref(rows);
        return failed ? nullptr : out;
    });
}
BENCHMARK(BM_SelectionMaskGrowVips)->Args({4096, 4})->Args({4096, 64})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
} // namespace nilt
