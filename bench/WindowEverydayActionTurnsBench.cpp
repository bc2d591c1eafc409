// What a user feels of the everyday actions on a large document in a real
// editor window: for each, the longest turn of the event loop on the action
// and over the turns after it until the window is idle, with its undo and its
// redo (`<action>_undo`, `<action>_redo`). The actions: the eye of a middle
// layer in the layers panel, a scrub of the opacity slider and a blend mode
// picked in the panel's controls, View > Zoom In and Zoom Out, a ctrl-wheel
// zoom, a pan at one pixel a pixel (a middle-button drag), a marquee drag and
// Select > Deselect, a new empty layer and Duplicate Layer. A 4096 × 4096
// document of `layers` full-canvas layers (a white background,
// half-transparent flat colours above it), the top one selected. One frame at
// 60 Hz is 16.7 ms: a turn longer than that is a lost frame.

#include "LargeCanvasWindow.h"
#include "NamedActionTurns.h"

#include "canvas/ImageEditorZoomOperations.h"
#include "ui/controls/ImageEditorLayerPropertySlider.h"
#include "ui/panels/layers/ImageEditorLayerAdvancedControls.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "input/ImageEditorLayerRowDropPolicy.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QWheelEvent>

#include <map>
#include <string>

namespace nilt {
namespace {

using ActionTurn = bench::EventLoopTurn;
constexpr int everydaySide = bench::LargeCanvasWindow::side;

struct EverydayActionWindow : bench::LargeCanvasWindow, bench::NamedActionTurns {

    explicit EverydayActionWindow(int layers) : LargeCanvasWindow(layers)
    {
        model.document.modify([](ImageEditorDocument& document) { document.isGuideSnappingEnabled = false; });
        longestTurnFor(300);
        // The panel's blend mode and opacity controls, open as a user keeps them.
        if (ImageEditorLayerAdvancedControls* controls = advanced(); controls && !controls->viewport()->isVisible())
            click(controls->header());
        longestTurnFor(300);
    }

    ImageEditorLayersPanel* panel() const
    {
        return window.findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
    }
    ImageEditorLayerAdvancedControls* advanced() const
    {
        ImageEditorLayersPanel* layers = panel();
        return layers ? layers->findChild<ImageEditorLayerAdvancedControls*>() : nullptr;
    }
    QAction* menuAction(const char* id) const { return window.findChild<QAction*>(QString::fromLatin1(id)); }

    static void sendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                          QPointF at)
    {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    static void click(QWidget* widget)
    {
        const QPointF at = QRectF(widget->rect()).center();
        sendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        sendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    }

    // Times `work` and the turns after it until idle under `name`; a step of
    // a drag is followed by one frame, as the next step comes soon. Traced,
    // the name comes before the turns it prints.
    template <typename Work>
    void act(const std::string& name, const Work& work, int idleMs = 400)
    {
        if (qEnvironmentVariableIsSet("NILT_BENCH_TRACE_TURNS_MS"))
            std::fprintf(stderr, "action %s\n", name.c_str());
        ActionTurn turn = tracedTurn(work);
        turn.take(longestTurnFor(idleMs));
        longest[name].take(turn);
    }
    template <typename Work>
    void actUndoRedo(const std::string& name, const Work& work)
    {
        act(name, work);
        act(name + "_undo", [&] { triggered("imageEditor.action.undo"); });
        act(name + "_redo", [&] { triggered("imageEditor.action.redo"); });
    }
    void triggered(const char* id)
    {
        QAction* action = menuAction(id);
        if (!action) {
            failure = std::string("no action ") + id;
            return;
        }
        action->trigger();
    }
    const ImageEditorDocument& document() const { return model.document.get(); }

    void round()
    {
        const QUuid middle = document().layers[document().layers.size() / 2].id;
        const QString eyeName =
            QStringLiteral("image-editor-layer-visibility-") + ImageEditorLayerRowDropPolicy::layerIDText(middle);
        QWidget* eye = window.findChild<QWidget*>(eyeName);
        expect(eye != nullptr, "no eye for the middle layer");
        if (eye) {
            panel()->list()->ensureWidgetVisible(eye);
            longestTurnFor(100);
            actUndoRedo("visibility", [&] { click(eye); });
            expect(!document().layers[*document().layers.indexOf(middle)].isVisible, "the eye left the layer shown");
            triggered("imageEditor.action.undo");
            longestTurnFor(200);
        }

        ImageEditorLayerAdvancedControls* controls = advanced();
        expect(controls && !controls->sliders().empty(), "no opacity slider");
        if (controls && !controls->sliders().empty()) {
            QWidget* slider = controls->sliders().front()->slider();
            const double y = slider->height() / 2.0;
            constexpr int scrubSteps = 8;
            // Each step of the scrub is a turn of its own, the release the action.
            act("opacity", [&] {
                sendMouse(slider, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                          QPointF(slider->width() - 2, y));
            });
            for (int i = 1; i <= scrubSteps; ++i) {
                const double x = slider->width() - 2 - (slider->width() / 2.0) * i / scrubSteps;
                act(
                    "opacity",
                    [&] {
                        sendMouse(slider, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {x, y});
                    },
                    0);
            }
            actUndoRedo("opacity", [&] {
                sendMouse(slider, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
                          QPointF(slider->width() / 2.0, y));
            });
            expect(document().layers.back().opacity < 0.9, "the scrub left the opacity");
            triggered("imageEditor.action.undo");
            longestTurnFor(200);
            QComboBox* picker = controls->blendModePicker();
            const int multiply = picker->findData(QStringLiteral("multiply"));
            expect(multiply >= 0, "no multiply blend mode");
            actUndoRedo("blend", [&] {
                picker->setCurrentIndex(multiply);
                emit picker->activated(multiply);
            });
            expect(document().layers.back().blendMode == ImageEditorBlendMode::multiply, "the blend mode stayed");
            triggered("imageEditor.action.undo");
            longestTurnFor(200);
        }

        act("zoom_in", [&] { triggered("imageEditor.menu.view.zoomIn"); });
        act("zoom_out", [&] { triggered("imageEditor.menu.view.zoomOut"); });
        const QPointF wheelAt = viewAt(QPointF(everydaySide * 0.4, everydaySide * 0.4));
        for (const int notches : {1, -1}) {
            act("wheel_zoom", [&] {
                QWheelEvent event(wheelAt, surface->mapToGlobal(wheelAt), QPoint(), QPoint(0, 120 * notches),
                                  Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(surface, &event);
            });
        }
        zoomToActualPixels(model);
        longestTurnFor(300);
        const QPointF from = QRectF(surface->rect()).center();
        act("pan", [&] { sendMouse(surface, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, from); });
        for (int i = 1; i <= 20; ++i)
            act(
                "pan",
                [&] {
                    sendMouse(surface, QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton,
                              from + QPointF(-8 * i, -5 * i));
                },
                0);
        act("pan", [&] {
            sendMouse(surface, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, from + QPointF(-160, -100));
        });
        zoomToFitOnScreen(model);
        longestTurnFor(300);

        model.tool.selectedTool = ImageEditorTool::marquee;
        longestTurnFor(100);
        const QPointF corner(everydaySide * 0.2, everydaySide * 0.25);
        act("marquee", [&] { send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, corner); });
        for (int i = 1; i <= 20; ++i)
            act(
                "marquee",
                [&] {
                    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton,
                         corner + QPointF(everydaySide * 0.02 * i, everydaySide * 0.015 * i));
                },
                0);
        actUndoRedo("marquee", [&] {
            send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
                 corner + QPointF(everydaySide * 0.4, everydaySide * 0.3));
        });
        expect(document().selection.has_value(), "the marquee drag selected nothing");
        actUndoRedo("deselect", [&] { triggered("imageEditor.action.clearSelection"); });
        expect(!document().selection.has_value(), "Deselect left the selection");
        triggered("imageEditor.action.undo");
        triggered("imageEditor.action.undo");
        model.tool.selectedTool = ImageEditorTool::move;
        longestTurnFor(200);

        const std::size_t count = document().layers.size();
        auto* bar = panel()->findChild<EditorButtonSurface*>(QStringLiteral("imageEditor.action.layerNew"));
        expect(bar != nullptr, "no new layer button");
        if (bar)
            actUndoRedo("new_layer", [&] { click(bar); });
        expect(document().layers.size() == count + 1, "no new layer");
        triggered("imageEditor.action.undo");
        longestTurnFor(200);
        actUndoRedo("duplicate", [&] { triggered("imageEditor.action.layerDuplicate"); });
        expect(document().layers.size() == count + 1, "no duplicate layer");
        // The undo of a redone duplicate, as a user takes it back again.
        act("duplicate_redo_undo", [&] { triggered("imageEditor.action.undo"); });
        expect(document().layers.size() == count, "the round left layers behind");
    }
};

void BM_WindowEverydayActionTurns(benchmark::State& state)
{
    EverydayActionWindow editor(int(state.range(0)));
    bench::runRoundsAndReport(state, editor, [&] { editor.round(); });
}
BENCHMARK(BM_WindowEverydayActionTurns)->ArgNames({"layers"})->Arg(10)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
