// The magic wand's sampler on a 4096 x 4096 image: a contiguous scanline
// flood of a region covering most of the image (a maze of walls, so the
// fill turns many corners) and the global pass over every pixel; and the
// colour range pass over the same image. Argument: image side.

#include "document/selection/ImageEditorQuickSelectionSampling.h"
#include "document/selection/ImageEditorSelectionColorRange.h"
#include "platform/PlatformImage.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace nilt {
namespace {

namespace Sampling = ImageEditorQuickSelectionSampling;

// Grey with black walls every 64 pixels, each with a gap, so the grey is
// one winding region.
QImage mazeImage(int side)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    for (int x = 64; x < side; x += 64) {
        const bool gapAtTop = (x / 64) % 2 == 0;
        painter.fillRect(QRect(x, gapAtTop ? 32 : 0, 4, side - 32), Qt::black);
    }
    painter.end();
    return image;
}

void BM_MagicWandContiguousFlood(benchmark::State& state)
{
    const int side = int(state.range(0));
    const std::optional<Sampling::RGBABitmap> bitmap = Sampling::rgbaBitmap(PlatformImage(mazeImage(side)));
    const QSizeF size(side, side);
    for (auto _ : state)
        benchmark::DoNotOptimize(Sampling::selection(true, *bitmap, {10, 10}, size, 0.1, size));
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_MagicWandContiguousFlood)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_MagicWandGlobal(benchmark::State& state)
{
    const int side = int(state.range(0));
    const std::optional<Sampling::RGBABitmap> bitmap = Sampling::rgbaBitmap(PlatformImage(mazeImage(side)));
    const QSizeF size(side, side);
    for (auto _ : state)
        benchmark::DoNotOptimize(Sampling::selection(false, *bitmap, {10, 10}, size, 0.1, size));
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_MagicWandGlobal)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_ColorRange(benchmark::State& state)
{
    const int side = int(state.range(0));
    const PlatformImage image(mazeImage(side));
    const QSizeF size(side, side);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            colorRange({RGBAColor{0.5, 0.5, 0.5, 1}}, {RGBAColor{0, 0, 0, 1}}, false, 0.2, size, image));
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_ColorRange)->Arg(4096)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
