// What a user dragging layers with the move tool on a large document feels
// in a real editor window: the longest turn of the event loop on the press,
// over the pointer moves of the drag (each followed by the frame that paints
// it), on the release and over the turns after it until the window is idle.
// A 4096 × 4096 document of `layers` full-canvas layers (a white background,
// half-transparent flat colours above it); the top `moved` layers (with
// `bottom` 1, the bottom ones, the background among them, nothing under
// them) are selected and dragged 60 steps across a quarter of the canvas, the whole
// canvas in view (or with `actual_pixels` 1, at one pixel a pixel, across
// part of what shows); then its undo, with the turns after it. With `above`
// 1, a group and a line of text lie over the layers (none reading what lies
// beneath), the top `moved` full-canvas layers still the ones dragged. With
// `masked` 1, the dragged layers carry a mask linked to them, half open over
// their top half (what lies beneath and above, the drag and the view held
// equal to the unmasked case). With `group` 1 or 2, the top three layers
// lie in a group (1: composited as a unit at 80 % under a half-open mask; 2:
// passed through) and the middle one of them is dragged, one of the group's
// layers under it and one over it (the layers, the drag and the view held
// equal to the ungrouped case, but for which layer moves); with `group` 3
// or 4 the group itself (3: composited as a unit at 80 %, without a mask;
// 4: passed through) is selected and dragged whole; with `group` 5 the
// middle one dragged in a group passed through under the half-open mask,
// with 6 that group in one composited as a unit at 80 %, and with 7 in a
// group composited as a unit at 80 % under that mask, itself in one
// composited as a unit at 80 %; with `group` 8 or 9 the group composited as
// a unit at 80 % under the half-open mask dragged whole, its mask linked to
// it (8) or staying where it is (9). With `scaled` 1, the dragged layer is
// drawn scaled, resampled into a frame three quarters of the canvas's side
// and off the pixel grid, as a scale drag leaves it (its pixels, the layers
// under and over it, the drag and the view held equal to the plain case);
// with `navigator` 1, the navigator panel, histogram and all, is open beside
// the canvas. Besides the turns, the whole-canvas composites the window's
// thread made over a drag, from its press to the composite after its
// release.
// One frame at 60 Hz is 16.7 ms: a turn longer than that is a lost frame.

#include "LargeCanvasWindow.h"

#include "canvas/ImageEditorZoomOperations.h"
#include "editor/layers/ImageEditorGroupMaskLanding.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace nilt {
namespace {

using DragTurn = bench::EventLoopTurn;
constexpr int dragSide = bench::LargeCanvasWindow::side;

// The large-canvas window with the move tool in hand and the top `moved`
// layers selected, or the bottom ones.
struct LayerDragWindow : bench::LargeCanvasWindow {
    LayerDragWindow(int layers, int moved, bool bottom, bool above, bool masked, int group, bool scaled, bool navigator)
        : LargeCanvasWindow(layers, navigator)
    {
        if (above)
            addGroupAndTextAbove();
        model.document.modify([&](ImageEditorDocument& document) {
            document.isGuideSnappingEnabled = false;
            document.selectedLayerIDs.clear();
            const int first = bottom ? 0 : layers - moved;
            for (int i = first; i < first + moved; ++i) {
                document.selectedLayerIDs.insert(document.layers[std::size_t(i)].id);
                if (masked) {
                    QImage mask(dragSide, dragSide, workingFormat);
                    mask.fill(Qt::white);
                    for (int y = 0; y < dragSide / 2; ++y)
                        std::fill_n(reinterpret_cast<QRgb*>(mask.scanLine(y)), dragSide, qRgba(128, 128, 128, 128));
                    document.layers.edit(std::size_t(i)).setMask(PlatformImage(std::move(mask)));
                }
                if (scaled)
                    document.layers.edit(std::size_t(i)).frame = QRectF(0.5, 0.25, dragSide * 0.75, dragSide * 0.75);
            }
            document.selectedLayerID = document.layers[std::size_t(first)].id;
        });
        if (group != 0)
            groupTopThree(group == 3 || group >= 8 ? 1
                          : group == 4             ? 2
                          : group >= 5             ? group - 2
                                                   : group,
                          group < 3 || group >= 8);
        if (group == 3 || group == 4 || group >= 8)
            model.document.modify([group](ImageEditorDocument& document) {
                const QUuid whole =
                    *document.layers[std::size_t(*document.layers.indexOf(*document.selectedLayerID))].groupID;
                document.selectedLayerID = whole;
                document.selectedLayerIDs = {whole};
                document.layers.edit(*document.layers.indexOf(whole)).isMaskLinked = group != 9;
            });
        model.tool.selectedTool = ImageEditorTool::move;
        // Every layer covers the press: picking would take the top one.
        model.tool.isMoveToolAutoSelectEnabled = !bottom && !above && group == 0;
    }
};

void BM_WindowLayerDragTurns(benchmark::State& state)
{
    const int moved = int(state.range(1));
    const bool actualPixels = state.range(2) != 0;
    const bool bottom = state.range(3) != 0;
    LayerDragWindow editor(int(state.range(0)), moved, bottom, state.range(4) != 0, state.range(5) != 0,
                           int(state.range(6)), state.range(7) != 0, state.range(8) != 0);
    const auto movedAt = [&] {
        const ImageEditorDocument& document = editor.model.document.get();
        return document.layers[*document.layers.indexOf(*document.selectedLayerID)].frame.topLeft();
    };
    if (actualPixels)
        zoomToActualPixels(editor.model);
    LayerDragWindow::longestTurnFor(500);
    // A masked group makes the first composite take longer than that on a
    // loaded machine, and the window lays itself out after it: the drag
    // begins over the settled view.
    if (state.range(6) >= 5)
        LayerDragWindow::longestTurnFor(1500);
    DragTurn press;
    DragTurn moves;
    DragTurn release;
    DragTurn afterRelease;
    DragTurn undo;
    constexpr int steps = 60;
    // Off the centre, where the transform's reference point marker takes the
    // press; at one pixel a pixel, within the part of the canvas shown.
    const QPointF start =
        actualPixels ? QPointF(dragSide * 0.47, dragSide * 0.48) : QPointF(dragSide * 0.35, dragSide * 0.4);
    const QPointF travel = actualPixels ? QPointF(240, 120) : QPointF(dragSide / 4.0, dragSide / 8.0);
    const QPointF before = movedAt();
    std::int64_t composites = 0;
    for (auto _ : state) {
        const std::int64_t compositedBefore = wholeCanvasCompositesMadeHere();
        press.take(editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start)
                   + LayerDragWindow::longestTurnFor(0));
        for (int i = 1; i <= steps; ++i) {
            moves.take(
                editor.send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + travel * (i / double(steps))));
            // A frame between events paints the move.
            moves.take(LayerDragWindow::longestTurnFor(0));
        }
        release.take(editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, start + travel));
        // A group's linked masks land from their worker, however long it
        // takes on a loaded machine; then the composite after them.
        while (areGroupMasksBeingMapped(editor.model))
            afterRelease.take(LayerDragWindow::longestTurnFor(50));
        afterRelease.take(LayerDragWindow::longestTurnFor(600));
        composites += wholeCanvasCompositesMadeHere() - compositedBefore;
        state.PauseTiming();
        const QPointF landed = movedAt();
        if ((landed - before - travel).manhattanLength() > 2) {
            state.SkipWithError(QStringLiteral("the drag landed the layer at %1, %2")
                                    .arg(landed.x())
                                    .arg(landed.y())
                                    .toStdString()
                                    .c_str());
            return;
        }
        // The undo soon after the release, as a user takes a drag back.
        undo.take(LayerDragWindow::tracedTurn([&] { editor.model.undo(); }));
        undo.take(LayerDragWindow::longestTurnFor(300));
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
    report("undo", undo);
    state.counters["composites_here"] = double(composites) / double(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_WindowLayerDragTurns)
    ->ArgNames({"layers", "moved", "actual_pixels", "bottom", "above", "masked", "group", "scaled", "navigator"})
    ->Args({4, 1, 0, 0, 0, 0, 0, 0, 0})
    ->Args({4, 2, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 2, 0, 0, 0, 0, 0, 0, 0})
    ->Args({4, 1, 1, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 1, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 1, 0, 0, 0, 0, 0, 1})
    ->Args({10, 1, 0, 1, 0, 0, 0, 0, 0})
    ->Args({10, 1, 1, 1, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 1, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 1, 1, 0, 0, 0})
    ->Args({10, 1, 0, 0, 0, 0, 1, 0, 0})
    ->Args({10, 1, 0, 0, 0, 0, 2, 0, 0})
    ->Args({10, 1, 0, 0, 0, 0, 3, 0, 0})
    ->Args({10, 1, 0, 0, 0, 0, 4, 0, 0})
    ->Args({10, 1, 0, 0, 0, 0, 5, 0, 0})
    ->Args({10, 1, 0, 0, 0, 0, 6, 0, 0})
    ->Args({10, 1, 0, 0, 0, 0, 7, 0, 0})
    ->Args({10, 1, 0, 0, 0, 0, 8, 0, 0})
    ->Args({10, 1, 0, 0, 0, 0, 9, 0, 0})
    ->Args({10, 1, 1, 0, 0, 0, 1, 0, 0})
    ->Args({10, 1, 0, 0, 0, 0, 0, 1, 0})
    ->Args({10, 1, 0, 0, 0, 0, 0, 1, 1})
    ->Args({10, 1, 1, 0, 0, 0, 0, 1, 0})
    ->Args({10, 1, 0, 0, 0, 0, 0, 0, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
