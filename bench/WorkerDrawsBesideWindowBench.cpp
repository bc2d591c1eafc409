// A worker's large draws beside a paint of the window's thread.
//
// The compositor draws a turned layer, a shape's gradient and a text run on
// a worker, behind the window's thread, with QPainter; Qt's raster engine
// splits each such draw over its global pool, whose threads the window's
// thread made and which run its pieces at the window's priority, so they
// take the processors from the window's paint as a thread of the window
// would. BM_WindowPaintBesideAWorkersDraws/V/W: W workers (lowered, as the
// compositor's are) each draw a 2048 x 2048 layer turned by 17 degrees,
// smooth, onto a 2048 x 2048 canvas again and again, while this thread
// paints a window-sized picture in row bands (work Qt keeps on this thread,
// as the canvas's paint is) again and again; it reports each paint's mean
// and longest time and how many draws the workers made meanwhile. V is how
// a worker's draw runs:
//   0: straight, its pieces on Qt's pool at the window's priority (the
//      compositor's way);
//   1: straight, with Qt's pool's threads lowered behind the window for the
//      run, as the worker is;
//   2: in bands of rows over our row helpers, which run at their caller's
//      priority, each band's calls short enough that Qt keeps them on the
//      helper's thread: nothing on Qt's pool.
//
// Held equal between the variants: the layer, the canvas, the turn and the
// smooth hint of the worker's draw, the window's picture and its paint, the
// thread counts (Qt's pool's and the row helpers', both the machine's), the
// run's length and the cores (pin them with taskset).
#include "platform/ParallelRows.h"
#include "platform/PainterRowBands.h"
#include "platform/PoolThreads.h"
#include "platform/WorkerPriority.h"

#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <QTransform>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace nilt {
namespace {

QImage variedLayer(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = qPremultiply(qRgba(x % 256, y % 256, (x ^ y) % 256, 160 + (x + y) % 96));
    }
    return image;
}

// Sets every thread of Qt's global pool to `nice`, each from its own thread
// (a wait for the pool to be done would end its threads).
void setQtPoolNice(int nice)
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    QSemaphore started;
    QSemaphore open;
    QSemaphore done;
    for (int i = 0; i < threads; ++i)
        pool.start([&] {
            (void)setpriority(PRIO_PROCESS, id_t(gettid()), nice);
            started.release();
            open.acquire();
            done.release();
        });
    started.acquire(threads);
    open.release(threads);
    done.acquire(threads);
}

void drawTurned(QPainter& painter, const QImage& layer, QSize canvas)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(canvas.width() / 2.0, canvas.height() / 2.0);
    painter.rotate(17);
    painter.translate(-layer.width() / 2.0, -layer.height() / 2.0);
    painter.drawImage(QPointF(0, 0), layer);
}

// A turned image's row holds an antialiased edge each side and the run
// between: three spans, so 31 rows a call keep it on the calling thread.
constexpr int rowsPerCall = 31;

void drawTurnedInBands(QImage& canvas, const QImage& layer)
{
    uchar* bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    parallelRows(canvas.height(), 4 * rowsPerCall, [&](int first, int end) {
        for (int top = first; top < end; top += rowsPerCall) {
            const int rows = std::min(rowsPerCall, end - top);
            QImage band(bits + top * stride, canvas.width(), rows, stride, canvas.format());
            QPainter painter(&band);
            painter.translate(0, -top);
            drawTurned(painter, layer, canvas.size());
        }
    });
}

void BM_WindowPaintBesideAWorkersDraws(benchmark::State& state)
{
    const int variant = int(state.range(0));
    static const QImage layer = variedLayer(2048);
    QImage window(1400, 900, QImage::Format_ARGB32_Premultiplied);
    const auto paintWindow = [&] {
        QPainter painter(&window);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 40; ++i)
            paintInRowBands(painter, QRectF(10.5 + i, 10.5, 1370.3, 870.7), 3, [&] {
                painter.fillRect(QRectF(10.5 + i, 10.5, 1370.3, 870.7), QColor(40 + 20 * i, 80, 120, 128));
            });
    };
    paintWindow();
    // As the editor starts them: made by the window's thread, at its
    // priority and with its short slices (a pool thread a worker made would
    // start behind the window already).
    startEveryPoolThreadNow(*QThreadPool::globalInstance());
    const int windowsNice = getpriority(PRIO_PROCESS, 0);
    setQtPoolNice(variant == 1 ? std::min(windowsNice + WorkerPriority::stepsBehindTheWindow, 19) : windowsNice);
    std::atomic<bool> stopping{false};
    std::atomic<int> draws{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < int(state.range(1)); ++w)
        workers.emplace_back(WorkerPriority::lowering([&] {
            QImage canvas(2048, 2048, QImage::Format_ARGB32_Premultiplied);
            while (!stopping.load()) {
                canvas.fill(Qt::transparent);
                if (variant == 2) {
                    drawTurnedInBands(canvas, layer);
                } else {
                    QPainter painter(&canvas);
                    drawTurned(painter, layer, canvas.size());
                }
                benchmark::DoNotOptimize(canvas.constBits());
                draws.fetch_add(1);
            }
        }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the worker under way
    const int drawsBefore = draws.load();
    double longestMs = 0;
    double totalMs = 0;
    int paints = 0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        paintWindow();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        longestMs = std::max(longestMs, took.count());
        totalMs += took.count();
        ++paints;
        benchmark::DoNotOptimize(window.constBits());
    }
    const std::chrono::duration<double> ran = std::chrono::steady_clock::now() - began;
    const int workerDraws = draws.load() - drawsBefore;
    stopping.store(true);
    for (std::thread& worker : workers)
        worker.join();
    setQtPoolNice(windowsNice);
    state.counters["mean_paint_ms"] = totalMs / std::max(paints, 1);
    state.counters["longest_paint_ms"] = longestMs;
    state.counters["worker_draws_per_s"] = workerDraws / ran.count();
}
BENCHMARK(BM_WindowPaintBesideAWorkersDraws)
    ->ArgsProduct({{0, 1, 2}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

} // namespace
} // namespace nilt
