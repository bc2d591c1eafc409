// What a user feels of the everyday tools and commands on a large document
// in a real editor window, past those of the everyday actions' benchmark:
// for each, the longest turn of the event loop on the action and over the
// turns after it until the window is idle, with its undo and its redo where a
// user takes them (`<action>_undo`, `<action>_redo`). The actions: View > Fit
// on Screen and Actual Pixels, Select > All, Inverse and Feather, an
// elliptical marquee and a lasso drag, a stroke of a soft brush and of the
// eraser 400 pixels wide, a click of the paint bucket, a gradient drag, Layer
// > Add Mask and a stroke on the mask, Merge Down, Flatten Image, and a whole
// layer copied and pasted as a new layer. A 4096 × 4096 document of `layers`
// full-canvas layers (a white background, half-transparent flat colours above
// it), the top one selected. One frame at 60 Hz is 16.7 ms: a turn longer
// than that is a lost frame.

#include "LargeCanvasActions.h"

#include "document/ImageEditorMarqueeShape.h"

#include <benchmark/benchmark.h>

#include <QAction>

#include <cmath>
#include <map>
#include <string>

namespace nilt {
namespace {

constexpr int toolSide = bench::LargeCanvasWindow::side;

struct EverydayToolWindow : bench::LargeCanvasActions<EverydayToolWindow> {
    explicit EverydayToolWindow(int layers) : LargeCanvasActions(layers)
    {
        model.document.modify([](ImageEditorDocument& document) { document.isGuideSnappingEnabled = false; });
        longestTurnFor(300);
    }

    void round()
    {
        act("fit", [&] { triggered("imageEditor.menu.view.fit"); });
        act("actual_pixels", [&] { triggered("imageEditor.menu.view.actualPixels"); });
        act("fit", [&] { triggered("imageEditor.menu.view.fit"); });

        selections();
        paint();
        layers();
        expect(!document().selection.has_value(), "the round left a selection");
    }

    void selections()
    {
        const std::size_t steps = undoSteps();
        actUndoRedo("select_all", [&] { triggered("imageEditor.action.selectAll"); });
        actUndoRedo("invert", [&] { triggered("imageEditor.action.invertSelection"); });
        expect(document().selection && document().selection->isInverted, "Select > Inverse left the selection");
        triggered("imageEditor.action.undo");
        triggered("imageEditor.action.undo");
        settle();

        useTool(ImageEditorTool::marquee);
        model.tool.marqueeShape = ImageEditorMarqueeShape::ellipse;
        drag("ellipse", QPointF(toolSide * 0.2, toolSide * 0.25), QPointF(toolSide * 0.7, toolSide * 0.65), 20, true);
        expect(document().selection.has_value(), "the elliptical marquee selected nothing");
        model.selectionSettings.selectionModifyAmount = 40;
        actUndoRedo("feather", [&] { triggered("imageEditor.action.featherSelection"); });
        triggered("imageEditor.action.undo");
        triggered("imageEditor.action.undo");
        model.tool.marqueeShape = ImageEditorMarqueeShape::rectangle;
        settle();

        useTool(ImageEditorTool::lasso);
        const QPointF centre(toolSide * 0.5, toolSide * 0.5);
        act(
            "lasso", [&] { send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, centre); }, 0);
        constexpr int lassoSteps = 40;
        for (int i = 1; i <= lassoSteps; ++i) {
            const double angle = 6.283 * i / lassoSteps;
            const QPointF at = centre + QPointF(std::sin(angle), 1 - std::cos(angle)) * (toolSide * 0.2);
            act(
                "lasso", [&] { send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at); }, 0);
        }
        actUndoRedo("lasso", [&] { send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, centre); });
        expect(document().selection.has_value(), "the lasso selected nothing");
        triggered("imageEditor.action.undo");
        settle();
        expect(undoSteps() == steps, "the selections left undo steps behind");
    }

    void paint()
    {
        const std::size_t steps = undoSteps();
        model.brush.brushSize = 400;
        model.brush.hardness = 0;
        useTool(ImageEditorTool::brush);
        drag("soft_brush", QPointF(toolSide * 0.2, toolSide * 0.3), QPointF(toolSide * 0.8, toolSide * 0.5), 60, true);
        useTool(ImageEditorTool::eraser);
        drag("eraser", QPointF(toolSide * 0.2, toolSide * 0.6), QPointF(toolSide * 0.8, toolSide * 0.4), 60, true);
        triggered("imageEditor.action.undo");
        triggered("imageEditor.action.undo");
        settle();

        useTool(ImageEditorTool::paintBucket);
        act(
            "bucket", [&] { send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(700, 900)); }, 0);
        actUndoRedo("bucket",
                    [&] { send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(700, 900)); });
        triggered("imageEditor.action.undo");
        settle();

        useTool(ImageEditorTool::gradient);
        drag("gradient", QPointF(toolSide * 0.1, toolSide * 0.5), QPointF(toolSide * 0.9, toolSide * 0.5), 20, true);
        triggered("imageEditor.action.undo");
        settle();
        expect(undoSteps() == steps, "the paint tools left undo steps behind");
        model.brush.hardness = 0.8;
        model.brush.brushSize = 18;
    }

    void layers()
    {
        const std::size_t steps = undoSteps();
        const std::size_t count = document().layers.size();
        useTool(ImageEditorTool::move);
        actUndoRedo("add_mask", [&] { triggered("imageEditor.action.layerMaskAdd"); });
        expect(document().layers.back().mask.has_value(), "Add Mask left the layer without one");
        // Its undo ends the mask's editing, which its redo leaves off: the
        // mask is picked again, as a click on its thumbnail picks it.
        model.readouts.isEditingLayerMask = true;
        const QPoint struck(toolSide * 3 / 10, toolSide * 3 / 10);
        const QRgb unmasked = document().layers.back().image.bitmap.pixel(struck);
        model.brush.brushSize = 200;
        useTool(ImageEditorTool::brush);
        drag("mask_stroke", QPointF(toolSide * 0.3, toolSide * 0.3), QPointF(toolSide * 0.7, toolSide * 0.6), 40, true);
        // The brush's ring followed over the stroke just laid.
        for (int i = 1; i <= 10; ++i)
            act(
                "mask_hover",
                [&] {
                    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton,
                         QPointF(toolSide * (0.7 - 0.04 * i), toolSide * (0.6 - 0.03 * i)));
                },
                0);
        expect(document().layers.back().image.bitmap.pixel(struck) == unmasked
                   && document().layers.back().mask->bitmap.pixel(struck)
                          != document().layers.back().mask->bitmap.pixel(0, 0),
               "the stroke painted the layer, not its mask");
        triggered("imageEditor.action.undo");
        triggered("imageEditor.action.undo");
        model.brush.brushSize = 18;
        useTool(ImageEditorTool::move);

        actUndoRedo("merge_down", [&] { triggered("imageEditor.action.layerMergeDown"); });
        expect(document().layers.size() == count - 1, "Merge Down left the layers");
        triggered("imageEditor.action.undo");
        settle();
        actUndoRedo("flatten", [&] { triggered("imageEditor.action.layerFlatten"); });
        expect(document().layers.size() == 1, "Flatten Image left layers");
        triggered("imageEditor.action.undo");
        settle();

        triggered("imageEditor.action.selectAll");
        settle();
        act("copy", [&] { triggered("imageEditor.action.copySelectionClipboard"); });
        triggered("imageEditor.action.clearSelection");
        settle();
        actUndoRedo("paste", [&] { triggered("imageEditor.action.pasteClipboardLayer"); });
        expect(document().layers.size() == count + 1, "Paste left the layers");
        for (int i = 0; i < 3; ++i)
            triggered("imageEditor.action.undo");
        settle(300);
        expect(document().layers.size() == count, "the round left layers behind");
        expect(undoSteps() == steps, "the layer commands left undo steps behind");
    }
};

void BM_WindowEverydayToolTurns(benchmark::State& state)
{
    EverydayToolWindow editor(int(state.range(0)));
    bench::runRoundsAndReport(state, editor, [&] { editor.round(); });
}
BENCHMARK(BM_WindowEverydayToolTurns)->ArgNames({"layers"})->Arg(10)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
