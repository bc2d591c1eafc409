// What a user dragging layers with the move tool on a large document feels
// in a real editor window: the longest turn of the event loop on the press,
// over the pointer moves of the drag (each followed by the frame that paints
// it), on the release and over the turns after it until the window is idle.
// A 4096 × 4096 document of `layers` full-canvas layers (a white background,
// half-transparent flat colours above it); the top `moved` layers are
// selected and dragged 60 steps across a quarter of the canvas. One frame at
// 60 Hz is 16.7 ms: a turn longer than that is a lost frame.

#include "EventLoopTurn.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>

namespace nilt {
namespace {

constexpr int dragSide = 4096;

using DragTurn = bench::EventLoopTurn;

struct LayerDragWindow {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    NiltEditorWindow window{defaults};
    ImageEditorViewModel& model = window.viewModel();
    ImageEditorCanvasView* canvas = nullptr;
    QWidget* surface = nullptr;

    LayerDragWindow(int layers, int moved)
    {
        window.resize(1400, 900);
        window.show();
        QApplication::processEvents();
        ImageEditorDocument document = model.document.get();
        document.canvasSize = QSizeF(dragSide, dragSide);
        document.isGuideSnappingEnabled = false;
        document.layers.clear();
        for (int i = 0; i < layers; ++i) {
            ImageEditorLayer layer =
                ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(dragSide, dragSide));
            QImage pixels(dragSide, dragSide, workingFormat);
            pixels.fill(i == 0 ? QColor(Qt::white) : QColor::fromHsv((i * 37) % 360, 180, 200, 128));
            layer.image = PlatformImage(std::move(pixels));
            document.layers.push_back(std::move(layer));
        }
        std::set<QUuid> selected;
        for (int i = layers - moved; i < layers; ++i)
            selected.insert(document.layers[std::size_t(i)].id);
        document.selectedLayerID = document.layers.back().id;
        document.selectedLayerIDs = selected;
        model.document = std::move(document);
        model.tool.selectedTool = ImageEditorTool::move;
        canvas = window.workspace().editorView()->rootLayout()->canvasView();
        surface = canvas->surface();
    }

    DragTurn send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF canvasPoint) const
    {
        const QPointF at =
            mapPointThroughCanvasRect(model, ImageEditorCanvasGeometry::viewPoint, canvasPoint, canvas->viewSize());
        return bench::timedTurn([&] {
            QMouseEvent event(type, at, surface->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(surface, &event);
        });
    }

    // Turns the event loop at least once and for `forMs`, and gives the
    // longest turn.
    static DragTurn longestTurnFor(int forMs)
    {
        DragTurn longest;
        QElapsedTimer idle;
        idle.start();
        do {
            longest.take(bench::timedTurn([] { QApplication::processEvents(QEventLoop::AllEvents); }));
        } while (idle.elapsed() < forMs);
        return longest;
    }
};

void BM_WindowLayerDragTurns(benchmark::State& state)
{
    const int moved = int(state.range(1));
    LayerDragWindow editor(int(state.range(0)), moved);
    LayerDragWindow::longestTurnFor(500);
    DragTurn press;
    DragTurn moves;
    DragTurn release;
    DragTurn afterRelease;
    constexpr int steps = 60;
    // Off the centre, where the transform's reference point marker takes the press.
    const QPointF start(dragSide * 0.35, dragSide * 0.4);
    const QPointF travel(dragSide / 4.0, dragSide / 8.0);
    const QPointF before = editor.model.document.get().layers.back().frame.topLeft();
    for (auto _ : state) {
        press.take(editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start)
                   + LayerDragWindow::longestTurnFor(0));
        for (int i = 1; i <= steps; ++i) {
            moves.take(
                editor.send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + travel * (i / double(steps))));
            // A frame between events paints the move.
            moves.take(LayerDragWindow::longestTurnFor(0));
        }
        release.take(editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, start + travel));
        afterRelease.take(LayerDragWindow::longestTurnFor(600));
        state.PauseTiming();
        const QPointF landed = editor.model.document.get().layers.back().frame.topLeft();
        if ((landed - before - travel).manhattanLength() > 2) {
            state.SkipWithError(QStringLiteral("the drag landed the layer at %1, %2")
                                    .arg(landed.x())
                                    .arg(landed.y())
                                    .toStdString()
                                    .c_str());
            return;
        }
        editor.model.undo();
        LayerDragWindow::longestTurnFor(300);
        state.ResumeTiming();
    }
    const auto report = [&](const char* name, const DragTurn& turn) {
        state.counters[std::string(name) + "_ms"] = turn.wall;
        state.counters[std::string(name) + "_cpu_ms"] = turn.cpu;
    };
    report("press", press);
    report("moves", moves);
    report("release", release);
    report("after_release", afterRelease);
}
BENCHMARK(BM_WindowLayerDragTurns)
    ->ArgNames({"layers", "moved"})
    ->Args({4, 1})
    ->Args({4, 2})
    ->Args({10, 1})
    ->Args({10, 2})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
