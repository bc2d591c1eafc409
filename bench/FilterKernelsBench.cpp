// The slow filter kernels on a 4096 x 4096 photo-like premultiplied image,
// each on one thread and on every core (argument 0). libvips is the yardstick
// for two of them; time it on the same machine with a 4096 x 4096 image:
//   vips gaussblur in.v out.v 10 --precision float    (our blur radius 10)
//   vips median in.v out.v 5                           (our median at 5 x 5)

#include "render/filters/ImageEditorFilterDispatch.h"

#include <QImage>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace nilt {
namespace {

constexpr int side = 4096;

uint32_t mix(uint32_t x, uint32_t y)
{
    uint32_t t = x * 374761393u + y * 668265263u;
    t = (t ^ (t >> 13)) * 1274126177u;
    return t ^ (t >> 16);
}

// Smooth gradients, hard shapes and a little noise: the mix a photo gives.
const PlatformImage& photo()
{
    static const PlatformImage image = [] {
        QImage bitmap(side, side, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < side; ++y) {
            uint8_t* p = bitmap.scanLine(y);
            for (int x = 0; x < side; ++x, p += 4) {
                const uint32_t n = mix(uint32_t(x), uint32_t(y)) & 31;
                const bool shape = ((x / 300) + (y / 260)) % 3 == 0;
                p[0] = uint8_t(((x / 17) + n) & 255);
                p[1] = uint8_t(shape ? 230 - n : ((y / 19) + n * 3) & 255);
                p[2] = uint8_t((((x + y) / 37) + n) & 255);
                p[3] = 255;
            }
        }
        return PlatformImage(bitmap);
    }();
    return image;
}

class ThreadLimit {
public:
    explicit ThreadLimit(int threads) : saved_(QThreadPool::globalInstance()->maxThreadCount())
    {
        if (threads > 0)
            QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }
    ~ThreadLimit() { QThreadPool::globalInstance()->setMaxThreadCount(saved_); }

private:
    int saved_;
};

void runFilter(benchmark::State& state, ImageEditorFilter kind, const ImageEditorFilterSettings& settings)
{
    const PlatformImage& image = photo();
    const ThreadLimit limit(int(state.range(0)));
    for (auto _ : state) {
        auto result = applyFilter(image, kind, settings, 1);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
}

void BM_FilterGaussianBlurRadius10(benchmark::State& state)
{
    ImageEditorFilterSettings s;
    s.gaussianBlurRadius = 10;
    runFilter(state, ImageEditorFilter::gaussianBlur, s);
}

void BM_FilterMedian5x5(benchmark::State& state) { runFilter(state, ImageEditorFilter::median, {}); }

void BM_FilterOilPaint(benchmark::State& state) { runFilter(state, ImageEditorFilter::oilPaint, {}); }

void BM_FilterMinimumRadius5(benchmark::State& state) { runFilter(state, ImageEditorFilter::minimum, {}); }

void BM_FilterUnsharpMask(benchmark::State& state) { runFilter(state, ImageEditorFilter::unsharpMask, {}); }

void BM_FilterDisplacementRipple(benchmark::State& state) { runFilter(state, ImageEditorFilter::ripple, {}); }

void BM_FilterDisplacementTwirl(benchmark::State& state) { runFilter(state, ImageEditorFilter::liquifyTwirl, {}); }

void BM_FilterDisplacementOffsetWrap(benchmark::State& state)
{
    ImageEditorFilterSettings s;
    s.offsetXPixels = 100.5;
    s.offsetYPixels = 33.25;
    runFilter(state, ImageEditorFilter::offset, s);
}

void threads(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"threads"});
    b->Arg(1)->Arg(0);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
}

BENCHMARK(BM_FilterGaussianBlurRadius10)->Apply(threads);
BENCHMARK(BM_FilterMedian5x5)->Apply(threads);
BENCHMARK(BM_FilterOilPaint)->Apply(threads);
BENCHMARK(BM_FilterMinimumRadius5)->Apply(threads);
BENCHMARK(BM_FilterUnsharpMask)->Apply(threads);
BENCHMARK(BM_FilterDisplacementRipple)->Apply(threads);
BENCHMARK(BM_FilterDisplacementTwirl)->Apply(threads);
BENCHMARK(BM_FilterDisplacementOffsetWrap)->Apply(threads);

} // namespace
} // namespace nilt
