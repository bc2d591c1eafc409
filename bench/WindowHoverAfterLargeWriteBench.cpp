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
// click right after a write; an eyedropper click right after one; the Color
// Range sheet opened right after one, and its sample click; a quick
// selection stroke right after one; Select > Similar and Grow right after
// one; a write with a colour sampler pinned; and the colour sampler tool's
// click and drag, and samplers restored, right after one. One frame at 60 Hz is
// 16.7 ms.

#include "LargeCanvasWindow.h"

#include "canvas/ImageEditorZoomOperations.h"
#include "editor/ImageEditorEdit.h"
#include "editor/panels/ImageEditorColorSamplerRestore.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "panels/ImageEditorColorSampling.h"
#include "selection/ImageEditorColorRangeCommands.h"
#include "selection/ImageEditorMagicWandSelection.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QPushButton>

#include <string>
#include <vector>

namespace nilt {
namespace {

using HoverTurn = bench::EventLoopTurn;
constexpr int hoverSide = bench::LargeCanvasWindow::side;

void reportHoverTurn(benchmark::State& state, const std::string& name, const HoverTurn& turn)
{
    state.counters[name + "_ms"] = turn.wall;
    state.counters[name + "_cpu_ms"] = turn.cpu;
}

// Where round `round` hovers, clicks or samples: eight places along a
// line, so a round reads no pixel the round before it read.
QPointF roundsPoint(int round) { return {hoverSide * (0.2 + 0.05 * (round % 8)), hoverSide * 0.4}; }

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
        const QPointF at = roundsPoint(round);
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
// composites pixel by pixel), and 3 puts it in a group; from 3 on the
// pointer readout reads the selected layer and those below it, 4 and 5 in
// the documents of 1 and 2. The writes: the top layer's opacity stepped.
// The document of `kind`: 0 as made, 1 with a drop shadow on the bottom
// layer, 2 with it half a pixel off the grid (neither then composites pixel
// by pixel), 3 with it in a group.
void makeDocumentOfKind(bench::LargeCanvasWindow& editor, std::int64_t kind)
{
    if (kind == 0)
        return;
    editor.model.document.modify([&](ImageEditorDocument& document) {
        ImageEditorLayer& bottom = document.layers.edit(0);
        if (kind == 1) {
            bottom.style.edit().shadowEnabled = true;
        } else if (kind == 2) {
            bottom.frame.translate(0.5, 0.25);
        } else {
            ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), document.canvasSize);
            bottom.groupID = group.id;
            document.layers.insert(document.layers.begin(), std::move(group));
        }
    });
}

void BM_WindowFirstHoverAfterLargeWriteOfKind(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(int(state.range(0)), true);
    const std::int64_t kind = state.range(1);
    makeDocumentOfKind(editor, kind > 3 ? kind - 3 : kind);
    if (kind >= 3)
        editor.model.readouts.selectedColorSamplerSource = ImageEditorColorSamplerSource::currentAndBelow;
    editor.longestTurnFor(900);
    HoverTurn write;
    HoverTurn hover;
    HoverTurn after;
    int round = 0;
    for (auto _ : state) {
        write.take(bench::LargeCanvasWindow::tracedTurn([&] { editor.model.document.modify(stepTopLayerOpacity); }));
        write.take(bench::LargeCanvasWindow::tracedTurn([] { QApplication::processEvents(); }));
        const QPointF at = roundsPoint(round);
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
    ->Args({10, 4})
    ->Args({10, 5})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// An eyedropper click right after a write that left the composite to a
// worker (the top layer's opacity stepped), in the documents of `kind` (as
// for the hover above), reading the composite (`source` 0) or the selected
// layer and those below it (1): the click's turns and those after it until
// idle, the colour taken. The foreground colour is put back between rounds,
// outside the measure.
void BM_WindowEyedropperClickAfterLargeWrite(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(int(state.range(0)), true);
    makeDocumentOfKind(editor, state.range(1));
    editor.model.tool.selectedTool = ImageEditorTool::eyedropper;
    if (state.range(2) == 1)
        editor.model.readouts.selectedColorSamplerSource = ImageEditorColorSamplerSource::currentAndBelow;
    editor.longestTurnFor(900);
    HoverTurn click;
    HoverTurn after;
    int round = 0;
    for (auto _ : state) {
        editor.model.colors.foregroundColor = RGBAColor{0, 0, 0, 1};
        editor.model.document.modify(stepTopLayerOpacity);
        QApplication::processEvents();
        const QPointF at = roundsPoint(round);
        click.take(editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at));
        click.take(editor.longestTurnFor(0));
        click.take(editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at));
        after.take(editor.longestTurnFor(900));
        if (editor.model.colors.foregroundColor.get() == RGBAColor{0, 0, 0, 1})
            state.SkipWithError("the eyedropper took no colour");
        ++round;
    }
    reportHoverTurn(state, "click", click);
    reportHoverTurn(state, "after", after);
}
BENCHMARK(BM_WindowEyedropperClickAfterLargeWrite)
    ->ArgNames({"layers", "kind", "source"})
    ->Args({10, 0, 0})
    ->Args({10, 1, 0})
    ->Args({10, 2, 0})
    ->Args({10, 1, 1})
    ->Args({10, 2, 1})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// A write with a history entry (the top layer's opacity stepped) right as a
// colour sampler is pinned, in the documents of `kind` (as for the hover
// above): the write's turns and those after it until idle, the sampler's
// colour read again.
void BM_WindowPinnedSamplerOverLargeWrite(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(int(state.range(0)), true);
    makeDocumentOfKind(editor, state.range(1));
    editor.longestTurnFor(900);
    addColorSampler(editor.model, QPointF(hoverSide * 0.3, hoverSide * 0.4));
    editor.longestTurnFor(900);
    HoverTurn write;
    HoverTurn after;
    for (auto _ : state) {
        write.take(bench::LargeCanvasWindow::tracedTurn([&] {
            ImageEditorEdit edit(editor.model);
            stepTopLayerOpacity(edit.document());
            edit.commit(QStringLiteral("Opacity"), QStringLiteral("Opacity changed"));
        }));
        write.take(bench::LargeCanvasWindow::tracedTurn([] { QApplication::processEvents(); }));
        after.take(editor.longestTurnFor(900));
    }
    reportHoverTurn(state, "write", write);
    reportHoverTurn(state, "after", after);
}
BENCHMARK(BM_WindowPinnedSamplerOverLargeWrite)
    ->ArgNames({"layers", "kind"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({10, 2})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// The colour sampler tool right after a write that left the composite to a
// worker (the top layer's opacity stepped), in the documents of `kind` (as
// for the hover above): `gesture` 0 pins a sampler with a click, 1 drags the
// one pinned to the round's place, 2 restores two saved samplers as an
// opened project does. Its turns and those after it until idle, the colours
// read. The samplers are put back between rounds, outside the measure.
void BM_WindowColorSamplerGestureAfterLargeWrite(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(int(state.range(0)), true);
    makeDocumentOfKind(editor, state.range(1));
    const std::int64_t gesture = state.range(2);
    editor.model.tool.selectedTool = ImageEditorTool::colorSampler;
    editor.longestTurnFor(900);
    const QPointF pinned(hoverSide * 0.6, hoverSide * 0.7);
    HoverTurn act;
    HoverTurn after;
    int round = 0;
    for (auto _ : state) {
        editor.model.colors.colorSamplerPoints = {};
        if (gesture == 1)
            addColorSampler(editor.model, pinned);
        editor.model.document.modify(stepTopLayerOpacity);
        QApplication::processEvents();
        const QPointF at = roundsPoint(round);
        if (gesture == 2) {
            act.take(bench::LargeCanvasWindow::tracedTurn([&] {
                restoreColorSamplers(editor.model, {{QUuid::createUuid(), at}, {QUuid::createUuid(), pinned}},
                                     ImageEditorColorSamplerReadoutMode::rgb,
                                     ImageEditorColorSamplerSampleSize::fiveByFive,
                                     ImageEditorColorSamplerSource::composite, false);
            }));
        } else {
            const QPointF from = gesture == 1 ? pinned : at;
            act.take(editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from));
            if (gesture == 1) {
                act.take(editor.send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + at) / 2));
                act.take(editor.send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at));
            }
            act.take(editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at));
        }
        after.take(editor.longestTurnFor(900));
        if (editor.model.colors.colorSamplerPoints.get().empty())
            state.SkipWithError("no colour sampler stands");
        ++round;
    }
    reportHoverTurn(state, "gesture", act);
    reportHoverTurn(state, "after", after);
}
BENCHMARK(BM_WindowColorSamplerGestureAfterLargeWrite)
    ->ArgNames({"layers", "kind", "gesture"})
    ->Args({10, 1, 0})
    ->Args({10, 1, 1})
    ->Args({10, 1, 2})
    ->Args({10, 2, 0})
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
        const QPointF at = roundsPoint(round);
        click.take(editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at));
        click.take(editor.longestTurnFor(0));
        click.take(editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at));
        after.take(editor.longestTurnFor(900));
        // A flood over a loaded machine's two cores may take longer.
        while (ImageEditorBackgroundWork::isRunning(editor.model))
            after.take(editor.longestTurnFor(100));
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

// The Color Range sheet's sample click right after a write that left the
// composite to a worker, in the documents of `kind` (as for the hover
// above): the click's turn and those after it until idle, the colour taken.
// The sheet's colour is put back between rounds, outside the measure.
void BM_WindowColorRangeSampleAfterLargeWrite(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(int(state.range(0)), true);
    makeDocumentOfKind(editor, state.range(1));
    editor.longestTurnFor(900);
    const RGBAColor unsampled{0, 0, 0, 1};
    HoverTurn click;
    HoverTurn after;
    int round = 0;
    for (auto _ : state) {
        editor.model.selectionSettings.colorRangeColor = unsampled;
        editor.model.document.modify(stepTopLayerOpacity);
        QApplication::processEvents();
        const QPointF at = roundsPoint(round);
        // As the sheet's source image does on a click.
        click.take(bench::LargeCanvasWindow::tracedTurn([&] { sampleColorRange(editor.model, at); }));
        after.take(editor.longestTurnFor(900));
        if (editor.model.selectionSettings.colorRangeColor.get() == unsampled)
            state.SkipWithError("the sample took no colour");
        ++round;
    }
    reportHoverTurn(state, "click", click);
    reportHoverTurn(state, "after", after);
}
BENCHMARK(BM_WindowColorRangeSampleAfterLargeWrite)
    ->ArgNames({"layers", "kind"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({10, 2})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// A quick selection stroke's release right after a write that left the
// composite to a worker, in the documents of `kind` (as for the hover
// above): the release's turn and those after it until idle, the selection
// landed. Deselected between rounds, outside the measure.
void BM_WindowQuickSelectionAfterLargeWrite(benchmark::State& state)
{
    bench::LargeCanvasWindow editor(int(state.range(0)), true);
    makeDocumentOfKind(editor, state.range(1));
    editor.longestTurnFor(900);
    HoverTurn release;
    HoverTurn after;
    int round = 0;
    for (auto _ : state) {
        editor.model.document.modify([&](ImageEditorDocument& document) {
            stepTopLayerOpacity(document);
            document.selection.reset();
        });
        QApplication::processEvents();
        const double x = roundsPoint(round).x();
        const std::vector<QPointF> stroke = {
            {x, hoverSide * 0.4}, {x + 40, hoverSide * 0.41}, {x + 80, hoverSide * 0.42}};
        // As the stroke's release does.
        release.take(bench::LargeCanvasWindow::tracedTurn([&] { quickSelect(editor.model, stroke); }));
        after.take(editor.longestTurnFor(900));
        // Floods over a loaded machine's two cores may take longer.
        while (ImageEditorBackgroundWork::isRunning(editor.model))
            after.take(editor.longestTurnFor(100));
        if (!editor.model.document.get().selection)
            state.SkipWithError("the quick selection selected nothing");
        ++round;
    }
    reportHoverTurn(state, "release", release);
    reportHoverTurn(state, "after", after);
}
BENCHMARK(BM_WindowQuickSelectionAfterLargeWrite)
    ->ArgNames({"layers", "kind"})
    ->Args({10, 0})
    ->Args({10, 1})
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
