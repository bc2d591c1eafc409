// What a scripted brush stroke costs the window: "nilt.paint.stroke" of 201
// points and a 300-point brush across a 4096 × 4096 layer under twenty
// adjustment layers, in an editor window, sent as the server hands a call
// over. The time is from the call until the stroke shows (its composite,
// made on a worker, landed); the counters are the longest turn of the
// window's thread meanwhile (the turn that takes the call included, and
// those that show the stroke once it has landed), in wall and in that
// thread's CPU time. Each stroke starts from a composite shown. A first stroke, taken back, is left
// out: its turns show the adjustments' first composite, which is no
// stroke's.

#include "ScriptedCallTurns.h"
#include "LargeCanvasWindow.h"

#include "automation/NiltAutomationRegistry.h"
#include "document/ImageEditorAdjustment.h"
#include "editor/work/ImageEditorBackgroundWork.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

namespace nilt {
namespace {

// `inspectFirst`: a "nilt.document.get" before every stroke, as a script
// that reads the document between its edits sends it.
void scriptedStrokeUnderAdjustmentsTurns(benchmark::State& state, bool inspectFirst)
{
    bench::LargeCanvasWindow w(2);
    w.model.document.modify([](ImageEditorDocument& document) {
        for (int i = 0; i < 20; ++i) {
            ImageEditorAdjustmentSettings settings;
            document.layers.push_back(ImageEditorLayer::adjustmentLayer(QStringLiteral("Adjustment %1").arg(i),
                                                                        i % 2 ? ImageEditorAdjustment::hueSaturation
                                                                              : ImageEditorAdjustment::exposure,
                                                                        settings, document.canvasSize, 0.1));
        }
    });
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    registry.setActiveViewModel(&w.model);
    NiltJSONArray points;
    for (int i = 0; i <= 200; ++i)
        points.push_back(
            NiltJSONObject{{QStringLiteral("x"), 200.0 + i * 18}, {QStringLiteral("y"), 500.0 + (i % 40) * 80}});
    const NiltAutomationWireRequest request{
        .token = QStringLiteral("bench"),
        .operation = QStringLiteral("call"),
        .name = QStringLiteral("nilt.paint.stroke"),
        .arguments = NiltJSONObject{{QStringLiteral("points"), points}, {QStringLiteral("size"), 300.0}}};
    const NiltAutomationWireRequest inspect{.token = QStringLiteral("bench"),
                                            .operation = QStringLiteral("call"),
                                            .name = QStringLiteral("nilt.document.get"),
                                            .arguments = NiltJSONObject{}};
    const auto takeBack = [&] {
        w.model.undo();
        ImageEditorBackgroundWork::finishRunning(w.model);
        for (int i = 0; i < 20 || !w.model.cachedCurrentImage; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (inspectFirst) {
            bench::EventLoopTurn unmeasured;
            bench::sendScriptedCall(inspect, unmeasured);
        }
    };
    // Until the stroke shows: the composite under the adjustments is made
    // on a worker, and lands in a turn of its own.
    bench::measureScriptedCallTurns(state, request, takeBack, "the stroke failed",
                                    [&] { return w.model.cachedCurrentImage.has_value(); });
    registry.setActiveViewModel(nullptr);
}

void BM_ScriptedStrokeUnderAdjustmentsTurns(benchmark::State& state)
{
    scriptedStrokeUnderAdjustmentsTurns(state, false);
}
BENCHMARK(BM_ScriptedStrokeUnderAdjustmentsTurns)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ScriptedStrokeAfterDocumentGetTurns(benchmark::State& state)
{
    scriptedStrokeUnderAdjustmentsTurns(state, true);
}
BENCHMARK(BM_ScriptedStrokeAfterDocumentGetTurns)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
