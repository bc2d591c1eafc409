// What a scripted project export costs the window: "nilt.project.export" of
// a 4000 × 3000 document of three noisy layers, sent as the server hands a
// call over, on a view model that runs its work in the background as a
// window's does. The time is from the call to its answer; the counter
// `longestTurnMs` is the longest turn of the window's thread meanwhile, the
// turn that takes the call included. The encoded-image cache is emptied
// before each call, so every export encodes every layer. The loop turns the
// events without waiting for them, as a busy window does, so its CPU time
// counts the spinning, not the export.

#include "automation/NiltAutomationRegistry.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace nilt {
namespace {

QImage exportBenchNoise(QSize size, quint32 seed)
{
    QImage image(size, workingFormat);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = random.generate() | 0xff000000u;
    }
    return image;
}

void BM_ScriptedProjectExportTurns(benchmark::State& state)
{
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat)};
    const QSize size(4000, 3000);
    ImageEditorViewModel viewModel(QStringLiteral("bench"), PlatformImage(exportBenchNoise(size, 1)), defaults);
    viewModel.document.modify([&](ImageEditorDocument& document) {
        for (quint32 seed : {2u, 3u}) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Noise"), QSizeF(size));
            layer.image = PlatformImage(QSizeF(size), exportBenchNoise(size, seed));
            document.layers.push_back(std::move(layer));
        }
    });
    ImageEditorBackgroundWork::setRunsInBackground(viewModel, true);
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    registry.setActiveViewModel(&viewModel);
    const NiltAutomationWireRequest request{.token = QStringLiteral("bench"),
                                            .operation = QStringLiteral("call"),
                                            .name = QStringLiteral("nilt.project.export"),
                                            .arguments = std::nullopt};
    double longestTurn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ImageEditorProjectEncodedImageCache::sharedPNG().clear();
        state.ResumeTiming();
        QElapsedTimer call;
        call.start();
        QElapsedTimer turn;
        turn.start();
        std::optional<bool> answered;
        registry.handle(request, [&](NiltAutomationWireResponse response) { answered = response.ok; });
        while (!answered) {
            longestTurn = std::max(longestTurn, double(turn.nsecsElapsed()) / 1e6);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            turn.restart();
        }
        longestTurn = std::max(longestTurn, double(turn.nsecsElapsed()) / 1e6);
        state.SetIterationTime(double(call.nsecsElapsed()) / 1e9);
        if (!*answered) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    registry.setActiveViewModel(nullptr);
    state.counters["longestTurnMs"] = longestTurn;
}
BENCHMARK(BM_ScriptedProjectExportTurns)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
