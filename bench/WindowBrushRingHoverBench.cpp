// What a user feels moving a large brush over a 4096 × 4096 canvas in a
// real editor window: a brush too large for a cursor image shows its ring on
// the canvas, redrawn around the pointer on every move. The brush is 3000
// pixels across, about 600 points on screen at fit zoom; the pointer moves
// among eight places of the canvas. Reported: the longest turn of a move
// (its event and the paint after it) and the mean, in the window thread's
// CPU time and in wall time. With `busy_pool` 1 every thread of Qt's global
// pool runs 5 ms tasks meanwhile, as the editor's workers keep it after a
// large write: a draw Qt splits over the pool waits for a task to end.
// With `guides` 1 six guides cross the canvas, three upright and three
// level, each drawn again where the ring's move repaints. With `resized` 1
// the brush steps between 3000 and 3100 pixels before each move, as the
// bracket keys step it, so every move draws a ring of a new size.
//
// Held equal between runs: the window, the document (10 full-canvas layers),
// the brush, the points, the pool's load, and the cores (pin them with
// taskset).
#include "BusyQtPool.h"
#include "LargeCanvasWindow.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace nilt {
namespace {

void BM_WindowBrushRingHover(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(10);
    editor.model.tool.selectedTool = ImageEditorTool::brush;
    editor.model.brush.brushSize = 3000;
    constexpr int side = bench::LargeCanvasWindow::side;
    if (state.range(1) == 1)
        editor.model.document.modify([](ImageEditorDocument& document) {
            document.areGuidesVisible = true;
            document.areExtrasVisible = true;
            for (const double at : {0.25, 0.5, 0.75}) {
                document.guides.push_back({QUuid::createUuid(), ImageEditorGuideOrientation::vertical, side * at});
                document.guides.push_back({QUuid::createUuid(), ImageEditorGuideOrientation::horizontal, side * at});
            }
        });
    const auto at = [](int move) {
        return QPointF(side * (0.3 + 0.05 * (move % 8)), side * (0.35 + 0.04 * (move % 5)));
    };
    editor.send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at(0));
    editor.longestTurnFor(600);
    std::unique_ptr<bench::BusyQtPool> busy;
    if (state.range(0) == 1)
        busy = std::make_unique<bench::BusyQtPool>(5);
    bench::EventLoopTurn longest;
    bench::EventLoopTurn total;
    int move = 1;
    for (auto _ : state) {
        if (state.range(2) == 1)
            editor.model.brush.brushSize = move % 2 == 0 ? 3000 : 3100;
        bench::EventLoopTurn turn = editor.send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at(move));
        const bench::EventLoopTurn paint = bench::LargeCanvasWindow::longestTurnFor(0);
        turn = turn + paint;
        longest.take(turn);
        total = total + turn;
        ++move;
    }
    busy.reset();
    state.counters["move_ms"] = longest.wall;
    state.counters["move_cpu_ms"] = longest.cpu;
    state.counters["mean_move_ms"] = total.wall / double(state.iterations());
    state.counters["mean_move_cpu_ms"] = total.cpu / double(state.iterations());
}
BENCHMARK(BM_WindowBrushRingHover)
    ->ArgNames({"busy_pool", "guides", "resized"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Iterations(80)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
