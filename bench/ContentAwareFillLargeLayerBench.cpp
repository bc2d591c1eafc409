// Content-aware fill of a 50 x 25 selection over a small brush stroke on one
// layer of a 4096 x 4096 document of ten layers made in this process, as
// the menu command runs it on the window's thread: coverage, the fill,
// the new bitmap of the layer, the check for a change and the commit of the
// undo step. Every round paints a new stroke at a new place (not timed) and
// fills a selection laid over it there, so each fill changes the layer and
// the history has settled between rounds. Held equal across the cases: the
// document, the places, the stroke and the selection; only the fill's
// options differ: the command's defaults (colour adaptation, which reads
// the pixels near the selection), the mean colour alone (which the whole
// layer gives), and the transparency lock on top of the defaults.

#include "LargeDocumentEditor.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "selection/ImageEditorContentAwareFillOperation.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace nilt {
namespace {

struct ContentAwareLargeEditor : bench::LargeDocumentEditor {
    ContentAwareLargeEditor() : LargeDocumentEditor(10, 4) { selectBrush(); }
};

void BM_ContentAwareFillSmallSelectionOnLargeLayer(benchmark::State& state)
{
    const std::int64_t options = state.range(0); // 0 defaults, 1 mean colour alone, 2 transparency lock
    ContentAwareLargeEditor editor;
    ImageEditorViewModel& model = *editor.viewModel;
    QCoreApplication::processEvents();
    int round = 0;
    int changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QPointF at(300 + 173 * (round % 20), 300 + 211 * (round / 20));
        model.document.modify([](ImageEditorDocument& document) { document.selection.reset(); });
        commitPaintStroke(model, ContentAwareLargeEditor::shortStroke(at), ImageEditorPaintStrokeTool::brush);
        model.document.modify([&](ImageEditorDocument& document) {
            document.selection = ImageEditorSelection::fromRect(QRectF(at - QPointF(10, 8), QSizeF(50, 25)));
        });
        QCoreApplication::processEvents();
        const std::size_t steps = model.undoStack.size();
        state.ResumeTiming();
        if (options == 0)
            contentAwareFillSelectionWithDefaults(model);
        else
            contentAwareFillSelection(model, ImageEditorBlendMode::normal, options == 2, options != 1, 1);
        state.PauseTiming();
        changed += model.undoStack.size() > steps;
        QCoreApplication::processEvents();
        ++round;
        state.ResumeTiming();
    }
    state.counters["changed"] = double(changed) / round;
}
BENCHMARK(BM_ContentAwareFillSmallSelectionOnLargeLayer)
    ->ArgName("options")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
