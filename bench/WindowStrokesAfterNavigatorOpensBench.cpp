// Two soft brush strokes 200 pixels wide on the top layer of a 4096 × 4096
// document of ten layers, made right after the navigator first opened in a
// new window, before the worker it asked for the histogram's sample of the
// composite has run: the window's file-read workers are held busy from the
// opening to the second stroke's end, as the sample's task waits behind
// other work on a loaded machine, and let go after. The longest turn of the
// strokes (each press, its moves and its release, with a frame's turns after
// each), and the bytes the composite's writes in place copied over them (a
// share of the composite held by a task not yet run makes a write copy it
// whole). The window is made and settled outside the measure, each round.

#include "LargeCanvasWindow.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <benchmark/benchmark.h>

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace nilt {
namespace {

constexpr int navigatorSide = bench::LargeCanvasWindow::side;

void BM_WindowStrokesAfterNavigatorOpens(benchmark::State& state)
{
    bench::EventLoopTurn strokes;
    std::int64_t copied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<bench::LargeCanvasWindow>(10);
        editor->model.tool.selectedTool = ImageEditorTool::brush;
        editor->model.brush.brushSize = 200;
        editor->model.brush.hardness = 0;
        editor->longestTurnFor(600);
        QThreadPool& workers = ImageEditorWorkerPools::fileReads();
        QSemaphore held;
        const int threads = workers.maxThreadCount();
        for (int i = 0; i < threads; ++i)
            workers.start([&held] { held.acquire(); });
        state.ResumeTiming();

        editor->window.workspace().editorView()->updateState(
            [](ImageEditorViewState& state) { state.isNavigatorDockExpanded = true; });
        editor->longestTurnFor(100);
        const std::int64_t before = ImageEditorViewModel::compositeBytesCopiedForWriting();
        for (int stroke = 0; stroke < 2; ++stroke) {
            const QPointF from(navigatorSide * 0.2, navigatorSide * (0.3 + 0.3 * stroke));
            const QPointF to(navigatorSide * 0.8, navigatorSide * (0.4 + 0.3 * stroke));
            strokes.take(editor->send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from));
            strokes.take(editor->longestTurnFor(16));
            for (int step = 1; step <= 20; ++step) {
                strokes.take(
                    editor->send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + (to - from) * (step / 20.0)));
                strokes.take(editor->longestTurnFor(16));
            }
            strokes.take(editor->send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to));
            strokes.take(editor->longestTurnFor(16));
        }
        copied += ImageEditorViewModel::compositeBytesCopiedForWriting() - before;

        state.PauseTiming();
        held.release(threads);
        workers.waitForDone();
        editor->longestTurnFor(300);
        editor.reset();
        state.ResumeTiming();
    }
    state.counters["strokes_ms"] = strokes.wall;
    state.counters["strokes_cpu_ms"] = strokes.cpu;
    state.counters["composite_mib_copied_per_round"] = double(copied) / (1024.0 * 1024.0) / double(state.iterations());
}
BENCHMARK(BM_WindowStrokesAfterNavigatorOpens)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
