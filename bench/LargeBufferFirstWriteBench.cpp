// Making and first writing a 4096 x 4096 layer's buffer each of the ways the
// large buffers are made: a copy (`largeImageCopy`, its buffer given back),
// the old blocks of an in-place write as one part (`largeImageParts`), a
// bitmap made again from tiles (`freshBitmap`) and a cleared image written
// whole (`clearedLargeImage`). Most of each is the kernel finding and
// mapping pages; on a host short of free huge pages, those asked for may
// first be compacted or reclaimed in the asking call. `thread` 0 makes them
// on the window's thread, 1 on a thread of its own. Every kind makes the
// same sizes in the same order (4096 wide, 4096 down to 2176 rows, so that
// no buffer kept for reuse matches the next) and writes every byte once;
// `median_cpu_ms` and `worst_cpu_ms` are the making thread's CPU time per
// buffer, `worst_ms` its wall time. A buffer is let go before the next is
// made: a copy, a bitmap made again and a cleared image on the making
// thread, whose huge pages the next one may take again at once; parts on
// the letting-go thread when made on the window's, so that the next needs
// fresh ones, as a buffer the history still holds leaves it.

#include "platform/FreshBitmap.h"
#include "platform/LargeImageBuffer.h"

#include "EventLoopTurn.h"

#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace nilt {
namespace {

constexpr int bufferSide = 4096;

QImage sourceOfHeight(int height)
{
    QImage source(bufferSide, height, QImage::Format_RGBA8888_Premultiplied);
    source.fill(Qt::darkCyan);
    return source;
}

// Makes one buffer of `source`'s size the way `kind` says and writes it.
void makeAndWrite(int kind, const QImage& source)
{
    if (kind == 0) {
        QImage copy = largeImageCopy(source, LargeBufferReuse::returned);
        benchmark::DoNotOptimize(copy.constBits());
    } else if (kind == 1) {
        const QRect whole = source.rect();
        std::vector<QImage> parts = largeImageParts(source, std::span(&whole, 1));
        benchmark::DoNotOptimize(parts.data());
    } else if (kind == 2) {
        std::weak_ptr<const void> alive;
        QImage bitmap = freshBitmap(source.width(), source.height(), source.format(), 0, alive);
        std::memcpy(bitmap.bits(), source.constBits(), std::size_t(source.sizeInBytes()));
        benchmark::DoNotOptimize(bitmap.constBits());
    } else {
        QImage bitmap = clearedLargeImage(source.size(), source.format());
        std::memcpy(bitmap.bits(), source.constBits(), std::size_t(source.sizeInBytes()));
        benchmark::DoNotOptimize(bitmap.constBits());
    }
}

void BM_LargeBufferFirstWrite(benchmark::State& state)
{
    const auto kind = int(state.range(0));
    const bool onAWorker = state.range(1) == 1;
    std::vector<QImage> sources;
    for (int i = 0; i < 16; ++i)
        sources.push_back(sourceOfHeight(bufferSide - 128 * i));
    std::vector<double> cpu;
    double worstWall = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const QImage& source = sources[next++ % sources.size()];
        bench::EventLoopTurn made;
        if (onAWorker) {
            std::unique_ptr<QThread> worker(
                QThread::create([&] { made = bench::timedTurn([&] { makeAndWrite(kind, source); }); }));
            worker->start();
            worker->wait();
        } else {
            made = bench::timedTurn([&] { makeAndWrite(kind, source); });
        }
        cpu.push_back(made.cpu);
        worstWall = std::max(worstWall, made.wall);
    }
    std::sort(cpu.begin(), cpu.end());
    state.counters["median_cpu_ms"] = cpu[cpu.size() / 2];
    state.counters["worst_cpu_ms"] = cpu.back();
    state.counters["worst_ms"] = worstWall;
}
BENCHMARK(BM_LargeBufferFirstWrite)
    ->ArgNames({"kind", "thread"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Iterations(48)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
