// How the window answers while a long filter runs: a Gaussian blur of
// radius 50 over a 4000 × 3000 layer runs off the main thread, and
// meanwhile a menu is opened. The time is from asking for the menu to its
// showing (goal: under 0.3 s); the counter `longestTurnMs` is the longest
// wait between two turns of the event loop during the blur.

#include "EventLoopWhileWorking.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "filters/ImageEditorDestructiveFilters.h"
#include "filters/ImageEditorFilterSelection.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace nilt {
namespace {

void BM_EventLoopDuringLongFilter(benchmark::State& state)
{
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat)};
    QImage pixels(4000, 3000, workingFormat);
    pixels.fill(Qt::black);
    QPainter(&pixels).fillRect(0, 0, 2000, 3000, QColor(40, 140, 220));
    ImageEditorViewModel viewModel(QStringLiteral("bench"), PlatformImage(pixels), defaults);
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.layers.editFront().isLocked = false;
        document.selectedLayerID = document.layers.front().id;
        document.selectedLayerIDs = {document.layers.front().id};
    });
    selectFilter(viewModel, ImageEditorFilter::gaussianBlur);
    viewModel.filterControls.filterGaussianBlurRadius = 50.0;
    ImageEditorBackgroundWork::setRunsInBackground(viewModel, true);
    QMenu menu;
    menu.addAction(QStringLiteral("Gaussian Blur…"));
    double longestTurn = 0;
    for (auto _ : state) {
        applySelectedFilter(viewModel);
        if (!ImageEditorBackgroundWork::isRunning(viewModel)) {
            state.SkipWithError("the filter did not start in the background");
            return;
        }
        state.SetIterationTime(bench::menuOpeningWhileWorking(
            menu, [&] { return ImageEditorBackgroundWork::isRunning(viewModel); }, longestTurn));
        state.PauseTiming();
        viewModel.undo();
        state.ResumeTiming();
    }
    state.counters["longestTurnMs"] = longestTurn;
}
BENCHMARK(BM_EventLoopDuringLongFilter)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
