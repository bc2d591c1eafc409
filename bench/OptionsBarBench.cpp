// The options bar and sidebar of an editor window, offscreen, at input
// rate: one value change (brush size, foreground colour, a stylus pressure
// sample) published and drawn into the built rows, and one tool switch,
// which builds the new tool's rows. A frame has 16 ms; a value change should
// stay well under 1 ms.
#include "editor/ImageEditorViewModel.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/UserDefaults.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace nilt {
namespace {

struct BarRig {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    std::shared_ptr<ImageEditorViewModel> viewModel;
    std::unique_ptr<ImageEditorView> view;

    BarRig()
    {
        QImage image(512, 512, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::gray);
        viewModel = ImageEditorViewModel::makeShared(QStringLiteral("bench.png"), PlatformImage(image), defaults);
        view = std::make_unique<ImageEditorView>(viewModel, defaults);
        view->resize(1400, 900);
        view->show();
        selectTool(*viewModel, ImageEditorTool::brush);
        drain();
    }
    // One turn of the window's event loop: the publish, the refresh it
    // schedules and the repaint of what changed.
    static void drain()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void BM_OptionsBarBrushSizeChange(benchmark::State& state)
{
    BarRig rig;
    int step = 0;
    for (auto _ : state) {
        rig.viewModel->brush.brushSize = double(1 + (++step % 96));
        BarRig::drain();
    }
}
BENCHMARK(BM_OptionsBarBrushSizeChange)->Unit(benchmark::kMicrosecond);

void BM_OptionsBarForegroundColourChange(benchmark::State& state)
{
    BarRig rig;
    int step = 0;
    for (auto _ : state) {
        const double red = double(++step % 256) / 255.0;
        rig.viewModel->colors.foregroundColor = RGBAColor{red, 0.2, 0.4, 1};
        BarRig::drain();
    }
}
BENCHMARK(BM_OptionsBarForegroundColourChange)->Unit(benchmark::kMicrosecond);

void BM_OptionsBarPressureSample(benchmark::State& state)
{
    BarRig rig;
    int step = 0;
    for (auto _ : state) {
        const double pressure = double(++step % 100) / 100.0;
        rig.view->updateState([pressure](ImageEditorViewState& s) { s.activeBrushPressure = pressure; });
        BarRig::drain();
    }
}
BENCHMARK(BM_OptionsBarPressureSample)->Unit(benchmark::kMicrosecond);

void BM_OptionsBarToolSwitch(benchmark::State& state)
{
    BarRig rig;
    bool toBrush = false;
    for (auto _ : state) {
        selectTool(*rig.viewModel, toBrush ? ImageEditorTool::brush : ImageEditorTool::cloneStamp);
        toBrush = !toBrush;
        BarRig::drain();
    }
}
BENCHMARK(BM_OptionsBarToolSwitch)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
