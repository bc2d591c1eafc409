// A brush stroke as the canvas drives it: 300 pointer moves over a
// 4096 × 4096 layer through a real editor window's canvas, then the release
// that commits the stroke as one undo step. A 120 Hz pointer leaves 8.3 ms
// per event, so the worst move is what counts; the counters report it and
// the commit (the release) beside the whole stroke's time. The first move
// also carries whatever the press left for the next turn, so it is reported
// on its own; the bytes only the history keeps for the step are reported
// too (copied tiles and bitmaps nothing else holds), counted after the turn
// in which the history tiles what it alone holds.
//
// Each stroke is the first after an undo (argument 0) or after an undo and
// a redo (argument 1), as strokes are when a user steps back to try again:
// the layer is then a bitmap the history made again, from tiles or handed
// back whole. The tiles the history compares with an earlier version while
// the stroke is committed, and while the undo after it retains and settles
// the stroke's document, are counted beside the release's time (a 4096 ×
// 4096 layer has 4096 of them).

#include "canvas/ImageEditorCanvasMapping.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedMemory.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace nilt {
namespace {

void brushStrokeOnLargeLayer(benchmark::State& state)
{
    const bool afterRedo = state.range(0) == 1;
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    NiltEditorWindow window(defaults);
    window.resize(1400, 900);
    window.show();
    QApplication::processEvents();

    ImageEditorViewModel& model = window.viewModel();
    QImage bitmap(4096, 4096, workingFormat);
    bitmap.fill(Qt::white);
    ImageEditorDocument document = model.document.get();
    document.canvasSize = QSizeF(4096, 4096);
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(4096, 4096));
    layer.image = PlatformImage(bitmap);
    document.layers.push_back(layer);
    document.selectedLayerID = layer.id;
    document.selectedLayerIDs = {layer.id};
    model.document = std::move(document);
    // The pixels are the document's alone, as those of a layer made in the
    // window are: a second holder would make every stroke copy the layer.
    bitmap = QImage();
    layer.image = PlatformImage();
    model.tool.selectedTool = ImageEditorTool::brush;
    model.brush.brushSize = 40;
    QApplication::processEvents();

    ImageEditorCanvasView& canvas = *window.workspace().editorView()->rootLayout()->canvasView();
    QWidget* surface = canvas.surface();
    const auto viewAt = [&](double x, double y) {
        return mapPointThroughCanvasRect(model, ImageEditorCanvasGeometry::viewPoint, {x, y}, canvas.viewSize());
    };
    // Deferred work of the last edit (thumbnails, panels on timers) runs
    // here, outside the timed stroke.
    const auto drain = [] {
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 150)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at) {
        QMouseEvent event(type, at, surface->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    };

    // One stroke first, outside the timed ones: the window's first composite
    // of the large layer belongs to opening it, not to any stroke. Its
    // release is the first write to the layer as made, reported on its own.
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, viewAt(100, 100));
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, viewAt(120, 100));
    QApplication::processEvents();
    QElapsedTimer firstRelease;
    firstRelease.start();
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, viewAt(120, 100));
    const double firstReleaseMs = firstRelease.nsecsElapsed() / 1e6;
    model.undo();
    drain();
    if (afterRedo) {
        model.redo();
        drain();
    }
    // The pointer reaches the press point over the canvas, as a user's does:
    // the readouts' first read of the changed document is the hover's.
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, viewAt(300, 300));
    drain();

    double worstMove = 0;
    double commit = 0;
    double firstMove = 0;
    std::int64_t stepBytes = 0;
    std::int64_t comparedTiles = 0;
    std::vector<double> moves;
    for (auto _ : state) {
        QElapsedTimer timer;
        const std::int64_t retainedBefore = retainedBytes();
        const std::int64_t comparedBefore = retainedComparedTiles();
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, viewAt(300, 300));
        for (int i = 1; i <= 300; ++i) {
            const double t = i / 300.0;
            const QPointF at = viewAt(300 + 3400 * t, 300 + 1700 * (1 - std::cos(t * 6.283)));
            timer.start();
            send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at);
            // What a frame would do between events: paint what changed.
            QApplication::processEvents();
            moves.push_back(timer.nsecsElapsed() / 1e6);
            worstMove = std::max(worstMove, moves.back());
            if (i == 1)
                firstMove = std::max(firstMove, moves.back());
        }
        timer.start();
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, viewAt(3700, 300));
        commit += timer.nsecsElapsed() / 1e6;
        state.PauseTiming();
        // The history tiles the layer the stroke replaced once the release
        // has let go of it, in the next turn.
        QApplication::processEvents();
        stepBytes = retainedBytes() - retainedBefore;
        model.undo();
        drain();
        // The undo retains the stroke's document; the drain settles it.
        comparedTiles += retainedComparedTiles() - comparedBefore;
        if (afterRedo) {
            model.redo();
            drain();
        }
        send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, viewAt(300, 300));
        drain();
        state.ResumeTiming();
    }
    std::ranges::sort(moves);
    state.counters["worst_move_ms"] = worstMove;
    state.counters["median_move_ms"] = moves[moves.size() / 2];
    state.counters["p99_move_ms"] = moves[moves.size() * 99 / 100];
    state.counters["first_move_ms"] = firstMove;
    // The release and the tiles compared are means over the strokes.
    state.counters["commit_ms"] = commit / double(state.iterations());
    state.counters["first_stroke_release_ms"] = firstReleaseMs;
    state.counters["undo_steps"] = double(model.undoStack.size());
    state.counters["retained_step_kib"] = double(stepBytes) / 1024;
    state.counters["compared_tiles"] = double(comparedTiles) / double(state.iterations());
}
BENCHMARK(brushStrokeOnLargeLayer)->ArgName("after_redo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace nilt
