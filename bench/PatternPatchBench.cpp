// The patch tool's pattern patch of a 50 x 25 selection on one layer of a
// 4096 x 4096 document of ten layers made in this process, after a small
// brush stroke on that layer: the whole edit as the window's thread runs
// it (coverage, pattern, compositing, the undo step and the history's
// comparison), sharp and feathered, and with the layer's transparency
// locked. Every round patches the next of twenty places on the layer, so
// each one changes pixels; the document, selection size, pattern and
// settings are the same for every variant.

#include "LargeDocumentEditor.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "selection/ImageEditorPatternPatch.h"
#include "selection/ImageEditorSelectionFill.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace nilt {
namespace {

struct PatternPatchEditor : bench::LargeDocumentEditor {
    PatternPatchEditor() : LargeDocumentEditor(10, 4)
    {
        selectBrush();
        commitPaintStroke(*viewModel, shortStroke(QPointF(300, 300)), ImageEditorPaintStrokeTool::brush);
        QCoreApplication::processEvents();
    }
};

void BM_PatternPatchSmallSelectionOnLargeLayer(benchmark::State& state)
{
    const std::int64_t variant = state.range(0); // 0 sharp, 1 feathered, 2 transparency locked
    PatternPatchEditor editor;
    ImageEditorViewModel& model = *editor.viewModel;
    model.selectionSettings.feather = variant == 1 ? 4.0 : 0.0;
    model.selectionSettings.patchPatternPreservesTransparency = variant == 2;
    int round = 0;
    int patched = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.selectSmallRectangle(round);
        ++round;
        state.ResumeTiming();
        patched += patchSelectionWithPattern(model) ? 1 : 0;
        QCoreApplication::processEvents();
    }
    state.counters["patched"] = double(patched) / round;
}
// The selection fill with a pattern (Edit > Fill) on the same document and
// places, sharp: the fill copies the layer once and writes the selection's
// part of it, where the patch tool writes the layer in place.
void BM_PatternFillSmallSelectionOnLargeLayer(benchmark::State& state)
{
    PatternPatchEditor editor;
    ImageEditorViewModel& model = *editor.viewModel;
    const ImageEditorPatternFillContent pattern = model.selectionSettings.patchPatternContent.get();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.selectSmallRectangle(round);
        ++round;
        state.ResumeTiming();
        fillSelectionWithPattern(model, pattern, ImageEditorBlendMode::normal, false, true, 1);
        QCoreApplication::processEvents();
    }
    state.counters["undo_steps"] = double(model.undoStack.size());
}
BENCHMARK(BM_PatternFillSmallSelectionOnLargeLayer)->Iterations(20)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PatternPatchSmallSelectionOnLargeLayer)
    ->ArgName("variant")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
