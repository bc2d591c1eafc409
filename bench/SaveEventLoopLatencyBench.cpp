// How the window answers while a large project is saved: a 4000 × 3000
// layer of noise (which PNG cannot squeeze, so encoding it is real work) is
// encoded and written off the main thread, and meanwhile a menu is opened.
// The time is from asking for the menu to its showing (goal: under 0.3 s),
// measured as the filter benchmark beside this one measures it; the counter
// `longestTurnMs` is the longest wait between two turns of the event loop
// during the save. The encoded-image cache is emptied before every save, so
// each one encodes every pixel.

#include "EventLoopWhileWorking.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace nilt {
namespace {

void BM_EventLoopDuringLargeSave(benchmark::State& state)
{
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat)};
    QImage pixels(4000, 3000, workingFormat);
    std::uint32_t seed = 12345;
    for (int y = 0; y < pixels.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = seed | 0xff000000u;
        }
    }
    ImageEditorViewModel viewModel(QStringLiteral("bench"), PlatformImage(pixels), defaults);
    ImageEditorBackgroundWork::setRunsInBackground(viewModel, true);
    const QUrl target = QUrl::fromLocalFile(dir.filePath(QStringLiteral("bench.niltproject")));
    QMenu menu;
    menu.addAction(QStringLiteral("Save"));
    double longestTurn = 0;
    for (auto _ : state) {
        ImageEditorProjectEncodedImageCache::sharedPNG().clear();
        writeProject(viewModel, target, {}, [](const QUrl&) {});
        if (!ImageEditorBackgroundWork::isRunning(viewModel)) {
            state.SkipWithError("the save did not start in the background");
            return;
        }
        state.SetIterationTime(bench::menuOpeningWhileWorking(
            menu, [&] { return ImageEditorBackgroundWork::isRunning(viewModel); }, longestTurn));
    }
    state.counters["longestTurnMs"] = longestTurn;
}
BENCHMARK(BM_EventLoopDuringLargeSave)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
