// What a user transforming one full-canvas layer of a large document feels
// in a real editor window, as the longest turn of the event loop (wall and
// main-thread CPU) on the press, over the pointer moves (each followed by
// the frame that paints it), on the release and over the turns after it
// until the window is idle, a rotation's turn landed from its worker. A
// 4096 × 4096 document of `layers` full-canvas layers, the top one
// selected (or with `bottom` 1 the bottom one, the white background, with
// nothing under it and every other layer over it), the move tool's
// transform controls shown; with `above` 1, a group and a line of text over
// the layers (none reading what lies beneath), the same layer transformed;
// with `group` 1, 2 or 3 the top three layers in a group (1: composited as a
// unit at 80 % under a half-open mask; 2: passed through; 3: passed through
// under that mask) and the middle one
// of them transformed; with `group` 5 or 6 the group itself (5: composited
// as a unit at 80 %, without a mask; 6: passed through) selected and
// transformed whole, or with 8 or 9 composited as a unit at 80 % under the
// half-open mask, linked to it (8) or staying where it is (9); with `group` 7 the middle one transformed in a group
// composited as a unit at 80 % under the half-open mask, itself in one
// composited as a unit at 80 %; with `masked` 1 the transformed layer carrying a mask
// linked to it, half open over its top half, with `shape` 1 the
// transformed layer a full-canvas ellipse in its place, with `styled` 1
// the transformed layer casting a drop shadow, and with `text` 1 the
// transformed layer a line of large type in its place (the layers, the drag
// and the view held equal to the plain case; the knob is the transformed
// layer's own); with `navigator` 1, the navigator panel, histogram and all,
// open beside the canvas:
// - BM_WindowTransformDragTurns: a drag of the bottom-right scale handle
//   (`rotate` 0) or of the rotation knob (`rotate` 1), `steps` steps (60,
//   or 6 for a flick released before the layers around the dragged one are
//   composited for its picture), the whole canvas in view or, with
//   `actual_pixels` 1, at one pixel a pixel over the handle's part of the
//   canvas. Then the first hover over the transformed layer after it, with
//   auto-select on (the move tool's hit test reads its new content at the
//   paint). And the whole-canvas composites the window's thread made over
//   a drag, from its press to the composite after its release.
// - BM_WindowNudgeTurns: the right arrow held down, 30 repeats (each one a
//   nudge, followed by the frame that paints it), its release and the turns
//   after (any group masks landed from their worker); then the undo of the
//   last nudge and its redo, each with the turns after it. `group` as
//   above (8: the group under its linked mask nudged whole).
// One frame at 60 Hz is 16.7 ms: a turn longer than that is a lost frame.

#include "LargeCanvasWindow.h"

#include "canvas/ImageEditorLayerTransformPreview.h"
#include "canvas/ImageEditorRotationHandleHitRegion.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "editor/layers/ImageEditorGroupMaskLanding.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace nilt {
namespace {

using TransformTurn = bench::EventLoopTurn;
constexpr int transformSide = bench::LargeCanvasWindow::side;

// The large-canvas window with the move tool in hand, its transform controls
// shown, seen whole or at one pixel a pixel centred on `centre`, the top
// layer selected or the bottom one.
struct TransformWindow : bench::LargeCanvasWindow {
    TransformWindow(int layers, bool actualPixels, QPointF centre, bool bottom = false, bool above = false,
                    int group = 0, bool masked = false, bool shape = false, bool styled = false, bool text = false,
                    bool navigator = false, bool rescaled = false)
        : LargeCanvasWindow(layers, navigator)
    {
        if (text)
            model.document.modify([](ImageEditorDocument& document) {
                const std::size_t i = *document.layers.indexOf(*document.selectedLayerID);
                ImageEditorTextContent content;
                content.text = QStringLiteral("Large documents");
                content.fontSize = 420;
                content.color = {0.1, 0.2, 0.6, 1};
                ImageEditorLayer type =
                    ImageEditorLayer::text(QStringLiteral("type"), content, transformSide * 0.05, transformSide * 0.4);
                type.id = document.layers[i].id;
                document.layers.assign(i, std::move(type));
            });
        if (shape)
            model.document.modify([](ImageEditorDocument& document) {
                const std::size_t i = *document.layers.indexOf(*document.selectedLayerID);
                ImageEditorShapeContent content;
                content.kind = ImageEditorShapeKind::ellipse;
                content.fillColor = {0.8, 0.2, 0.1, 1};
                ImageEditorLayer ellipse = ImageEditorLayer::shape(QStringLiteral("ellipse"), content,
                                                                   QRectF(0, 0, transformSide, transformSide));
                ellipse.id = document.layers[i].id;
                document.layers.assign(i, std::move(ellipse));
            });
        if (above)
            addGroupAndTextAbove();
        if (group != 0)
            groupTopThree(group == 5 || group >= 8 ? 1
                          : group == 6             ? 2
                          : group == 7             ? 5
                                                   : group,
                          group < 5 || group >= 7);
        if (group == 5 || group == 6 || group >= 8)
            model.document.modify([group](ImageEditorDocument& document) {
                const QUuid whole =
                    *document.layers[std::size_t(*document.layers.indexOf(*document.selectedLayerID))].groupID;
                document.selectedLayerID = whole;
                document.selectedLayerIDs = {whole};
                document.layers.edit(*document.layers.indexOf(whole)).isMaskLinked = group != 9;
            });
        if (masked)
            model.document.modify([](ImageEditorDocument& document) {
                QImage mask(transformSide, transformSide, workingFormat);
                mask.fill(Qt::white);
                for (int y = 0; y < transformSide / 2; ++y)
                    std::fill_n(reinterpret_cast<QRgb*>(mask.scanLine(y)), transformSide, qRgba(128, 128, 128, 128));
                document.layers.edit(*document.layers.indexOf(*document.selectedLayerID))
                    .setMask(PlatformImage(std::move(mask)));
            });
        if (styled)
            model.document.modify([](ImageEditorDocument& document) {
                document.layers.edit(*document.layers.indexOf(*document.selectedLayerID)).style.edit().shadowEnabled =
                    true;
            });
        if (rescaled)
            model.document.modify([](ImageEditorDocument& document) {
                document.layers.edit(*document.layers.indexOf(*document.selectedLayerID)).frame =
                    QRectF(0, 0, transformSide * 0.9, transformSide * 0.9);
            });
        model.document.modify([bottom](ImageEditorDocument& document) {
            document.isGuideSnappingEnabled = false;
            document.areTransformControlsVisible = true;
            if (bottom) {
                document.selectedLayerID = document.layers.front().id;
                document.selectedLayerIDs = {document.layers.front().id};
            }
        });
        model.tool.selectedTool = ImageEditorTool::move;
        if (actualPixels) {
            zoomToActualPixels(model);
            centerCanvasOnPoint(model, centre.x(), centre.y());
        }
        longestTurnFor(500);
        // A layer's effects, text or a group's mask make the first composite
        // take longer than that on a loaded machine, and the window lays
        // itself out after it: the drag begins over the settled view.
        if (styled || text || group == 3 || group >= 7)
            longestTurnFor(1500);
    }

    // One pointer event at a point of the view.
    TransformTurn sendAtView(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at) const
    {
        return bench::timedTurn([&] {
            QMouseEvent event(type, at, surface->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(surface, &event);
        });
    }

    TransformTurn key(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, bool repeated) const
    {
        return bench::timedTurn([&] {
            QKeyEvent event(type, key, modifiers, QString(), repeated);
            QApplication::sendEvent(surface, &event);
        });
    }

    QRectF selectedFrame() const
    {
        const ImageEditorDocumentLayers& layers = model.document.get().layers;
        return layers[*layers.indexOf(*model.document.get().selectedLayerID)].frame;
    }
};

void reportTransformTurn(benchmark::State& state, const char* name, const TransformTurn& turn)
{
    state.counters[std::string(name) + "_ms"] = turn.wall;
    state.counters[std::string(name) + "_cpu_ms"] = turn.cpu;
}

void BM_WindowTransformDragTurns(benchmark::State& state)
{
    const bool rotates = state.range(1) != 0;
    const bool actualPixels = state.range(2) != 0;
    const bool bottom = state.range(3) != 0;
    const int steps = int(state.range(4));
    // At one pixel a pixel, the view shows the part of the canvas the grip
    // sits on: the top edge's middle for the knob, the corner for the handle.
    const QPointF shown = rotates ? QPointF(transformSide / 2.0, 0) : QPointF(transformSide, transformSide);
    TransformWindow editor(int(state.range(0)), actualPixels, shown, bottom, state.range(5) != 0, int(state.range(6)),
                           state.range(7) != 0, state.range(8) != 0, state.range(9) != 0, state.range(10) != 0,
                           state.range(11) != 0, state.range(12) != 0);
    const QRectF frame = editor.selectedFrame();
    const QPointF corner = editor.viewAt(frame.bottomRight());
    const QPointF knob =
        ImageEditorRotationHandleHitRegion::handleCenter(QRectF(editor.viewAt(frame.topLeft()), corner));
    const QPointF pivot = editor.viewAt(frame.center());
    const double radius = std::hypot(knob.x() - pivot.x(), knob.y() - pivot.y());
    // Fitted, a quarter of the side in and a sixth of a turn; at one pixel
    // a pixel, what the view shows.
    const QPointF inwards = actualPixels ? QPointF(-240, -120) : (pivot - corner) / 2;
    const double turn = actualPixels ? 240 / radius : std::numbers::pi / 6;
    const auto stepAt = [&](int i) {
        const double t = i / double(steps);
        if (!rotates)
            return corner + inwards * t;
        const double angle = -std::numbers::pi / 2 + turn * t;
        return pivot + QPointF(std::cos(angle), std::sin(angle)) * radius;
    };
    // Over the transformed layer: its middle, or the part of it the view
    // shows nearest to that.
    const QRectF inView = QRectF(QPointF(0, 0), QSizeF(editor.surface->size())).adjusted(50, 50, -50, -50);
    const QPointF hoverAt(std::clamp(pivot.x() + 3, inView.left(), inView.right()),
                          std::clamp(pivot.y() + 5, inView.top(), inView.bottom()));
    const QRectF before = editor.selectedFrame();
    TransformTurn press;
    TransformTurn moves;
    TransformTurn release;
    TransformTurn afterRelease;
    TransformTurn hover;
    std::int64_t composites = 0;
    std::int64_t laid = 0;
    for (auto _ : state) {
        const std::int64_t compositedBefore = wholeCanvasCompositesMadeHere();
        const std::int64_t laidBefore = transformPicturesLaid();
        press.take(editor.sendAtView(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, stepAt(0))
                   + TransformWindow::longestTurnFor(0));
        for (int i = 1; i <= steps; ++i) {
            moves.take(editor.sendAtView(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, stepAt(i)));
            // A frame between events paints the move.
            moves.take(TransformWindow::longestTurnFor(0));
        }
        laid += transformPicturesLaid() - laidBefore;
        release.take(editor.sendAtView(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, stepAt(steps)));
        // A rotation's turn, or a scaled group's linked masks, land from
        // their worker, however long it takes on a loaded machine; then the
        // composite after them.
        while (isLayerTurnBeingMade(editor.model) || areGroupMasksBeingMapped(editor.model))
            afterRelease.take(TransformWindow::longestTurnFor(50));
        afterRelease.take(TransformWindow::longestTurnFor(600));
        composites += wholeCanvasCompositesMadeHere() - compositedBefore;
        state.PauseTiming();
        editor.model.tool.isMoveToolAutoSelectEnabled = true;
        state.ResumeTiming();
        hover.take(editor.sendAtView(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, hoverAt)
                   + TransformWindow::longestTurnFor(0));
        state.PauseTiming();
        editor.model.tool.isMoveToolAutoSelectEnabled = false;
        if (editor.selectedFrame() == before) {
            state.SkipWithError("the drag left the layer as it was");
            return;
        }
        editor.model.undo();
        TransformWindow::longestTurnFor(300);
        state.ResumeTiming();
    }
    reportTransformTurn(state, "press", press);
    reportTransformTurn(state, "moves", moves);
    reportTransformTurn(state, "release", release);
    reportTransformTurn(state, "after_release", afterRelease);
    reportTransformTurn(state, "hover", hover);
    // Those the window's thread made from the press until the composite
    // after the release, a drag.
    state.counters["composites_here"] = double(composites) / double(std::max<std::int64_t>(state.iterations(), 1));
    // The moves' pictures laid over the backdrop: none where the drag ended
    // before its backdrop landed on a loaded host (the composite it began
    // with showed throughout), and then `moves` says nothing of what a
    // step's picture costs.
    state.counters["pictures_laid"] = double(laid) / double(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_WindowTransformDragTurns)
    ->ArgNames({"layers", "rotate", "actual_pixels", "bottom", "steps", "above", "group", "masked", "shape", "styled",
                "text", "navigator", "rescaled"})
    ->Args({10, 0, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 1, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 1, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 0, 1, 60, 0, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 1, 60, 0, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 1, 1, 60, 0, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 1, 1, 60, 0, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 0, 1, 6, 0, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 1, 6, 0, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 0, 0, 60, 1, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 60, 1, 0, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 0, 0, 60, 0, 1, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 60, 0, 1, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 0, 0, 60, 0, 2, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 60, 0, 2, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 0, 0, 60, 0, 3, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 60, 0, 3, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 0, 0, 60, 0, 5, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 60, 0, 5, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 0, 0, 60, 0, 6, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 60, 0, 6, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 0, 0, 60, 0, 7, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 60, 0, 7, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 0, 0, 60, 0, 8, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 60, 0, 8, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 0, 0, 60, 0, 9, 0, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 60, 0, 9, 0, 0, 0, 0, 0, 0})
    ->Args({10, 0, 0, 0, 60, 0, 0, 1, 0, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 60, 0, 0, 1, 0, 0, 0, 0, 0})
    ->Args({10, 0, 0, 0, 60, 0, 0, 0, 1, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 60, 0, 0, 0, 1, 0, 0, 0, 0})
    ->Args({10, 0, 0, 0, 60, 0, 0, 0, 0, 1, 0, 0, 0})
    ->Args({10, 0, 1, 0, 60, 0, 0, 0, 0, 1, 0, 0, 0})
    ->Args({10, 1, 0, 0, 60, 0, 0, 0, 0, 1, 0, 0, 0})
    ->Args({10, 1, 1, 0, 60, 0, 0, 0, 0, 1, 0, 0, 0})
    ->Args({10, 1, 0, 0, 60, 0, 0, 0, 0, 0, 1, 0, 0})
    ->Args({10, 0, 0, 0, 60, 0, 0, 0, 0, 0, 1, 0, 0})
    ->Args({10, 0, 0, 0, 60, 0, 0, 0, 0, 0, 0, 1, 0})
    ->Args({10, 1, 0, 0, 60, 0, 0, 0, 0, 0, 0, 1, 0})
    ->Args({10, 0, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 1})
    ->Args({10, 0, 0, 0, 60, 0, 0, 0, 0, 0, 0, 1, 1})
    ->Args({10, 1, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void BM_WindowNudgeTurns(benchmark::State& state)
{
    const bool actualPixels = state.range(1) != 0;
    TransformWindow editor(int(state.range(0)), actualPixels, QPointF(transformSide / 2.0, transformSide / 2.0),
                           state.range(2) != 0, state.range(3) != 0, int(state.range(4)));
    editor.surface->setFocus();
    TransformWindow::longestTurnFor(100);
    constexpr int repeats = 30;
    TransformTurn repeat;
    TransformTurn release;
    TransformTurn undo;
    TransformTurn redo;
    for (auto _ : state) {
        const QRectF before = editor.selectedFrame();
        for (int i = 0; i < repeats; ++i) {
            repeat.take(editor.key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, i > 0));
            // A frame between repeats paints the nudge.
            repeat.take(TransformWindow::longestTurnFor(0));
        }
        release.take(editor.key(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, false));
        // A group's linked masks land from their worker, however long it
        // takes on a loaded machine.
        while (areGroupMasksBeingMapped(editor.model))
            release.take(TransformWindow::longestTurnFor(50));
        release.take(TransformWindow::longestTurnFor(600));
        state.PauseTiming();
        if (editor.selectedFrame() != before.translated(repeats, 0)) {
            state.SkipWithError(QStringLiteral("the nudges moved the layer to %1")
                                    .arg(editor.selectedFrame().x())
                                    .toStdString()
                                    .c_str());
            return;
        }
        state.ResumeTiming();
        undo.take(editor.key(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, false)
                  + TransformWindow::longestTurnFor(600));
        (void)editor.key(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier, false);
        redo.take(editor.key(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, false)
                  + TransformWindow::longestTurnFor(600));
        (void)editor.key(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, false);
        state.PauseTiming();
        if (editor.selectedFrame() != before.translated(repeats, 0)) {
            state.SkipWithError("the undo and redo left the layer elsewhere");
            return;
        }
        // Back to where the repeats began, for the next round.
        while (editor.selectedFrame() != before && editor.model.canUndo())
            editor.model.undo();
        TransformWindow::longestTurnFor(300);
        state.ResumeTiming();
    }
    reportTransformTurn(state, "repeat", repeat);
    reportTransformTurn(state, "release", release);
    reportTransformTurn(state, "undo", undo);
    reportTransformTurn(state, "redo", redo);
}
BENCHMARK(BM_WindowNudgeTurns)
    ->ArgNames({"layers", "actual_pixels", "bottom", "above", "group"})
    ->Args({10, 0, 0, 0, 0})
    ->Args({10, 1, 0, 0, 0})
    ->Args({10, 0, 1, 0, 0})
    ->Args({10, 1, 1, 0, 0})
    ->Args({10, 0, 0, 1, 0})
    ->Args({10, 0, 0, 0, 8})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
