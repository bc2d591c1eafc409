// What a user feels moving the pointer over the canvas right after a write
// that changes most of a large document, with the navigator open beside it
// (its preview, histogram and colour readout): the longest turn of the
// event loop on the write, on the first pointer move after it (before the
// composite made on a worker lands), and over the turns after it until the
// window is idle. The writes: the top layer's opacity stepped and its blend
// mode switched between normal and multiply. A 4096 × 4096 document of
// `layers` full-canvas layers; the navigator and the canvas at fit zoom. The
// same in documents of other kinds.
// Then: a move drag seen at full size, its release and the turns after it;
// the navigator's histogram of the selected layer over writes; a magic wand
// click right after a write; and the Color Range sheet opened right after
// one; and Select > Similar and Grow right after one. One frame at 60 Hz is
// 16.7 ms.

#include "LargeCanvasWindow.h"

#include "canvas/ImageEditorZoomOperations.h"
#include "selection/ImageEditorColorRangeCommands.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QPushButton>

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

// The rounds' large write: the top full-canvas layer's opacity stepped
// between two values, so each round's write changes the whole canvas.
void stepTopLayerOpacity(ImageEditorDocument& document)
{
    ImageEditorLayer& top = document.layers.editBack();
    top.opacity = top.opacity > 0.7 ? 0.5 : 0.8;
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

// The same first hover in other documents: `kind` 1 gives the bottom layer
// a drop shadow and 2 places it half a pixel off the grid (neither then
// composites pixel by pixel), and 3 puts it in a group with the pointer
// readout reading the selected layer and those below it. The writes: the
// top layer's opacity stepped.
void BM_WindowFirstHoverAfterLargeWriteOfKind(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(int(state.range(0)), true);
    editor.model.document.modify([&](ImageEditorDocument& document) {
        ImageEditorLayer& bottom = document.layers.edit(0);
        if (state.range(1) == 1) {
            bottom.style.edit().shadowEnabled = true;
        } else if (state.range(1) == 2) {
            bottom.frame.translate(0.5, 0.25);
        } else {
            ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), document.canvasSize);
            bottom.groupID = group.id;
            document.layers.insert(document.layers.begin(), std::move(group));
        }
    });
    if (state.range(1) == 3)
        editor.model.readouts.selectedColorSamplerSource = ImageEditorColorSamplerSource::currentAndBelow;
    editor.longestTurnFor(900);
    HoverTurn write;
    HoverTurn hover;
    HoverTurn after;
    int round = 0;
    for (auto _ : state) {
        write.take(bench::LargeCanvasWindow::tracedTurn([&] { editor.model.document.modify(stepTopLayerOpacity); }));
        write.take(bench::LargeCanvasWindow::tracedTurn([] { QApplication::processEvents(); }));
        const QPointF at(hoverSide * (0.2 + 0.05 * (round % 8)), hoverSide * 0.4);
        hover.take(editor.send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at));
        after.take(editor.longestTurnFor(700));
        ++round;
    }
    reportHoverTurn(state, "write", write);
    reportHoverTurn(state, "first_hover", hover);
    reportHoverTurn(state, "after", after);
}
BENCHMARK(BM_WindowFirstHoverAfterLargeWriteOfKind)
    ->ArgNames({"layers", "kind"})
    ->Args({10, 1})
    ->Args({10, 2})
    ->Args({10, 3})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// The navigator's histogram of the selected layer (the top one) over a write
// of that layer's opacity, and of another layer's: the write's turns and
// those after it until idle.
void BM_WindowSelectedLayerHistogramAfterWrite(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(int(state.range(0)), true);
    editor.model.readouts.selectedHistogramSource = ImageEditorHistogramSource::selectedLayer;
    editor.longestTurnFor(900);
    HoverTurn write;
    HoverTurn after;
    int round = 0;
    for (auto _ : state) {
        write.take(bench::LargeCanvasWindow::tracedTurn([&] {
            editor.model.document.modify([&](ImageEditorDocument& document) {
                ImageEditorLayer& layer = document.layers.edit(round % 2 == 0 ? document.layers.size() - 1 : 1);
                layer.opacity = layer.opacity > 0.7 ? 0.5 : 0.8;
            });
        }));
        write.take(bench::LargeCanvasWindow::tracedTurn([] { QApplication::processEvents(); }));
        after.take(editor.longestTurnFor(700));
        ++round;
    }
    reportHoverTurn(state, "write", write);
    reportHoverTurn(state, "after", after);
}
BENCHMARK(BM_WindowSelectedLayerHistogramAfterWrite)
    ->ArgNames({"layers"})
    ->Arg(10)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// A magic wand click right after a write that left the composite to a
// worker (the top layer's opacity stepped), contiguous and then global in
// turn: the click's turn and the turns after it until idle, the selection
// landed. Deselected between rounds, outside the measure.
void BM_WindowMagicWandAfterLargeWrite(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(int(state.range(0)), true);
    editor.model.tool.selectedTool = ImageEditorTool::magicWand;
    editor.longestTurnFor(900);
    HoverTurn click;
    HoverTurn after;
    int round = 0;
    for (auto _ : state) {
        editor.model.selectionSettings.isMagicWandContiguous = round % 2 == 0;
        editor.model.document.modify([&](ImageEditorDocument& document) {
            stepTopLayerOpacity(document);
            document.selection.reset();
        });
        QApplication::processEvents();
        const QPointF at(hoverSide * (0.2 + 0.05 * (round % 8)), hoverSide * 0.4);
        click.take(editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at));
        click.take(editor.longestTurnFor(0));
        click.take(editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at));
        after.take(editor.longestTurnFor(900));
        if (!editor.model.document.get().selection)
            state.SkipWithError(
                ("the magic wand selected nothing: " + editor.model.workspace.statusText.get().toStdString()).c_str());
        ++round;
    }
    reportHoverTurn(state, "click", click);
    reportHoverTurn(state, "after", after);
}
BENCHMARK(BM_WindowMagicWandAfterLargeWrite)
    ->ArgNames({"layers"})
    ->Arg(10)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// Select > Color Range right after a write that left the composite to a
// worker: the sheet's opening turn and those after it until idle, then a
// step of its fuzziness and the turns after it, and its Apply right after
// another such write. Closed and deselected between rounds, outside the
// measure.
void BM_WindowColorRangeSheetAfterLargeWrite(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(int(state.range(0)), true);
    QAction* colorRange = editor.window.findChild<QAction*>(QStringLiteral("imageEditor.action.selectColorRange"));
    if (!colorRange) {
        state.SkipWithError("no Color Range item");
        return;
    }
    editor.longestTurnFor(900);
    HoverTurn open;
    HoverTurn fuzziness;
    HoverTurn apply;
    int round = 0;
    for (auto _ : state) {
        editor.model.document.modify(stepTopLayerOpacity);
        QApplication::processEvents();
        open.take(bench::LargeCanvasWindow::tracedTurn([&] { colorRange->trigger(); }));
        open.take(editor.longestTurnFor(900));
        fuzziness.take(bench::LargeCanvasWindow::tracedTurn(
            [&] { editor.model.selectionSettings.colorRangeTolerance = 0.2 + 0.05 * (round % 4); }));
        fuzziness.take(editor.longestTurnFor(900));
        editor.model.document.modify(stepTopLayerOpacity);
        QApplication::processEvents();
        QPushButton* button = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = window->findChild<QPushButton*>(QStringLiteral("image-editor-color-range-apply")))
                button = found;
        }
        if (!button) {
            state.SkipWithError("no Apply button");
            break;
        }
        apply.take(bench::LargeCanvasWindow::tracedTurn([&] { button->click(); }));
        apply.take(editor.longestTurnFor(900));
        editor.model.selectionSettings.isColorRangeSheetPresented = false;
        editor.model.document.modify([](ImageEditorDocument& document) { document.selection.reset(); });
        editor.longestTurnFor(300);
        ++round;
    }
    reportHoverTurn(state, "open", open);
    reportHoverTurn(state, "fuzziness", fuzziness);
    reportHoverTurn(state, "apply", apply);
}
BENCHMARK(BM_WindowColorRangeSheetAfterLargeWrite)
    ->ArgNames({"layers"})
    ->Arg(10)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// Select > Similar (`command` 0) and Grow (1) of a small selection right
// after a write that left the composite to a worker: the command's turn and
// those after it until idle, the selection landed. The selection is put
// back between rounds, outside the measure.
void BM_WindowSimilarOrGrowAfterLargeWrite(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(int(state.range(0)), true);
    // As the Select menu's items do.
    using Command = void (*)(ImageEditorViewModel&);
    const Command command = state.range(1) == 0 ? Command([](ImageEditorViewModel& model) { selectSimilar(model); })
                                                : Command([](ImageEditorViewModel& model) { growSelection(model); });
    editor.longestTurnFor(900);
    HoverTurn turn;
    HoverTurn after;
    for (auto _ : state) {
        editor.model.document.modify([&](ImageEditorDocument& document) {
            stepTopLayerOpacity(document);
            document.selection = ImageEditorSelection::fromRect(QRectF(hoverSide * 0.4, hoverSide * 0.3, 64, 48));
        });
        QApplication::processEvents();
        turn.take(bench::LargeCanvasWindow::tracedTurn([&] { command(editor.model); }));
        after.take(editor.longestTurnFor(900));
    }
    reportHoverTurn(state, "command", turn);
    reportHoverTurn(state, "after", after);
}
BENCHMARK(BM_WindowSimilarOrGrowAfterLargeWrite)
    ->ArgNames({"layers", "command"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Iterations(4)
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
