// The pixels of one layer's turn, made as a released turn makes them: on a
// thread of the document work pool, lowered behind the window's, the
// benchmark's thread waiting for it. `kind` 0, a 4096 × 4096 layer of a
// half-transparent flat colour turned a twelfth of a turn (as the window's
// stroke-beside-a-turn benchmark turns it); 1, the same layer painted only in
// a 1024 × 1024 square at its centre, transparent around it; 2, the full
// layer turned a quarter; 3, the full layer with a white mask linked to it,
// the two turned a twelfth of a turn (as the window's mask stroke beside a
// turn turns them); 4, the full layer turned upside down; 5, the full layer
// made from a bitmap of 3000 × 2000 pixels stretched over its frame, turned
// a twelfth of a turn (the bitmap resized to the frame's density first).
// Wall time per turn, and the CPU time of the whole process over it (every
// thread that took part, Qt's pool among them), the layer, the angle and the
// pivot held equal.

#include "editor/layers/ImageEditorRotatedLayerCopy.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/WorkerPriority.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <benchmark/benchmark.h>

#include <ctime>

namespace nilt {
namespace {

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void BM_LayerTurnPixels(benchmark::State& state)
{
    constexpr int side = 4096;
    const std::int64_t kind = state.range(0);
    QImage pixels(side, side, workingFormat);
    if (kind == 1) {
        pixels.fill(Qt::transparent);
        const QRgb colour = qPremultiply(qRgba(200, 80, 40, 128));
        for (int y = side * 3 / 8; y < side * 5 / 8; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(pixels.scanLine(y)) + side * 3 / 8, side / 4, colour);
    } else if (kind == 5) {
        pixels = QImage(3000, 2000, workingFormat);
        pixels.fill(QColor::fromHsv(37, 180, 200, 128));
    } else {
        pixels.fill(QColor::fromHsv(37, 180, 200, 128));
    }
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("turned"), QSizeF(side, side));
    const QSizeF points(pixels.size());
    layer.image = PlatformImage(points, std::move(pixels));
    if (kind == 3) {
        QImage white(side, side, workingFormat);
        white.fill(Qt::white);
        layer.setMask(PlatformImage(std::move(white)));
        layer.isMaskLinked = true;
    }
    const double degrees = kind == 2 ? 90 : kind == 4 ? 180 : 30;
    const QPointF pivot = layer.frame.center();
    double cpu = 0;
    for (auto _ : state) {
        const double before = processCpuMs();
        QFuture<std::optional<ImageEditorLayer>> turn =
            QtConcurrent::run(&ImageEditorWorkerPools::documentWork(),
                              WorkerPriority::lowering([&] { return rotatedPixelLayer(layer, degrees, pivot); }));
        // Waited for without taking the task over, as the window waits.
        while (!turn.isFinished())
            QThread::usleep(100);
        std::optional<ImageEditorLayer> turned = turn.result();
        cpu += processCpuMs() - before;
        if (!turned) {
            state.SkipWithError("the layer did not turn");
            return;
        }
        benchmark::DoNotOptimize(turned->image.bitmap.constBits());
        state.PauseTiming();
        turned.reset(); // freed outside the measure
        state.ResumeTiming();
    }
    state.counters["process_cpu_ms"] = cpu / double(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_LayerTurnPixels)
    ->ArgNames({"kind"})
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Iterations(6)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
