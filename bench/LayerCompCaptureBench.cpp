// Recording a layer comp of a document of many one-pixel layers, as the
// comps panel does: the time one capture takes, and the heap bytes the comp
// keeps for each layer (its states and all they own), from the allocator's
// bytes in use before the capture and after it with the comp still held.
// What a comp holds is what the history and the saved baseline copy with
// every document state that has it.
#include "ManyLayersFile.h"

#include "document/ImageEditorLayerComp.h"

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

} // namespace
} // namespace nilt
