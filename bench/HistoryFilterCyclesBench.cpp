// A long day's work on one large photo: a Gaussian blur of radius 30 over
// an 8000 x 6976 layer, then undo, redo and undo, cycle after cycle, with
// the work on a worker and the composite made after each step, as the
// window does. The counters are the resident memory after each cycle: with
// one step in the history it should stay what the history's versions, the
// composite shown and a spare take, however many cycles ran.

#include "ResidentBytes.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "filters/ImageEditorDestructiveFilters.h"
#include "filters/ImageEditorFilterSelection.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace nilt {
namespace {

constexpr int cycles = 7;

// A photo's worth of varied pixels, so that the blur changes every tile.
QImage photoPixels(QSize size)
{
    QImage pixels(size, workingFormat);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(pixels.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = 0xff000000u | quint32((x * 7 + y * 3) & 0xff) << 16 | quint32((x ^ y) & 0xff) << 8
                     | quint32((x * y) >> 4 & 0xff);
    }
    return pixels;
}

// Lands the running work as the window's turns would, then makes the
// composite the canvas shows.
void settle(ImageEditorViewModel& viewModel)
{
    while (ImageEditorBackgroundWork::isRunning(viewModel))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    QCoreApplication::processEvents();
    (void)viewModel.currentImage();
}

double mebibytes(long bytes) { return double(bytes) / double(1 << 20); }

void BM_HistoryFilterCyclesResident(benchmark::State& state)
{
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat)};
    for (auto _ : state) {
        ImageEditorViewModel viewModel(QStringLiteral("bench"), PlatformImage(photoPixels(QSize(8000, 6976))),
                                       defaults);
        viewModel.document.modify([&](ImageEditorDocument& document) {
            document.layers.editFront().isLocked = false;
            document.selectedLayerID = document.layers.front().id;
            document.selectedLayerIDs = {document.layers.front().id};
        });
        selectFilter(viewModel, ImageEditorFilter::gaussianBlur);
        viewModel.filterControls.filterGaussianBlurRadius = 30.0;
        ImageEditorBackgroundWork::setRunsInBackground(viewModel, true);
        settle(viewModel);
        state.counters["resident_start_mib"] = mebibytes(bench::residentBytes());
        for (int cycle = 1; cycle <= cycles; ++cycle) {
            applySelectedFilter(viewModel);
            settle(viewModel);
            viewModel.undo();
            settle(viewModel);
            viewModel.redo();
            settle(viewModel);
            viewModel.undo();
            settle(viewModel);
            state.counters["resident_after_cycle_" + std::to_string(cycle) + "_mib"] =
                mebibytes(bench::residentBytes());
        }
        if (viewModel.undoStack.size() + viewModel.redoStack.size() != 1)
            state.SkipWithError("the history does not hold the one step");
    }
}
BENCHMARK(BM_HistoryFilterCyclesResident)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace nilt
