// Putting an earlier state back into a small part of one layer of a
// 4096 x 4096 document of ten layers made in this process: the history fill
// of a 50 x 25 selection (sharp, and feathered by 4), a history brush
// stroke about 50 x 25 pixels long, and the test the options bar and the
// eraser's cursor make of whether the history brush can paint. The source
// is the history entry from before a brush stroke on that layer, so the
// past layer differs from the live one and has to be made from the
// history's tiles. Every run starts from the same document: the edit is
// undone (untimed) and the event loop turned between runs, as between a
// user's commands. A colour fill of the same selection is the yardstick of
// what an edit near the selection alone costs on this document.

#include "LargeDocumentEditor.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "paint/history/ImageEditorHistoryBrush.h"
#include "selection/ImageEditorHistoryFill.h"
#include "selection/ImageEditorSelectionFill.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace nilt {
namespace {

constexpr int historyFillSide = 4096;
constexpr int historyFillLayers = 10;
constexpr int historyFillTarget = 4;
const QPointF historyFillAt(1500, 1700);

struct HistoryFillEditor : bench::LargeDocumentEditor {
    HistoryFillEditor() : LargeDocumentEditor(historyFillLayers, historyFillTarget)
    {
        ImageEditorViewModel& model = *viewModel;
        model.appendHistoryEntry(QStringLiteral("Made"));
        const QUuid source = model.document.get().history.back().id;
        selectBrush();
        model.colors.foregroundColor = RGBAColor::black();
        commitPaintStroke(model, stroke(), ImageEditorPaintStrokeTool::brush);
        setHistoryFillSourceEntry(model, source);
        QCoreApplication::processEvents();
    }

    static std::vector<ImageEditorBrushStrokeSample> stroke()
    {
        return shortStroke(historyFillAt + QPointF(12, 12), QPointF(26, 0));
    }

    void undoBetweenRuns(benchmark::State& state)
    {
        state.PauseTiming();
        viewModel->undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
};

void BM_HistoryFillSmallSelection(benchmark::State& state)
{
    HistoryFillEditor editor;
    ImageEditorViewModel& model = *editor.viewModel;
    model.selectionSettings.feather = double(state.range(0));
    model.document.modify([](ImageEditorDocument& document) {
        document.selection = ImageEditorSelection::fromRect(QRectF(historyFillAt, QSizeF(50, 25)));
    });
    QCoreApplication::processEvents();
    const std::size_t steps = model.undoStack.size();
    for (auto _ : state) {
        fillSelectionFromHistory(model);
        if (model.undoStack.size() != steps + 1) {
            state.SkipWithError("the fill changed nothing");
            return;
        }
        editor.undoBetweenRuns(state);
    }
}
BENCHMARK(BM_HistoryFillSmallSelection)->ArgName("feather")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// The yardstick: a colour fill of the same selection on the same document,
// which works near the selection alone on one copy of the layer and is
// recorded as one step in the same way.
void BM_ColorFillSmallSelectionPeer(benchmark::State& state)
{
    HistoryFillEditor editor;
    ImageEditorViewModel& model = *editor.viewModel;
    model.selectionSettings.feather = double(state.range(0));
    model.colors.foregroundColor = RGBAColor{0.2, 0.6, 0.3, 1};
    model.brush.opacity = 1;
    model.document.modify([](ImageEditorDocument& document) {
        document.selection = ImageEditorSelection::fromRect(QRectF(historyFillAt, QSizeF(50, 25)));
    });
    QCoreApplication::processEvents();
    const std::size_t steps = model.undoStack.size();
    for (auto _ : state) {
        fillSelectionWithForegroundColor(model);
        if (model.undoStack.size() != steps + 1) {
            state.SkipWithError("the fill changed nothing");
            return;
        }
        editor.undoBetweenRuns(state);
    }
}
BENCHMARK(BM_ColorFillSmallSelectionPeer)->ArgName("feather")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_HistoryBrushSmallStroke(benchmark::State& state)
{
    HistoryFillEditor editor;
    ImageEditorViewModel& model = *editor.viewModel;
    model.tool.selectedTool = ImageEditorTool::historyBrush;
    const std::size_t steps = model.undoStack.size();
    for (auto _ : state) {
        applyHistoryBrushStroke(model, HistoryFillEditor::stroke(), ImageEditorBlendMode::normal);
        if (model.undoStack.size() != steps + 1) {
            state.SkipWithError("the stroke changed nothing");
            return;
        }
        editor.undoBetweenRuns(state);
    }
}
BENCHMARK(BM_HistoryBrushSmallStroke)->Unit(benchmark::kMillisecond);

void BM_HistoryBrushAvailability(benchmark::State& state)
{
    HistoryFillEditor editor;
    for (auto _ : state)
        benchmark::DoNotOptimize(canUseHistoryBrush(*editor.viewModel));
}
BENCHMARK(BM_HistoryBrushAvailability)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace nilt
