// A destructive filter (add noise, gaussian blur, median) applied to a
// 50 x 25 selection on one layer of a 4096 x 4096 document of ten layers
// made in this process, after a small brush stroke on that layer: the whole
// run as the filter menu makes it (filter, clip to the selection, the check
// for a change, the undo step), in the foreground so that its result lands
// before the call returns. Held equal between runs: the document, the layer,
// the selection's size, the filter's settings (intensity 0.5, the rest
// default); each run is undone outside the timing, so every run filters the
// same pixels, and the selection moves a little so that no run finds the
// last one's coverage cached.
//
// BM_AdjustmentInSmallSelection is the same run for a destructive
// adjustment (invert, levels, blur) as the adjustments panel makes it; held
// equal as above, with the amount 0.5 and the levels' gamma at 1.6 (the
// rest default).

#include "LargeDocumentEditor.h"
#include "adjustments/ImageEditorAdjustmentSelection.h"
#include "adjustments/ImageEditorDestructiveAdjustments.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "filters/ImageEditorDestructiveFilters.h"
#include "paint/ImageEditorPaintStrokeCommit.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace nilt {
namespace {

struct FilterEditor : bench::LargeDocumentEditor {
    FilterEditor() : LargeDocumentEditor(10, 4)
    {
        selectBrush();
        commitPaintStroke(*viewModel, shortStroke(QPointF(1000, 1000), QPointF(40, 10)),
                          ImageEditorPaintStrokeTool::brush);
        QCoreApplication::processEvents();
    }
};

// Runs of `edit` on the filter document, each in a selection moved a
// little and undone outside the timing; `prepare` sets the run up, also
// outside it.
template <typename Prepare, typename Edit>
void timeSmallSelectionRuns(benchmark::State& state, Prepare prepare, Edit edit)
{
    FilterEditor editor;
    ImageEditorViewModel& model = *editor.viewModel;
    ImageEditorBackgroundWork::ForegroundScope foreground(model);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.document.modify([&](ImageEditorDocument& document) {
            document.selection = ImageEditorSelection::fromRect(QRectF(990 + run % 7, 995, 50, 25));
        });
        ++run;
        prepare(model);
        const std::size_t depth = model.undoStack.size();
        state.ResumeTiming();
        edit(model);
        state.PauseTiming();
        if (model.undoStack.size() != depth + 1)
            state.SkipWithError("the edit changed nothing");
        model.undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_FilterInSmallSelection(benchmark::State& state)
{
    const auto kind = ImageEditorFilter(state.range(0));
    timeSmallSelectionRuns(
        state, [](ImageEditorViewModel&) {},
        [&](ImageEditorViewModel& model) {
            applyFilterApplication(model, ImageEditorFilterApplication{kind, 0.5, {}}, true);
        });
}
BENCHMARK(BM_FilterInSmallSelection)
    ->ArgName("filter")
    ->Arg(int(ImageEditorFilter::addNoise))
    ->Arg(int(ImageEditorFilter::gaussianBlur))
    ->Arg(int(ImageEditorFilter::median))
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

void BM_AdjustmentInSmallSelection(benchmark::State& state)
{
    const auto kind = ImageEditorAdjustment(state.range(0));
    timeSmallSelectionRuns(
        state,
        [&](ImageEditorViewModel& model) {
            selectAdjustment(model, kind);
            model.adjustmentControls.adjustmentValue = 0.5;
            model.adjustmentControls.levelsGamma = 1.6;
        },
        [](ImageEditorViewModel& model) { applySelectedAdjustment(model); });
}
BENCHMARK(BM_AdjustmentInSmallSelection)
    ->ArgName("adjustment")
    ->Arg(int(ImageEditorAdjustment::invert))
    ->Arg(int(ImageEditorAdjustment::levels))
    ->Arg(int(ImageEditorAdjustment::blur))
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
