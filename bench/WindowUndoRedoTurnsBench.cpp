// What a user stepping back and forth through a long history of strokes on
// a large document feels in a real editor window: the longest turn of the
// event loop on an undo, on a redo, on the release of a stroke and on the
// oldest steps let go for memory, each with the turns after it until the
// window is idle. The document holds `layers`
// full-canvas layers; the selected one on top is clear but for its strokes,
// so its bounds are read over the whole bitmap. The navigator (its line of
// the selection's bounds among its readouts) and the history panel, forty
// rows and more by then, are open beside the canvas. One frame at 60 Hz is
// 16.7 ms: a turn longer than that is a lost frame.

#include "LargeCanvasWindow.h"

#include "pixels/ImageEditorVisiblePixelBounds.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace nilt {
namespace {

using Turn = bench::EventLoopTurn;

struct UndoRedoWindow : bench::LargeCanvasWindow {
    explicit UndoRedoWindow(int layers) : LargeCanvasWindow(layers, true)
    {
        window.workspace().editorView()->updateState(
            [](ImageEditorViewState& state) { state.isHistoryDockExpanded = true; });
        model.document.modify([](ImageEditorDocument& document) {
            ImageEditorLayer& top = document.layers.edit(document.layers.size() - 1);
            QImage clear(side, side, workingFormat);
            clear.fill(Qt::transparent);
            top.image = PlatformImage(std::move(clear));
        });
        model.tool.selectedTool = ImageEditorTool::brush;
        model.brush.brushSize = 30;
        longestTurnFor(500);
    }

    // A short stroke of its own for each `i`, a frame between its events;
    // the longest turn of its release and those after it.
    Turn stroke(int i)
    {
        const QPointF from(400 + 97 * (i % 30), 400 + 113 * (i / 30 % 25));
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        longestTurnFor(0);
        for (int step = 1; step <= 20; ++step) {
            send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + QPointF(8 * step, 5 * std::sin(step)));
            longestTurnFor(0);
        }
        Turn release =
            send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, from + QPointF(160, 5 * std::sin(20)));
        release.take(longestTurnFor(400));
        return release;
    }
};

void BM_WindowUndoRedoTurns(benchmark::State& state)
{
    UndoRedoWindow editor(int(state.range(0)));
    int strokes = 0;
    for (; strokes < 40; ++strokes)
        editor.stroke(strokes);
    const std::int64_t scannedBefore = visiblePixelBytesScannedOnThisThread();
    Turn stroke;
    Turn undo;
    Turn redo;
    for (auto _ : state) {
        // As a menu item runs them, each with the turns that follow it.
        for (int i = 0; i < 3; ++i) {
            undo.take(bench::timedTurn([&] { editor.model.undo(); }));
            undo.take(UndoRedoWindow::longestTurnFor(400));
        }
        for (int i = 0; i < 3; ++i) {
            redo.take(bench::timedTurn([&] { editor.model.redo(); }));
            redo.take(UndoRedoWindow::longestTurnFor(400));
        }
        stroke.take(editor.stroke(strokes++));
    }
    // Short of memory, the oldest half of the steps goes, and the history
    // brush's source with the first of them: its marker moves down the rows.
    Turn lettingGo = bench::timedTurn([&] { (void)editor.model.letGoOfOldestStepsToMakeRoom(); });
    lettingGo.take(UndoRedoWindow::longestTurnFor(400));
    const auto report = [&](const char* name, const Turn& turn) {
        state.counters[std::string(name) + "_ms"] = turn.wall;
        state.counters[std::string(name) + "_cpu_ms"] = turn.cpu;
    };
    // Bytes of layers the window's thread scanned for their bounds.
    state.counters["window_scanned_mib"] = double(visiblePixelBytesScannedOnThisThread() - scannedBefore) / (1 << 20);
    report("undo", undo);
    report("redo", redo);
    report("stroke_release", stroke);
    report("letting_go", lettingGo);
    state.counters["history_rows"] = double(editor.model.document.get().history.size());
}
BENCHMARK(BM_WindowUndoRedoTurns)->ArgNames({"layers"})->Args({20})->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
