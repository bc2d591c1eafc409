// The paint bucket's fill of a 4096 × 4096 image: the contiguous scanline
// fill of a region with holes, the all-matching fill, and the whole image
// filled from one seed (the flood's worst case: every pixel enters it).

#include "pixels/ImageEditorPaintBucketFill.h"
#include "platform/PlatformImage.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace nilt {
namespace {

PlatformImage floodImage(bool withMaze)
{
    QImage bitmap(4096, 4096, workingFormat);
    bitmap.fill(Qt::white);
    if (withMaze) {
        QPainter painter(&bitmap);
        painter.setPen(QPen(Qt::black, 3));
        // Walls with gaps: the flood winds through them.
        for (int x = 64; x < 4096; x += 128)
            painter.drawLine(x, (x / 128) % 2 ? 0 : 200, x, (x / 128) % 2 ? 3896 : 4096);
        for (int i = 0; i < 4000; ++i)
            painter.fillRect(QRect((i * 977) % 4090, (i * 613) % 4090, 5, 5), Qt::black);
    }
    return PlatformImage(bitmap);
}

void fill(benchmark::State& state, bool withMaze, bool contiguous)
{
    const PlatformImage image = floodImage(withMaze);
    for (auto _ : state) {
        auto filled = paintBucketFilledImage(image, RGBAColor{1, 0, 0, 1}, contiguous, QPointF(10, 10), 1, 0.2);
        benchmark::DoNotOptimize(filled);
    }
    state.SetItemsProcessed(state.iterations() * 4096 * 4096);
}

BENCHMARK_CAPTURE(fill, wholeImageContiguous, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, mazeContiguous, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, mazeAllMatching, true, false)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
