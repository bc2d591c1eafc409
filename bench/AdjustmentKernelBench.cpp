// Adjustment kernel benchmarks on a 4096 x 4096 photo-like image: the
// Gaussian blur of radius 10 (the platform blur's radius is its standard
// deviation), and for scale a table-driven tone kernel (curves) and a
// per-pixel colour kernel (hue/saturation). The second argument is the
// thread count: 1, or every core (0). Every kernel returns a new image, so
// the cost of making and first writing a 4096 x 4096 bitmap is measured
// beside them (BM_NewBitmapFirstTouch): on some machines it dominates.

#include "pixels/GaussianBlur.h"
#include "render/ImageEditorAdjustmentKernels.h"

#include <QImage>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

namespace nilt {
namespace {

constexpr int side = 4096;

uint32_t noise(uint32_t x, uint32_t y)
{
    uint32_t t = x * 374761393u + y * 668265263u;
    t = (t ^ (t >> 13)) * 1274126177u;
    return t ^ (t >> 16);
}

// Smooth gradients with a little noise, opaque except a soft-edged
// transparent band, so every branch (opaque, partial, clear) is taken.
const QImage& photo()
{
    static const QImage image = [] {
        QImage result(side, side, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < side; ++y) {
            uint8_t* p = result.scanLine(y);
            for (int x = 0; x < side; ++x, p += 4) {
                const uint32_t n = noise(uint32_t(x), uint32_t(y)) & 15;
                const int a = y < 512 ? 0 : y < 768 ? (y - 512) : 255;
                const int alpha = std::min(a, 255);
                p[0] = uint8_t(((x / 17 + n) & 255) * alpha / 255);
                p[1] = uint8_t(((y / 19 + n * 3) & 255) * alpha / 255);
                p[2] = uint8_t((((x + y) / 37 + n) & 255) * alpha / 255);
                p[3] = uint8_t(alpha);
            }
        }
        return result;
    }();
    return image;
}

class ThreadLimit {
public:
    explicit ThreadLimit(int threads) : m_saved(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(threads > 0 ? threads : QThread::idealThreadCount());
    }
    ~ThreadLimit() { QThreadPool::globalInstance()->setMaxThreadCount(m_saved); }

private:
    int m_saved;
};

void reportPixels(benchmark::State& state)
{
    state.counters["Mpixel/s"] =
        benchmark::Counter(double(state.iterations()) * side * side / 1e6, benchmark::Counter::kIsRate);
}

void BM_NewBitmapFirstTouch(benchmark::State& state)
{
    for (auto _ : state) {
        QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
        std::memset(image.bits(), 0, std::size_t(image.sizeInBytes()));
        benchmark::DoNotOptimize(image.bits());
    }
    reportPixels(state);
}

void BM_GaussianBlurRadius10(benchmark::State& state)
{
    const QImage& image = photo();
    const ThreadLimit limit(int(state.range(0)));
    for (auto _ : state) {
        auto blurred = gaussianBlurred(image, 10);
        benchmark::DoNotOptimize(blurred);
    }
    reportPixels(state);
}

void BM_Adjustment(benchmark::State& state, ImageEditorAdjustment kind, ImageEditorAdjustmentSettings settings)
{
    const PlatformImage image(photo());
    const ThreadLimit limit(int(state.range(0)));
    for (auto _ : state) {
        auto adjusted = applyAdjustment(image, kind, settings);
        benchmark::DoNotOptimize(adjusted);
    }
    reportPixels(state);
}

ImageEditorAdjustmentSettings curves()
{
    ImageEditorAdjustmentSettings settings;
    settings.curvesMidtones = 0.4;
    settings.curvesRedShadows = -0.3;
    return settings;
}

ImageEditorAdjustmentSettings hueSaturation()
{
    ImageEditorAdjustmentSettings settings;
    settings.hueSaturationHue = 40;
    settings.hueSaturationSaturation = 0.3;
    return settings;
}

void threads(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("threads");
    benchmark->Arg(1)->Arg(0);
}

BENCHMARK(BM_NewBitmapFirstTouch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GaussianBlurRadius10)->Apply(threads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Adjustment, curves, ImageEditorAdjustment::curves, curves())
    ->Apply(threads)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Adjustment, hueSaturation, ImageEditorAdjustment::hueSaturation, hueSaturation())
    ->Apply(threads)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace nilt
