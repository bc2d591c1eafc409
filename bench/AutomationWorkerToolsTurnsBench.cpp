// What the scripted calls whose work a window runs on the document's worker
// cost the window's thread: a filter, an adjustment, a fill of the
// selection, an image resize, an undo and a redo, each sent as the server
// hands a call over to an editor window over a 4096 × 4096 document of four
// full-canvas layers. The time is from the call to its answer; the counters
// are the longest turn of the window's thread meanwhile (the turn that takes
// the call included, and those that show the result once it has landed), in
// wall and in that thread's CPU time. Each call is taken back (or, for the
// undo and the redo, done again) at once between iterations, out of the
// timing; a first call and its taking back are left out, as their turns show
// the document's first composite, which is no call's. The resize is of an
// image whose top layer has a mask, and the undo and the redo are of a fill
// of most of the top layer. The loop turns the events without waiting for
// them, as the other automation benchmarks do, so that no wait reads as a
// turn: it takes a core from the worker meanwhile, and on a loaded host the
// answer comes later than for a window's thread that waits for its events.

#include "ScriptedCallTurns.h"
#include "LargeCanvasWindow.h"

#include "automation/NiltAutomationRegistry.h"
#include "editor/work/ImageEditorBackgroundWork.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <optional>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

struct ScriptedWorkerCall {
    QString tool;
    NiltJSONObject arguments;
    // Undoes the call's step (or, after an undo, does it again) at once.
    std::function<void(ImageEditorViewModel&)> takeBack;
    // Made at once before the first call: the step an undo or a redo takes.
    std::function<void(ImageEditorViewModel&)> prepare;
};

void undoAtOnce(ImageEditorViewModel& model)
{
    const ImageEditorBackgroundWork::ForegroundScope atOnce(model);
    model.undo();
}

void redoAtOnce(ImageEditorViewModel& model)
{
    const ImageEditorBackgroundWork::ForegroundScope atOnce(model);
    model.redo();
}

NiltJSONObject workerToolsBenchBlur()
{
    return {{u"filter"_s, u"gaussianBlur"_s},
            {u"settings"_s, NiltJSONObject{{u"gaussianBlurRadius"_s, 4}}},
            {u"action"_s, u"apply"_s}};
}

ScriptedWorkerCall workerToolsBenchCall(int row)
{
    const auto selectAtOnce = [](ImageEditorViewModel& model) {
        (void)NiltAutomationRegistry::shared().callTool(
            u"nilt.selection.rectangle"_s, {{u"x"_s, 200}, {u"y"_s, 200}, {u"width"_s, 3600}, {u"height"_s, 3600}},
            model);
    };
    // A fill written into the layer's own pixels: its undo and redo make
    // the bitmaps the step keeps, not only share them back.
    const auto fillAtOnce = [selectAtOnce](ImageEditorViewModel& model) {
        selectAtOnce(model);
        (void)NiltAutomationRegistry::shared().callTool(u"nilt.selection.edit"_s, {{u"action"_s, u"fillForeground"_s}},
                                                        model);
    };
    switch (row) {
    case 0:
        return {u"nilt.filter.apply"_s, {{u"filter"_s, u"findEdges"_s}}, undoAtOnce, {}};
    case 1:
        return {u"nilt.filter.configure"_s, workerToolsBenchBlur(), undoAtOnce, {}};
    case 2:
        return {u"nilt.adjustment.apply"_s, {{u"adjustment"_s, u"brightness"_s}, {u"amount"_s, 0.2}}, undoAtOnce, {}};
    case 3:
        return {u"nilt.adjustment.configure"_s,
                {{u"adjustment"_s, u"exposure"_s}, {u"amount"_s, 0.5}, {u"action"_s, u"apply"_s}},
                undoAtOnce,
                {}};
    case 4:
        return {u"nilt.selection.edit"_s, {{u"action"_s, u"fillForeground"_s}}, undoAtOnce, selectAtOnce};
    case 5:
        // A mask is resampled with the image; the layers' pixels keep theirs.
        return {u"nilt.canvas.resize_image"_s,
                {{u"width"_s, 3000}, {u"height"_s, 3000}},
                undoAtOnce,
                [](ImageEditorViewModel& model) {
                    (void)NiltAutomationRegistry::shared().callTool(u"nilt.mask.action"_s,
                                                                    {{u"action"_s, u"addRevealAll"_s}}, model);
                }};
    case 6:
        return {u"nilt.history.undo"_s, {}, redoAtOnce, fillAtOnce};
    default:
        return {u"nilt.history.redo"_s, {}, undoAtOnce, [fillAtOnce](ImageEditorViewModel& model) {
                    fillAtOnce(model);
                    undoAtOnce(model);
                }};
    }
}

void BM_ScriptedWorkerToolTurns(benchmark::State& state)
{
    bench::LargeCanvasWindow w(4);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const ScriptedWorkerCall call = workerToolsBenchCall(int(state.range(0)));
    state.SetLabel(call.tool.toStdString());
    if (call.prepare)
        call.prepare(w.model);
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    registry.setActiveViewModel(&w.model);
    const NiltAutomationWireRequest request{
        .token = u"bench"_s, .operation = u"call"_s, .name = call.tool, .arguments = call.arguments};
    const auto takeBack = [&] {
        call.takeBack(w.model);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    };
    bench::measureScriptedCallTurns(state, request, takeBack, "the call failed");
    registry.setActiveViewModel(nullptr);
}
BENCHMARK(BM_ScriptedWorkerToolTurns)->DenseRange(0, 7)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
