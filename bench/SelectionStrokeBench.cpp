// Edit > Stroke of a 50 x 25 selection on one layer of a 4096 x 4096
// document of ten layers made in this process, a 4 pixel line, sharp and
// feathered by 4: the whole command as the window's thread runs it (the
// stroke drawn, blurred and laid over the layer, the check for a change,
// the undo step). Every round strokes the next of twenty places, so each
// changes pixels; the document, selection size and settings are the same
// for both variants.
#include "LargeDocumentEditor.h"
#include "editor/ImageEditorViewModel.h"
#include "selection/ImageEditorSelectionStroke.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace nilt {
namespace {

void BM_SelectionStrokeSmallSelectionOnLargeLayer(benchmark::State& state)
{
    bench::LargeDocumentEditor editor(10, 4);
    ImageEditorViewModel& model = *editor.viewModel;
    model.brush.brushSize = 4;
    model.selectionSettings.feather = state.range(0) == 1 ? 4.0 : 0.0;
    QCoreApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.selectSmallRectangle(round);
        ++round;
        state.ResumeTiming();
        strokeSelection(model);
        QCoreApplication::processEvents();
    }
    state.counters["undo_steps"] = double(model.undoStack.size());
}
BENCHMARK(BM_SelectionStrokeSmallSelectionOnLargeLayer)
    ->ArgName("feather")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
