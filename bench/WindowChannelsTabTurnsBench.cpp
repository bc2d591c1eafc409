// What a user feels of everyday work on a large document with the Layers &
// Channels panel on its Channels tab, whose colour rows show a thumbnail of
// each channel of the composite: the longest turn of the event loop on a
// soft brush stroke 400 pixels wide, its undo and redo, a layer's opacity
// written (the composite made again whole, on a worker) and the pointer
// hovering after it, each with the turns after it until the window is idle;
// and how many whole-canvas composites the window's thread made over a
// round. The document is the large-canvas window's: 4096 × 4096, `layers`
// full-canvas layers, the top one selected. One frame at 60 Hz is 16.7 ms.

#include "LargeCanvasActions.h"

#include "document/ImageEditorShapeContent.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "editor/layers/ImageEditorLayerPropertyTransactions.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QPainter>

#include <cstdio>
#include <string>

namespace nilt {
namespace {

constexpr int channelsSide = bench::LargeCanvasWindow::side;

struct ChannelsTabWindow : bench::LargeCanvasActions<ChannelsTabWindow> {
    explicit ChannelsTabWindow(int layers) : LargeCanvasActions(layers)
    {
        model.document.modify([](ImageEditorDocument& document) { document.isGuideSnappingEnabled = false; });
        window.workspace().editorView()->updateState(
            [](ImageEditorViewState& state) { state.selectedLayerPanelTab = ImageEditorLayerPanelTab::channels; });
        longestTurnFor(300);
        settle(300);
    }

    // Ten pointer moves down across the canvas, each with the turns after it.
    void hoverAcross()
    {
        for (int i = 1; i <= 10; ++i)
            act(
                "hover",
                [&] {
                    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton,
                         QPointF(channelsSide * 0.05 * i, channelsSide * 0.04 * i));
                },
                0);
    }

    void round()
    {
        const std::size_t steps = undoSteps();
        model.brush.brushSize = 400;
        model.brush.hardness = 0;
        useTool(ImageEditorTool::brush);
        drag("soft_brush", QPointF(channelsSide * 0.2, channelsSide * 0.3),
             QPointF(channelsSide * 0.8, channelsSide * 0.5), 60, true);
        triggered("imageEditor.action.undo");
        settle();
        expect(undoSteps() == steps, "the stroke left an undo step behind");

        act("opacity", [&] {
            model.document.modify([](ImageEditorDocument& document) {
                ImageEditorLayer& top = document.layers.edit(document.layers.size() - 1);
                top.opacity = top.opacity > 0.7 ? 0.5 : 0.8;
            });
        });
        hoverAcross();
        settle(300);
        model.brush.brushSize = 18;
        model.brush.hardness = 0.8;
    }
};

// Rounds of `Window` over the ten-layer document, reported with the
// whole-canvas composites the window's thread made per round.
template <typename Window>
void runCountingComposites(benchmark::State& state)
{
    Window editor(int(state.range(0)));
    const std::int64_t composites = wholeCanvasCompositesMadeHere();
    bench::runRoundsAndReport(state, editor, [&] { editor.round(); });
    state.counters["composites_here_per_round"] =
        double(wholeCanvasCompositesMadeHere() - composites) / double(state.iterations());
}

void BM_WindowChannelsTabTurns(benchmark::State& state) { runCountingComposites<ChannelsTabWindow>(state); }
BENCHMARK(BM_WindowChannelsTabTurns)->ArgNames({"layers"})->Arg(10)->Iterations(2)->Unit(benchmark::kMillisecond);

// The same window with a 256 × 256 layer on top, selected: the longest turn
// on each step of an opacity slider drag on it (the composite made again
// where the layer lies) and on its end, each with the turns after it until
// the window is idle, and the whole-canvas composites the window's thread
// made over a round (ten steps, the end and its undo).
struct SmallLayerOpacityWindow : ChannelsTabWindow {
    explicit SmallLayerOpacityWindow(int layers) : ChannelsTabWindow(layers)
    {
        model.document.modify([](ImageEditorDocument& document) {
            ImageEditorLayer square = ImageEditorLayer::make(QStringLiteral("Square"), QSizeF(256, 256));
            square.image.bitmap.fill(QColor(40, 160, 90));
            square.frame = QRectF(1024, 1024, 256, 256);
            document.selectedLayerID = square.id;
            document.selectedLayerIDs = {square.id};
            document.layers.push_back(std::move(square));
        });
        longestTurnFor(300);
        settle(300);
    }

    void round()
    {
        std::optional<ImageEditorLayerPropertyGesture> gesture;
        act("opacity_begin",
            [&] { gesture = beginLayerPropertyGesture(model, ImageEditorLayerGestureProperty::opacity); });
        expect(gesture.has_value(), "the opacity gesture did not begin");
        if (!gesture)
            return;
        for (int i = 1; i <= 10; ++i)
            act(
                "opacity_step", [&] { (void)updateLayerPropertyGesture(model, *gesture, 1.0 - 0.05 * i); }, 16);
        act("opacity_end", [&] { (void)endLayerPropertyGesture(model, *gesture); });
        triggered("imageEditor.action.undo");
        settle(300);
    }
};

void BM_WindowSmallLayerOpacityTurns(benchmark::State& state) { runCountingComposites<SmallLayerOpacityWindow>(state); }
BENCHMARK(BM_WindowSmallLayerOpacityTurns)->ArgNames({"layers"})->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same window with the navigator open too and a foreground-to-background
// gradient fill at 30% over the layers and the brush in hand: the longest
// turn on a new foreground colour (every pixel of the composite changes) and
// on the pointer hovering after it, each with the turns after it until the
// window is idle and the composite a worker made has landed, and the
// whole-canvas composites the window's thread made over a round.
struct FillColourWindow : ChannelsTabWindow {
    explicit FillColourWindow(int layers) : ChannelsTabWindow(layers)
    {
        window.workspace().editorView()->updateState(
            [](ImageEditorViewState& state) { state.isNavigatorDockExpanded = true; });
        model.colors.foregroundColor = RGBAColor{0, 0, 0, 1};
        model.colors.backgroundColor = RGBAColor::white();
        model.document.modify([](ImageEditorDocument& document) {
            ImageEditorGradientFillContent content;
            content.preset = ImageEditorGradientFillPreset::foregroundBackground;
            ImageEditorLayer fill = ImageEditorLayer::gradientFillLayer(QStringLiteral("Gradient"), content,
                                                                        QSizeF(channelsSide, channelsSide));
            fill.opacity = 0.3;
            document.layers.push_back(std::move(fill));
        });
        // The brush in hand: the move tool's hover reads the layers under
        // the pointer, which is not what this times.
        useTool(ImageEditorTool::brush);
        longestTurnFor(300);
        settle(300);
    }

    void round()
    {
        act("fill_colour", [&] {
            const bool black = model.colors.foregroundColor.get() == RGBAColor{0, 0, 0, 1};
            model.colors.foregroundColor = black ? RGBAColor{0.1, 0.6, 0.3, 1} : RGBAColor{0, 0, 0, 1};
        });
        hoverAcross();
        settle(300);
    }
};

void BM_WindowFillColourChangeTurns(benchmark::State& state) { runCountingComposites<FillColourWindow>(state); }
BENCHMARK(BM_WindowFillColourChangeTurns)->ArgNames({"layers"})->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same window, the colour changed again 30 ms after it changed, while
// the composite in the first new colour is still being made on a worker (a
// swatch clicked twice, the swap key pressed twice): the longest turn on
// each change and on the hover after them. Held equal with the row above:
// the document, the panels, the tool and the hover path; only the second
// change differs.
struct FillColourTwiceWindow : FillColourWindow {
    using FillColourWindow::FillColourWindow;

    int colour = 0;

    void nextColour()
    {
        static const RGBAColor colours[] = {{0, 0, 0, 1}, {0.1, 0.6, 0.3, 1}, {0.8, 0.2, 0.1, 1}};
        colour = (colour + 1) % 3;
        model.colors.foregroundColor = colours[colour];
    }

    void round()
    {
        if (qEnvironmentVariableIsSet("NILT_BENCH_TRACE_TURNS_MS"))
            std::fprintf(stderr, "action fill_colour\n");
        bench::EventLoopTurn first = tracedTurn([&] { nextColour(); });
        first.take(longestTurnFor(30));
        expect(!model.cachedCurrentImage, "the first colour's composite landed within 30 ms");
        longest["fill_colour"].take(first);
        act("fill_colour_again", [&] { nextColour(); });
        hoverAcross();
        settle(300);
    }
};

void BM_WindowFillColourTwiceTurns(benchmark::State& state) { runCountingComposites<FillColourTwiceWindow>(state); }
BENCHMARK(BM_WindowFillColourTwiceTurns)->ArgNames({"layers"})->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same window with the move tool in hand: its hover reads the gradient
// fill on top under the pointer, whose content a new foreground colour has
// just changed. Held equal with the row above: the document, the panels, the
// colour change and the hover path; only the tool differs.
struct FillColourMoveHoverWindow : FillColourWindow {
    explicit FillColourMoveHoverWindow(int layers) : FillColourWindow(layers)
    {
        useTool(ImageEditorTool::move);
        settle(300);
    }
};

void BM_WindowFillColourChangeMoveHoverTurns(benchmark::State& state)
{
    runCountingComposites<FillColourMoveHoverWindow>(state);
}
BENCHMARK(BM_WindowFillColourChangeMoveHoverTurns)
    ->ArgNames({"layers"})
    ->Arg(10)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The same with a mask on the gradient fill: its left half shown, feathered
// by 24 pixels (`mask` 1), unfeathered at half the canvas's pixels (2),
// feathered by 24 at half the pixels (3), or a vector mask of a slanted
// outline over about that half (4). Held equal with the row above: the
// document, the panels, the colour change and the hover path; only the
// fill's mask differs.
struct FillColourMaskedMoveHoverWindow : FillColourMoveHoverWindow {
    FillColourMaskedMoveHoverWindow(int layers, int maskKind) : FillColourMoveHoverWindow(layers)
    {
        model.document.modify([maskKind](ImageEditorDocument& document) {
            ImageEditorLayer& fill = document.layers.edit(document.layers.size() - 1);
            if (maskKind == 4) {
                ImageEditorShapeContent outline;
                outline.kind = ImageEditorShapeKind::path;
                outline.isPathClosed = true;
                const double s = channelsSide;
                outline.pathPoints = {{0.3, 0.6}, {s * 0.52, 0.2}, {s * 0.47, s - 0.4}, {0.1, s - 0.7}};
                fill.vectorMask = std::move(outline);
                return;
            }
            const int side = maskKind == 2 || maskKind == 3 ? channelsSide / 2 : channelsSide;
            QImage mask(side, side, QImage::Format_RGBA8888_Premultiplied);
            mask.fill(Qt::transparent);
            QPainter painter(&mask);
            painter.fillRect(QRect(0, 0, side / 2, side), Qt::white);
            painter.end();
            fill.mask = PlatformImage(QSizeF(channelsSide, channelsSide), std::move(mask));
            fill.maskFeather = maskKind == 1 || maskKind == 3 ? 24 : 0;
        });
        longestTurnFor(300);
        settle(300);
    }
};

void BM_WindowFillColourChangeMaskedMoveHoverTurns(benchmark::State& state)
{
    FillColourMaskedMoveHoverWindow editor(int(state.range(0)), int(state.range(1)));
    const std::int64_t composites = wholeCanvasCompositesMadeHere();
    bench::runRoundsAndReport(state, editor, [&] { editor.round(); });
    state.counters["composites_here_per_round"] =
        double(wholeCanvasCompositesMadeHere() - composites) / double(state.iterations());
}
BENCHMARK(BM_WindowFillColourChangeMaskedMoveHoverTurns)
    ->ArgNames({"layers", "mask"})
    ->Args({10, 1})
    ->Args({10, 2})
    ->Args({10, 3})
    ->Args({10, 4})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The Channels tab shown, the navigator open or not: the longest turn on
// Select > Inverse over an ellipse (the tab asks whether the selection can
// be saved as a channel, which asks whether it selects anything), with the
// turns after it until the window is idle.
struct InverseSelectionWindow : ChannelsTabWindow {
    // The ellipse's box, in parts of the canvas's side.
    QRectF ellipse{0.2, 0.3, 0.5, 0.4};

    InverseSelectionWindow(int layers, bool navigator) : ChannelsTabWindow(layers)
    {
        window.workspace().editorView()->updateState(
            [navigator](ImageEditorViewState& state) { state.isNavigatorDockExpanded = navigator; });
        longestTurnFor(300);
        settle(300);
    }

    void round()
    {
        model.document.modify([this](ImageEditorDocument& document) {
            document.selection =
                ImageEditorSelection::ellipse(QRectF(channelsSide * ellipse.x(), channelsSide * ellipse.y(),
                                                     channelsSide * ellipse.width(), channelsSide * ellipse.height()));
        });
        settle(300);
        act("select_inverse", [&] { triggered("imageEditor.action.invertSelection"); });
        expect(document().selection && document().selection->isInverted, "the selection was not inverted");
    }
};

void BM_WindowInverseSelectionTurns(benchmark::State& state)
{
    InverseSelectionWindow editor(int(state.range(0)), state.range(1) != 0);
    bench::runRoundsAndReport(state, editor, [&] { editor.round(); });
}
BENCHMARK(BM_WindowInverseSelectionTurns)
    ->ArgNames({"layers", "navigator"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The same over an ellipse fitted to the canvas, touching each of its edges
// (the selection's corners are left out, so Select > Inverse selects to
// every edge). Held equal with the row above: the window, the panels and
// the action; only the ellipse's box differs.
void BM_WindowInverseFittedSelectionTurns(benchmark::State& state)
{
    InverseSelectionWindow editor(int(state.range(0)), state.range(1) != 0);
    editor.ellipse = QRectF(0, 0, 1, 1);
    bench::runRoundsAndReport(state, editor, [&] { editor.round(); });
}
BENCHMARK(BM_WindowInverseFittedSelectionTurns)
    ->ArgNames({"layers", "navigator"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
