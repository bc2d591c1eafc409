// What a user feels moving the pointer over the canvas right after a write
// that changes most of a large document, with the navigator open beside it
// (its preview, histogram and colour readout): the longest turn of the
// event loop on the write, on the first pointer move after it (before the
// composite made on a worker lands), and over the turns after it until the
// window is idle. The writes: the top layer's opacity stepped and its blend
// mode switched between normal and multiply. A 4096 × 4096 document of
// `layers` full-canvas layers; the navigator and the canvas at fit zoom.
// A second benchmark: a move drag seen at full size, its release and the
// turns after it. One frame at 60 Hz is 16.7 ms.

#include "LargeCanvasWindow.h"

#include "canvas/ImageEditorZoomOperations.h"

#include <benchmark/benchmark.h>

#include <string>

namespace nilt {
namespace {

using HoverTurn = bench::EventLoopTurn;
constexpr int hoverSide = bench::LargeCanvasWindow::side;

void reportHoverTurn(benchmark::State& state, const std::string& name, const HoverTurn& turn)
{
    state.counters[name + "_ms"] = turn.wall;
    state.counters[name + "_cpu_ms"] = turn.cpu;
}

void BM_WindowFirstHoverAfterLargeWrite(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(int(state.range(0)), true);
    editor.longestTurnFor(600);
    HoverTurn write;
    HoverTurn hover;
    HoverTurn after;
    int round = 0;
    for (auto _ : state) {
        write.take(bench::LargeCanvasWindow::tracedTurn([&] {
            editor.model.document.modify([&](ImageEditorDocument& document) {
                ImageEditorLayer& top = document.layers.editBack();
                if (round % 2 == 0)
                    top.opacity = top.opacity > 0.7 ? 0.5 : 0.8;
                else
                    top.blendMode = top.blendMode == ImageEditorBlendMode::normal ? ImageEditorBlendMode::multiply
                                                                                  : ImageEditorBlendMode::normal;
            });
        }));
        // The write's own refresh and paint, then the pointer moves on at once.
        write.take(bench::LargeCanvasWindow::tracedTurn([] { QApplication::processEvents(); }));
        const QPointF at(hoverSide * (0.2 + 0.05 * (round % 8)), hoverSide * 0.4);
        hover.take(editor.send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at));
        after.take(editor.longestTurnFor(500));
        ++round;
    }
    reportHoverTurn(state, "write", write);
    reportHoverTurn(state, "first_hover", hover);
    reportHoverTurn(state, "after", after);
}
BENCHMARK(BM_WindowFirstHoverAfterLargeWrite)
    ->ArgNames({"layers"})
    ->Arg(10)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

void BM_WindowFullSizeDragReleaseWithNavigator(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(int(state.range(0)), true);
    editor.model.tool.selectedTool = ImageEditorTool::move;
    editor.model.document.modify([](ImageEditorDocument& document) { document.isGuideSnappingEnabled = false; });
    zoomToActualPixels(editor.model);
    editor.longestTurnFor(600);
    HoverTurn release;
    HoverTurn after;
    int round = 0;
    for (auto _ : state) {
        const QPointF from(hoverSide / 2.0, hoverSide / 2.0);
        const QPointF by = round % 2 == 0 ? QPointF(60, 40) : QPointF(-60, -40);
        editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        for (int i = 1; i <= 12; ++i) {
            editor.send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + by * (i / 12.0));
            editor.longestTurnFor(i == 1 ? 300 : 0);
        }
        release.take(editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, from + by));
        after.take(editor.longestTurnFor(600));
        ++round;
    }
    reportHoverTurn(state, "release", release);
    reportHoverTurn(state, "after_release", after);
}
BENCHMARK(BM_WindowFullSizeDragReleaseWithNavigator)
    ->ArgNames({"layers"})
    ->Arg(10)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
