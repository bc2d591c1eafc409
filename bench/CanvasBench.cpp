// The canvas on screen: one redraw of the canvas view (backdrop,
// checkerboard, document image with its shadow, guides and rulers) of a
// 8192 x 8192 document into a 1600 x 1000 offscreen image, at the zoom the
// bar shows as 100 % (fit) and at the maximum zoom (800 %, still below one
// document pixel per point for this size), plus a pan; and the time from an open request for a
// 4096 x 4096 PNG, through the real open coordinator (read and decode off
// the main thread, install), to the first painted canvas frame.
#include "PaintedLayerImage.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/ImageCodecs.h"
#include "platform/UserDefaults.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/canvas/ImageEditorZoomBar.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <benchmark/benchmark.h>

#include <memory>

namespace nilt {
namespace {

const QSize surfaceSize(1600, 1000);

// An editor view with its canvas column, sized so the canvas surface is
// `surfaceSize`.
struct CanvasRig {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    std::shared_ptr<ImageEditorViewModel> viewModel;
    std::unique_ptr<ImageEditorView> editorView;
    std::unique_ptr<ImageEditorCanvasView> canvas;
    QImage target{surfaceSize, QImage::Format_ARGB32_Premultiplied};

    explicit CanvasRig(const QImage& image)
    {
        viewModel = ImageEditorViewModel::makeShared(QStringLiteral("bench.png"), PlatformImage(image), defaults);
        editorView = std::make_unique<ImageEditorView>(viewModel, defaults);
        canvas = std::make_unique<ImageEditorCanvasView>(*editorView);
        canvas->resize(surfaceSize.width(), surfaceSize.height() + ImageEditorZoomBar::height);
        canvas->show();
        QApplication::processEvents();
    }

    void render()
    {
        QPainter painter(&target);
        canvas->renderCanvas(painter);
    }
};

void runRedraw(benchmark::State& state, double zoom)
{
    static const QImage image = bench::rampsWithNoise(8192);
    CanvasRig rig(image);
    ImageEditorViewModel& viewModel = *rig.viewModel;
    viewModel.tool.zoom = zoom;
    rig.render(); // the composite and the display copies are made once
    for (auto _ : state) {
        rig.render();
        benchmark::DoNotOptimize(rig.target.constBits());
    }
    state.counters["zoom"] = zoom;
}

void BM_CanvasRedraw8192AtFit(benchmark::State& state) { runRedraw(state, 1); }
BENCHMARK(BM_CanvasRedraw8192AtFit)->Unit(benchmark::kMillisecond);

void BM_CanvasRedraw8192AtMaximumZoom(benchmark::State& state) { runRedraw(state, ImageEditorToolState::maximumZoom); }
BENCHMARK(BM_CanvasRedraw8192AtMaximumZoom)->Unit(benchmark::kMillisecond);

// Panning at the maximum zoom: every frame shows another part of the image.
void BM_CanvasPanFrame8192AtMaximumZoom(benchmark::State& state)
{
    static const QImage image = bench::rampsWithNoise(8192);
    CanvasRig rig(image);
    ImageEditorViewModel& viewModel = *rig.viewModel;
    viewModel.tool.zoom = ImageEditorToolState::maximumZoom;
    rig.render();
    int step = 0;
    for (auto _ : state) {
        viewModel.tool.canvasOffset = QSizeF((step % 64) * 37.0 - 1200, (step % 48) * 29.0 - 700);
        ++step;
        rig.render();
        benchmark::DoNotOptimize(rig.target.constBits());
    }
}
BENCHMARK(BM_CanvasPanFrame8192AtMaximumZoom)->Unit(benchmark::kMillisecond);

// Open request to first painted frame for a 4096 x 4096 PNG.
void BM_OpenToFirstFrame4096PNG(benchmark::State& state)
{
    CanvasRig rig(QImage(64, 64, workingFormat));
    const std::expected<QByteArray, ImageCodecError> png =
        ImageCodecs::encode(bench::rampsWithNoise(4096), ImageFileFormat::png);
    if (!png) {
        state.SkipWithError("could not encode the PNG");
        return;
    }
    const QString path = rig.dir.filePath(QStringLiteral("open.png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*png) != png->size()) {
        state.SkipWithError("could not write the PNG");
        return;
    }
    file.close();
    NiltExternalDocumentOpenCoordinator coordinator(
        [](ImageEditorViewModel&, std::function<void()> proceed) {
            proceed();
            return NiltDocumentReplacementRequestResult::performed;
        },
        [](const QUrl&) {}, [] {});
    coordinator.attach(*rig.viewModel);
    const QUrl url = QUrl::fromLocalFile(path);
    double installMs = 0;
    double frameMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Start each open from a small document, as a fresh window would.
        rig.viewModel->document.modify([](ImageEditorDocument& document) { document.sourceName = QString(); });
        QApplication::processEvents();
        state.ResumeTiming();

        QElapsedTimer timeout;
        timeout.start();
        coordinator.open(url);
        while (coordinator.isLoading() || coordinator.pendingURL()
               || rig.viewModel->document.get().sourceName != QStringLiteral("open.png")) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (timeout.elapsed() > 30000) {
                state.SkipWithError("the open did not finish");
                return;
            }
        }
        const qint64 installed = timeout.nsecsElapsed();
        rig.render();
        benchmark::DoNotOptimize(rig.target.constBits());
        installMs += double(installed) / 1e6;
        frameMs += double(timeout.nsecsElapsed() - installed) / 1e6;
    }
    // Where the time goes: up to the installed document, then the frame.
    state.counters["install_ms"] = benchmark::Counter(installMs, benchmark::Counter::kAvgIterations);
    state.counters["first_frame_ms"] = benchmark::Counter(frameMs, benchmark::Counter::kAvgIterations);
    QThreadPool::globalInstance()->waitForDone();
}
BENCHMARK(BM_OpenToFirstFrame4096PNG)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace nilt
