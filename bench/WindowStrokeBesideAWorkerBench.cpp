// A brush stroke on the top layer of a 4096 × 4096 document of ten layers,
// begun while a worker the window started has not read the document yet:
// `kind` 0, the navigator's histogram of the selected layer after a write of
// its opacity; 1, the Color Range sheet opened after such a write; 2, a scale
// of the top layer released; 3, the composite of such a write being made
// on a worker as the stroke lands, its events sent without a turn between.
// For 0-2 the window's file-read workers are held busy from the holder's
// start to the stroke's end, so that the holder's task is sure to wait (as
// it does behind a composite on a loaded machine), and let go after. The longest turn of the stroke (its press, moves and release,
// and the turns right after), and how many strokes copied their layer whole
// before painting. Between rounds, outside the measure, the window settles
// and the holder is put back.

#include "LargeCanvasWindow.h"

#include "editor/ImageEditorEdit.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"

#include <QAction>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <string>

namespace nilt {
namespace {

constexpr int besideSide = bench::LargeCanvasWindow::side;

void BM_WindowStrokeBesideAWorker(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(10, true);
    const std::int64_t kind = state.range(0);
    QAction* colorRange = editor.window.findChild<QAction*>(QStringLiteral("imageEditor.action.selectColorRange"));
    if (kind == 1 && !colorRange) {
        state.SkipWithError("no Color Range item");
        return;
    }
    editor.model.document.modify([](ImageEditorDocument& document) {
        document.areTransformControlsVisible = true;
        document.isGuideSnappingEnabled = false;
    });
    editor.model.tool.isMoveToolAutoSelectEnabled = false;
    editor.model.brush.brushSize = 25;
    if (kind == 0)
        editor.model.readouts.selectedHistogramSource = ImageEditorHistogramSource::selectedLayer;
    editor.longestTurnFor(900);
    QThreadPool& workers = ImageEditorWorkerPools::fileReads();
    QSemaphore held;
    bench::EventLoopTurn stroke;
    std::int64_t copies = 0;
    int round = 0;
    for (auto _ : state) {
        const int threads = kind == 3 ? 0 : workers.maxThreadCount();
        for (int i = 0; i < threads; ++i)
            workers.start([&held] { held.acquire(); });
        if (kind == 2) {
            editor.model.tool.selectedTool = ImageEditorTool::move;
            editor.longestTurnFor(0);
            const QPointF corner(besideSide, besideSide);
            const QPointF to = corner - QPointF(200, 200) * (round % 2 == 0 ? 1 : -1);
            editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, corner);
            for (int i = 1; i <= 4; ++i) {
                editor.send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, corner + (to - corner) * (i / 4.0));
                editor.longestTurnFor(0);
            }
            editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
        } else {
            ImageEditorEdit edit(editor.model);
            ImageEditorLayer& top = edit.document().layers.editBack();
            top.opacity = top.opacity > 0.7 ? 0.5 : 0.8;
            edit.commit(QStringLiteral("Opacity"), QStringLiteral("Opacity changed"));
        }
        editor.longestTurnFor(0);
        if (kind == 1)
            colorRange->trigger();
        if (kind == 3) {
            // The composite's worker has begun.
            editor.model.tool.selectedTool = ImageEditorTool::brush;
            QThread::msleep(10);
        } else {
            editor.longestTurnFor(50);
            editor.model.tool.selectedTool = ImageEditorTool::brush;
            editor.longestTurnFor(0);
        }
        const std::int64_t before = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
        const QPointF from(300 + 150 * (round % 8), 400 + 300 * (round % 5));
        stroke.take(editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from));
        for (int i = 1; i <= 10; ++i) {
            stroke.take(editor.send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + QPointF(30 * i, 0)));
            if (kind != 3)
                stroke.take(editor.longestTurnFor(0));
        }
        stroke.take(editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, from + QPointF(300, 0)));
        stroke.take(editor.longestTurnFor(0));
        copies += ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting() - before;
        state.PauseTiming();
        held.release(threads);
        workers.waitForDone();
        editor.longestTurnFor(600);
        if (kind == 1) {
            editor.model.selectionSettings.isColorRangeSheetPresented = false;
            editor.longestTurnFor(200);
        }
        state.ResumeTiming();
        ++round;
    }
    state.counters["stroke_ms"] = stroke.wall;
    state.counters["stroke_cpu_ms"] = stroke.cpu;
    state.counters["strokes_copying_the_layer"] = double(copies);
}
BENCHMARK(BM_WindowStrokeBesideAWorker)
    ->ArgNames({"kind"})
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
