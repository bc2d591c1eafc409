// The turn of the event loop in which the 10-layer 4096 × 4096 document of
// a window, with a history that alone keeps one layer's earlier pixels, is
// let go of: by a new canvas over it (0), by Clear History, the document
// kept (1), or by the window closing (2); and the longest turn of the
// second after (the new canvas, or the cleared history, drawn while the
// old one is freed). Wall and main-thread CPU time. What is let go of is
// freed on the letting-go thread, which each round waits for before the
// next, and `resident_growth_mib` is how far the process's resident
// memory grew from after the first round to after the last: nothing, when
// every round gives back what it let go of. `replaced_held_ms` is the
// longest the layers a new canvas replaced stayed held by the window once
// the second after was over.
#include "LargeCanvasWindow.h"
#include "ResidentBytes.h"

#include "document/NiltCanvasDraft.h"
#include "platform/LettingGo.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace nilt {
namespace {

void BM_WindowReplaceLargeDocumentTurns(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    const auto kind = int(state.range(0));
    bench::EventLoopTurn replacing;
    bench::EventLoopTurn after;
    std::optional<long> residentAfterFirst;
    long residentAfterLast = 0;
    qint64 replacedHeldMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<bench::LargeCanvasWindow>(10);
        ImageEditorViewModel& model = editor->model;
        // The top layer painted over: the history alone keeps what it was.
        model.recordUndoStep();
        model.document.modify([](ImageEditorDocument& document) {
            QImage painted(bench::LargeCanvasWindow::side, bench::LargeCanvasWindow::side, workingFormat);
            painted.fill(Qt::blue);
            document.layers.editBack().image = PlatformImage(std::move(painted));
        });
        model.appendHistoryEntry(QStringLiteral("Paint"));
        model.recordUndoStep();
        model.document.modify([](ImageEditorDocument& document) { document.layers.editBack().isVisible = false; });
        model.appendHistoryEntry(QStringLiteral("Hide"));
        bench::LargeCanvasWindow::longestTurnFor(1500);
        // The pixels a new canvas replaces, shared with the window: alone
        // here once it has let go of them.
        std::vector<QImage> replaced;
        if (kind == 0)
            for (const ImageEditorLayer& layer : model.document.get().layers)
                replaced.push_back(layer.image.bitmap);
        state.ResumeTiming();
        replacing.take(bench::LargeCanvasWindow::tracedTurn([&] {
            if (kind == 0)
                model.createCanvas(NiltCanvasDraft::make(NiltCanvasPreset::socialSquare, NiltCanvasBackground::white));
            else if (kind == 1)
                model.clearHistory();
            else
                editor.reset();
        }));
        after.take(bench::LargeCanvasWindow::longestTurnFor(1000));
        state.PauseTiming();
        QElapsedTimer held;
        held.start();
        while (!std::ranges::all_of(replaced, [](const QImage& pixels) { return pixels.isDetached(); })
               && held.elapsed() < 30'000)
            bench::LargeCanvasWindow::longestTurnFor(20);
        replacedHeldMs = std::max(replacedHeldMs, held.elapsed());
        LettingGo::later(std::exchange(replaced, {}));
        editor.reset();
        QApplication::processEvents();
        LettingGo::drain();
        residentAfterLast = bench::residentBytes();
        if (!residentAfterFirst)
            residentAfterFirst = residentAfterLast;
        state.ResumeTiming();
    }
    state.counters["replace_turn_ms"] = replacing.wall;
    state.counters["replace_turn_cpu_ms"] = replacing.cpu;
    state.counters["longest_turn_after_ms"] = after.wall;
    state.counters["longest_turn_after_cpu_ms"] = after.cpu;
    state.counters["resident_growth_mib"] = double(residentAfterLast - residentAfterFirst.value_or(0)) / (1 << 20);
    if (kind == 0)
        state.counters["replaced_held_ms"] = double(replacedHeldMs);
}
BENCHMARK(BM_WindowReplaceLargeDocumentTurns)->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
