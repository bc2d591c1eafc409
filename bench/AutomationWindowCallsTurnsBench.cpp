// What a script's heavy calls cost an editor window over a 4000 × 3488
// photo (noise, so that nothing encodes small) under twenty adjustment
// layers: "nilt.export.render", "nilt.project.export" and
// "nilt.document.get", each sent as the server hands a call over. The time
// is from the call to its answer and the turns after it; the counters are
// the longest turn of the window's thread meanwhile (the turn that takes the
// call included), in wall and in that thread's CPU time, and the heap
// blocks over 256 KiB the window's thread freed while they ran and landed.
// The same window and document for every call; the first call of each is
// left out, as it makes what later ones reuse (the adjustments' first
// composite). Each `document.get` finds the document just changed (a
// layer's visibility turned and back, outside the measure), so its
// histogram is made anew every time: the composite's, or, with the
// selection as its source, that of an ellipse over most of the photo.

#include "LargeCanvasWindow.h"
#include "ScriptedCallTurns.h"
#include "WindowThreadFrees.h"

#include "automation/NiltAutomationRegistry.h"
#include "document/ImageEditorAdjustment.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"

#include <QApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace nilt {
namespace {

struct PhotoUnderAdjustments {
    bench::LargeCanvasWindow w{1};

    PhotoUnderAdjustments()
    {
        const QSize size(4000, 3488);
        QImage pixels(size, workingFormat);
        QRandomGenerator random(7);
        for (int y = 0; y < size.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(pixels.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                row[x] = random.generate() | 0xff000000u;
        }
        w.model.document.modify([&](ImageEditorDocument& document) {
            document.canvasSize = QSizeF(size);
            ImageEditorLayer photo = ImageEditorLayer::make(QStringLiteral("Photo"), QSizeF(size));
            photo.image = PlatformImage(QSizeF(size), std::move(pixels));
            document.layers.clear();
            document.layers.push_back(std::move(photo));
            for (int i = 0; i < 20; ++i)
                document.layers.push_back(ImageEditorLayer::adjustmentLayer(
                    QStringLiteral("Adjustment %1").arg(i),
                    i % 2 ? ImageEditorAdjustment::hueSaturation : ImageEditorAdjustment::exposure,
                    ImageEditorAdjustmentSettings{}, document.canvasSize, 0.1));
            document.selectedLayerID = document.layers.front().id;
            document.selectedLayerIDs = {document.layers.front().id};
        });
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        NiltAutomationRegistry::shared().setActiveViewModel(&w.model);
    }
    ~PhotoUnderAdjustments() { NiltAutomationRegistry::shared().setActiveViewModel(nullptr); }

    template <typename Between>
    void measure(benchmark::State& state, const QString& tool, const Between& between, NiltJSONObject arguments = {})
    {
        const NiltAutomationWireRequest request{.token = QStringLiteral("bench"),
                                                .operation = QStringLiteral("call"),
                                                .name = tool,
                                                .arguments = std::move(arguments)};
        bench::countFreesOnThisThread();
        const bench::WindowThreadFrees before = bench::windowThreadFrees();
        bench::startCounting();
        bench::measureScriptedCallTurns(state, request, between, "the call failed");
        bench::stopCounting();
        const bench::WindowThreadFrees after = bench::windowThreadFrees();
        state.counters["heap_blocks_freed_here"] = double(after.blocks - before.blocks);
        state.counters["heap_freed_here_mib"] = double(after.bytes - before.bytes) / (1 << 20);
    }
};

void settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

void BM_ScriptedExportRenderTurns(benchmark::State& state)
{
    PhotoUnderAdjustments editor;
    editor.measure(state, QStringLiteral("nilt.export.render"), settle);
}
BENCHMARK(BM_ScriptedExportRenderTurns)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ScriptedProjectExportWindowTurns(benchmark::State& state)
{
    PhotoUnderAdjustments editor;
    editor.measure(state, QStringLiteral("nilt.project.export"), [] {
        // The benchmark's own free, not the call's.
        bench::stopCounting();
        ImageEditorProjectEncodedImageCache::sharedPNG().clear();
        bench::startCounting();
        settle();
    });
}
BENCHMARK(BM_ScriptedProjectExportWindowTurns)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ScriptedDocumentGetTurns(benchmark::State& state)
{
    PhotoUnderAdjustments editor;
    ImageEditorViewModel& model = editor.w.model;
    editor.measure(state, QStringLiteral("nilt.document.get"), [&] {
        for (int turn = 0; turn < 2; ++turn)
            model.document.modify([](ImageEditorDocument& document) {
                document.layers.edit(1).isVisible = !document.layers[1].isVisible;
            });
        settle();
    });
}
BENCHMARK(BM_ScriptedDocumentGetTurns)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ScriptedDocumentGetBySelectionTurns(benchmark::State& state)
{
    PhotoUnderAdjustments editor;
    ImageEditorViewModel& model = editor.w.model;
    model.document.modify([](ImageEditorDocument& document) {
        document.selection = ImageEditorSelection::ellipse(QRectF(200, 150, 3600, 3100));
    });
    settle();
    editor.measure(
        state, QStringLiteral("nilt.document.get"),
        [&] {
            for (int turn = 0; turn < 2; ++turn)
                model.document.modify([](ImageEditorDocument& document) {
                    document.layers.edit(1).isVisible = !document.layers[1].isVisible;
                });
            settle();
        },
        NiltJSONObject{{QStringLiteral("histogramSource"), QStringLiteral("selection")}});
}
BENCHMARK(BM_ScriptedDocumentGetBySelectionTurns)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
