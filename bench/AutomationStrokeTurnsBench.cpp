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
// `navigatorOpen`: the navigator panel, histogram and all, beside the canvas.
void scriptedStrokeUnderAdjustmentsTurns(benchmark::State& state, bool inspectFirst, bool navigatorOpen = false)
{
    bench::LargeCanvasWindow w(2, navigatorOpen);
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

void BM_ScriptedStrokeBesideTheNavigatorTurns(benchmark::State& state)
{
    scriptedStrokeUnderAdjustmentsTurns(state, true, true);
}
BENCHMARK(BM_ScriptedStrokeBesideTheNavigatorTurns)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The first scripted stroke on an 8000 × 6000 document of fifty layers of
// 1600 × 1200 scattered over a white background, its composite shown: "nilt.paint.stroke" of
// 40 points and a 60-point brush across the top layer, until the stroke
// shows. A window a run, each on a document of its own.
void BM_FirstScriptedStrokeOnALargeDocumentTurns(benchmark::State& state)
{
    constexpr int width = 8000;
    constexpr int height = 6000;
    bench::EventLoopTurn longest;
    for (auto _ : state) {
        state.PauseTiming();
        bench::LargeCanvasWindow w(1);
        w.model.document.modify([](ImageEditorDocument& document) {
            document.canvasSize = QSizeF(width, height);
            document.layers.clear();
            QImage white(width, height, workingFormat);
            white.fill(Qt::white);
            ImageEditorLayer background = ImageEditorLayer::make(QStringLiteral("Background"), document.canvasSize);
            background.image = PlatformImage(std::move(white));
            document.layers.push_back(std::move(background));
            for (int i = 0; i < 50; ++i) {
                QImage pixels(1600, 1200, workingFormat);
                pixels.fill(QColor::fromHsv((i * 37) % 360, 180, 200, 160));
                ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(1600, 1200));
                layer.image = PlatformImage(std::move(pixels));
                layer.frame.moveTo((i * 613) % (width - 1600), (i * 419) % (height - 1200));
                document.layers.push_back(std::move(layer));
            }
            document.selectedLayerID = document.layers.back().id;
            document.selectedLayerIDs = {document.layers.back().id};
        });
        for (int i = 0; i < 20 || !w.model.cachedCurrentImage; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const QRectF top = w.model.document.get().layers.back().frame;
        NiltJSONArray points;
        for (int i = 0; i < 40; ++i)
            points.push_back(NiltJSONObject{{QStringLiteral("x"), top.left() + 40 + i * 38.0},
                                            {QStringLiteral("y"), top.top() + 100 + (i % 10) * 100.0}});
        NiltAutomationRegistry::shared().setActiveViewModel(&w.model);
        const NiltAutomationWireRequest request{
            .token = QStringLiteral("bench"),
            .operation = QStringLiteral("call"),
            .name = QStringLiteral("nilt.paint.stroke"),
            .arguments = NiltJSONObject{{QStringLiteral("points"), points}, {QStringLiteral("size"), 60.0}}};
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        const bool answered =
            bench::sendScriptedCall(request, longest, [&] { return w.model.cachedCurrentImage.has_value(); });
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        state.SetIterationTime(took.count());
        state.PauseTiming();
        NiltAutomationRegistry::shared().setActiveViewModel(nullptr);
        if (!answered) {
            state.SkipWithError("the stroke failed");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["longestTurnMs"] = longest.wall;
    state.counters["longestTurnCpuMs"] = longest.cpu;
}
BENCHMARK(BM_FirstScriptedStrokeOnALargeDocumentTurns)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
