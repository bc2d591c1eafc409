// A brush stroke on the top layer of a 4096 × 4096 document of ten layers,
// begun while a worker the window started has not read the document yet:
// `kind` 0, the navigator's histogram of the selected layer after a write of
// its opacity; 1, the Color Range sheet opened after such a write; 2, a scale
// of the top layer released; 3, the composite of such a write being made
// on a worker as the stroke lands, its events sent without a turn between;
// 4, a turn of the top layer by its knob released (its pixels turned on a
// worker; a stroke released before they land lands right after them); 5,
// the same with the stroke on the top layer's mask, picked as the turn is
// made (the layer turned with a white mask linked). For
// 0-2, 4 and 5 the window's file-read workers are held busy from the holder's
// start to the stroke's end, so that the holder's task is sure to wait (as it does behind a
// composite on a loaded machine), and let go after. The longest turn of the
// stroke (its press, moves and release, and the turns right after), how many
// strokes copied their layer whole before painting, and the whole-canvas
// composites the window's thread made over the scale's or turn's drag and
// over the stroke; for 2, 4 and 5, the drag's longest turn too (its press,
// moves and release, and the turns until the stroke) and the wall time
// from its release to the stroke's end (for 4 and 5, to the stroke landed
// after the turn, and the longest turn while it waits to), the turns between held
// equal. Between rounds, outside the measure, the window settles,
// a turn and its stroke are undone and the holder is put back.

#include "LargeCanvasWindow.h"

#include "canvas/ImageEditorRotationHandleHitRegion.h"
#include "document/ImageEditorLentDocument.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QAction>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <thread>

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
    const bool turns = kind == 4 || kind == 5;
    if (kind == 5)
        editor.model.document.modify([](ImageEditorDocument& document) {
            QImage white(besideSide, besideSide, workingFormat);
            white.fill(Qt::white);
            document.layers.editBack().setMask(PlatformImage(std::move(white)));
        });
    if (kind == 0)
        editor.model.readouts.selectedHistogramSource = ImageEditorHistogramSource::selectedLayer;
    editor.longestTurnFor(900);
    QThreadPool& workers = ImageEditorWorkerPools::fileReads();
    QSemaphore held;
    bench::EventLoopTurn drag;
    QElapsedTimer released;
    double releaseToStrokeEnd = 0;
    bench::EventLoopTurn stroke;
    bench::EventLoopTurn landing;
    std::int64_t copies = 0;
    std::int64_t dragComposites = 0;
    std::int64_t strokeComposites = 0;
    int round = 0;
    for (auto _ : state) {
        const int threads = kind == 3 ? 0 : workers.maxThreadCount();
        for (int i = 0; i < threads; ++i)
            workers.start([&held] { held.acquire(); });
        const std::int64_t beforeDrag = wholeCanvasCompositesMadeHere();
        if (kind == 2 || turns) {
            editor.model.tool.selectedTool = ImageEditorTool::move;
            editor.longestTurnFor(0);
            const QRectF frame = editor.model.document.get().layers.back().frame;
            const QRectF box(editor.viewAt(frame.topLeft()), editor.viewAt(frame.bottomRight()));
            // A scale by the corner handle where the last round left it, in
            // by 200 points, then out again (pressed anywhere else, the drag
            // would move the layer); a sixth of a turn by the knob, about the
            // layer's centre.
            const QPointF corner = box.bottomRight();
            const QPointF inwards =
                (editor.viewAt(QPointF(200, 200)) - editor.viewAt(QPointF(0, 0))) * (round % 2 == 0 ? -1 : 1);
            const QPointF pivot = box.center();
            const double radius = pivot.y() - ImageEditorRotationHandleHitRegion::handleCenter(box).y();
            const auto gripAt = [&](double t) {
                if (kind == 2)
                    return corner + inwards * t;
                const double angle = -std::numbers::pi / 2 + std::numbers::pi / 6 * t;
                return pivot + QPointF(std::cos(angle), std::sin(angle)) * radius;
            };
            drag.take(editor.sendInView(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, gripAt(0)));
            for (int i = 1; i <= 4; ++i) {
                drag.take(editor.sendInView(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, gripAt(i / 4.0)));
                drag.take(editor.longestTurnFor(0));
            }
            released.start();
            drag.take(editor.sendInView(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, gripAt(1)));
            const QRectF now = editor.model.document.get().layers.back().frame;
            if (kind == 2 ? now.size() == frame.size() : now == frame) {
                state.SkipWithError("the drag did not scale or turn the layer");
                held.release(threads);
                return;
            }
        } else {
            ImageEditorEdit edit(editor.model);
            ImageEditorLayer& top = edit.document().layers.editBack();
            top.opacity = top.opacity > 0.7 ? 0.5 : 0.8;
            edit.commit(QStringLiteral("Opacity"), QStringLiteral("Opacity changed"));
        }
        drag.take(editor.longestTurnFor(0));
        if (kind == 1)
            colorRange->trigger();
        if (kind == 3) {
            // The composite's worker has begun.
            editor.model.tool.selectedTool = ImageEditorTool::brush;
            QThread::msleep(10);
        } else {
            drag.take(editor.longestTurnFor(50));
            if (kind == 5)
                editor.model.readouts.isEditingLayerMask = true;
            editor.model.tool.selectedTool = ImageEditorTool::brush;
            drag.take(editor.longestTurnFor(0));
        }
        const std::int64_t before = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
        const std::int64_t beforeStroke = wholeCanvasCompositesMadeHere();
        dragComposites += beforeStroke - beforeDrag;
        const QPointF from(300 + 150 * (round % 8), 400 + 300 * (round % 5));
        stroke.take(editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from));
        for (int i = 1; i <= 10; ++i) {
            stroke.take(editor.send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + QPointF(30 * i, 0)));
            if (kind != 3)
                stroke.take(editor.longestTurnFor(0));
        }
        stroke.take(editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, from + QPointF(300, 0)));
        stroke.take(editor.longestTurnFor(0));
        // A stroke released while the turn is made lands after it. Idle
        // between turns, the window's thread sleeps as an event loop's does
        // rather than spin beside the turn's worker.
        while (isWaitingForLayerTurn(editor.model)) {
            QThread::msleep(2);
            landing.take(editor.tracedTurn([] { QApplication::processEvents(QEventLoop::AllEvents); }));
        }
        if (released.isValid())
            releaseToStrokeEnd += double(released.nsecsElapsed()) / 1e6;
        copies += ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting() - before;
        strokeComposites += wholeCanvasCompositesMadeHere() - beforeStroke;
        state.PauseTiming();
        held.release(threads);
        workers.waitForDone();
        editor.longestTurnFor(600);
        if (turns) {
            // The stroke and the turn, so that each round turns the layer
            // as it began rather than one grown by the turns before.
            editor.model.readouts.isEditingLayerMask = false;
            editor.model.undo();
            editor.model.undo();
            workers.waitForDone();
            editor.longestTurnFor(600);
        }
        if (kind == 1) {
            editor.model.selectionSettings.isColorRangeSheetPresented = false;
            editor.longestTurnFor(200);
        }
        state.ResumeTiming();
        ++round;
    }
    if (kind == 2 || turns) {
        state.counters["drag_ms"] = drag.wall;
        state.counters["drag_cpu_ms"] = drag.cpu;
        state.counters["release_to_stroke_end_ms"] =
            releaseToStrokeEnd / double(std::max<std::int64_t>(state.iterations(), 1));
    }
    if (turns) {
        state.counters["landing_ms"] = landing.wall;
        state.counters["landing_cpu_ms"] = landing.cpu;
    }
    state.counters["stroke_ms"] = stroke.wall;
    state.counters["stroke_cpu_ms"] = stroke.cpu;
    state.counters["strokes_copying_the_layer"] = double(copies);
    state.counters["drag_composites_here"] = double(dragComposites);
    state.counters["stroke_composites_here"] = double(strokeComposites);
}
BENCHMARK(BM_WindowStrokeBesideAWorker)
    ->ArgNames({"kind"})
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// A reading of the whole document lent to a thread of its own that hears
// its stop `late` after it is asked, as a worker a loaded host runs a tick
// in ten hears it.
class LateStoppingReading {
public:
    LateStoppingReading(const ImageEditorDocument& document, std::chrono::milliseconds late)
        : lent_(ImageEditorLentDocument::lend(document))
    {
        std::atomic<bool> begun = false;
        reader_ = std::thread([this, late, &begun] {
            const std::optional<ImageEditorLentDocument::Reading> read = lent_->read();
            begun = true;
            while (!lent_->wasReclaimed() && !ended_.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!ended_.load())
                std::this_thread::sleep_for(late);
        });
        while (!begun.load())
            std::this_thread::yield();
    }
    ~LateStoppingReading()
    {
        ended_ = true;
        reader_.join();
    }
    LateStoppingReading(const LateStoppingReading&) = delete;
    LateStoppingReading& operator=(const LateStoppingReading&) = delete;

private:
    std::shared_ptr<ImageEditorLentDocument> lent_;
    std::atomic<bool> ended_ = false;
    std::thread reader_;
};

// An undo and then a redo of a brush stroke on the top layer of the same
// 4096 × 4096 document of ten layers, each asked from the Edit menu while a
// reading of the document lent to a worker has yet to stop: `kind` 0, the
// navigator's histogram of the selected layer, which the stroke's landing
// and each step's ask for (the step asked a turn after the stroke landed,
// the redo after the undo's turns); 1, a reading held from before the step
// until 40 ms after the step asks it to stop. The longest turn of a step
// (its ask, the turns until it has landed and those 20 ms after), the wall
// time from its ask to its landing, and per step the writers' waits for a
// reading and the bytes of layers made again from the history's tiles. The
// stroke, made between rounds outside the measure, is held equal.
void BM_WindowStepBesideAReading(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(10, true);
    const std::int64_t kind = state.range(0);
    QAction* undo = editor.window.findChild<QAction*>(QStringLiteral("imageEditor.action.undo"));
    QAction* redo = editor.window.findChild<QAction*>(QStringLiteral("imageEditor.action.redo"));
    if (!undo || !redo) {
        state.SkipWithError("no Undo or Redo item");
        return;
    }
    editor.model.readouts.selectedHistogramSource = ImageEditorHistogramSource::selectedLayer;
    editor.model.brush.brushSize = 25;
    editor.model.tool.selectedTool = ImageEditorTool::brush;
    editor.longestTurnFor(900);
    const auto strokeAt = [&](QPointF from) {
        editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        for (int i = 1; i <= 10; ++i) {
            editor.send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + QPointF(30 * i, 0));
            editor.longestTurnFor(0);
        }
        editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, from + QPointF(300, 0));
        while (isWaitingForLayerTurn(editor.model)) {
            QThread::msleep(2);
            QApplication::processEvents(QEventLoop::AllEvents);
        }
    };
    // The first stroke after the document was set may rightly copy.
    strokeAt(QPointF(200, 200));
    editor.longestTurnFor(600);
    bench::EventLoopTurn step;
    double askToLanded = 0;
    std::int64_t waits = 0;
    std::int64_t madeAgain = 0;
    std::int64_t steps = 0;
    std::int64_t stepsLandingLater = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        strokeAt(QPointF(300 + 150 * (round % 8), 400 + 300 * (round % 5)));
        // A turn for the histogram's reading to begin.
        editor.longestTurnFor(0);
        state.ResumeTiming();
        for (QAction* action : {undo, redo}) {
            std::optional<LateStoppingReading> reading;
            if (kind == 1)
                reading.emplace(editor.model.document.get(), std::chrono::milliseconds(40));
            const std::int64_t waitsBefore = ImageEditorLentDocument::writerWaits();
            const std::int64_t madeBefore = retainedBitmapBytesMadeAgain();
            QElapsedTimer asked;
            asked.start();
            step.take(editor.tracedTurn([action] { action->trigger(); }));
            stepsLandingLater += isWaitingForLayerTurn(editor.model) ? 1 : 0;
            // Idle between turns, the window's thread sleeps as an event
            // loop's does rather than spin beside the reading.
            while (isWaitingForLayerTurn(editor.model)) {
                QThread::msleep(1);
                step.take(editor.tracedTurn([] { QApplication::processEvents(QEventLoop::AllEvents); }));
            }
            askToLanded += double(asked.nsecsElapsed()) / 1e6;
            step.take(editor.longestTurnFor(20));
            waits += ImageEditorLentDocument::writerWaits() - waitsBefore;
            madeAgain += retainedBitmapBytesMadeAgain() - madeBefore;
            ++steps;
        }
        state.PauseTiming();
        editor.longestTurnFor(300);
        state.ResumeTiming();
        ++round;
    }
    const double perStep = double(std::max<std::int64_t>(steps, 1));
    state.counters["step_ms"] = step.wall;
    state.counters["step_cpu_ms"] = step.cpu;
    state.counters["ask_to_landed_ms"] = askToLanded / perStep;
    state.counters["waits_per_step"] = double(waits) / perStep;
    state.counters["made_again_mib_per_step"] = double(madeAgain) / perStep / double(1 << 20);
    state.counters["steps_landing_later"] = double(stepsLandingLater);
}
BENCHMARK(BM_WindowStepBesideAReading)
    ->ArgNames({"kind"})
    ->Arg(0)
    ->Arg(1)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
