// Recording a layer comp of a document of many one-pixel layers, as the
// comps panel does: the time one capture takes, and the heap bytes the comp
// keeps for each layer (its states and all they own), from the allocator's
// bytes in use before the capture and after it with the comp still held.
// What a comp holds is what the history and the saved baseline copy with
// every document state that has it.
//
// BM_LayerCompApply applies such a comp to a copy of the document whose
// layers have moved since, as the comps panel does, and reports the heap
// bytes the applied copy holds a layer beyond what it shares with the
// document it was copied from: the history keeps both.
#include "ManyLayersFile.h"

#include "document/ImageEditorLayerComp.h"
#include "document/ImageEditorLayerCompApplication.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <optional>

namespace nilt {
namespace {

// Small blocks and those mapped on their own alike.
double heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

void BM_LayerCompCapture(benchmark::State& state)
{
    const int count = int(state.range(0));
    const ImageEditorDocument document = bench::manyOnePixelLayers(count);
    double heldBytes = 0;
    for (auto _ : state) {
        const double before = heapBytesInUse();
        std::optional<ImageEditorLayerComp> comp = ImageEditorLayerComp::make(QStringLiteral("Comp"), document);
        heldBytes = heapBytesInUse() - before;
        benchmark::DoNotOptimize(comp);
        state.PauseTiming();
        comp.reset();
        state.ResumeTiming();
    }
    state.counters["held_bytes_per_layer"] = heldBytes / count;
}
BENCHMARK(BM_LayerCompCapture)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LayerCompApply(benchmark::State& state)
{
    const int count = int(state.range(0));
    const ImageEditorDocument captured = bench::manyOnePixelLayers(count);
    const ImageEditorLayerComp comp = ImageEditorLayerComp::make(QStringLiteral("Comp"), captured);
    ImageEditorDocument moved = captured;
    for (ImageEditorLayer& layer : moved.layers.editAll())
        layer.frame.translate(1, 1);
    double heldBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<ImageEditorDocument> applied = moved;
        const double before = heapBytesInUse();
        state.ResumeTiming();
        ImageEditorLayerCompApplication::apply(comp, *applied, comp.id);
        state.PauseTiming();
        heldBytes = heapBytesInUse() - before;
        benchmark::DoNotOptimize(applied);
        applied.reset();
        state.ResumeTiming();
    }
    state.counters["held_bytes_per_layer"] = heldBytes / count;
}
BENCHMARK(BM_LayerCompApply)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
