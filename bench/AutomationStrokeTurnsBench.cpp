// What a scripted brush stroke costs the window: "nilt.paint.stroke" of 201
// points and a 300-point brush across a 4096 × 4096 layer under twenty
// adjustment layers, in an editor window, sent as the server hands a call
// over. The time is from the call to its answer; the counters are the
// longest turn of the window's thread meanwhile (the turn that takes the
// call included, and those that show the stroke once it has landed), in
// wall and in that thread's CPU time. A first stroke, taken back, is left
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

void BM_ScriptedStrokeUnderAdjustmentsTurns(benchmark::State& state)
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
    const auto takeBack = [&] {
        w.model.undo();
        ImageEditorBackgroundWork::finishRunning(w.model);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    };
    bench::measureScriptedCallTurns(state, request, takeBack, "the stroke failed");
    registry.setActiveViewModel(nullptr);
}
BENCHMARK(BM_ScriptedStrokeUnderAdjustmentsTurns)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
