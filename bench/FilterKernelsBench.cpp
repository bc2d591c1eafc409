// The slow filter kernels on a 4096 x 4096 photo-like premultiplied image,
// each on one thread and on every core (argument 0). libvips is the yardstick
// for two of them, timed in turn with ours on the same pixels and threads:
// gaussblur at sigma 10 (our blur radius 10), in float and in its default
// integer precision, and median at 5 x 5.

// libvips (through GLib) names a field "signals", which Qt defines as a
// macro. Sources compiled in one batch may have Qt in already, so the
// macro is set aside around the include.
#ifdef NILT_HAVE_VIPS
#pragma push_macro("signals")
#undef signals
#include <vips/vips.h>
#pragma pop_macro("signals")
#endif

#include "render/filters/ImageEditorFilterDispatch.h"

#include <QImage>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nilt {
namespace {

constexpr int filterKernelsSide = 4096;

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
        QImage bitmap(filterKernelsSide, filterKernelsSide, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < filterKernelsSide; ++y) {
            uint8_t* p = bitmap.scanLine(y);
            for (int x = 0; x < filterKernelsSide; ++x, p += 4) {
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

class FilterKernelsThreadLimit {
public:
    explicit FilterKernelsThreadLimit(int threads) : saved_(QThreadPool::globalInstance()->maxThreadCount())
    {
        if (threads > 0)
            QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }
    ~FilterKernelsThreadLimit() { QThreadPool::globalInstance()->setMaxThreadCount(saved_); }

private:
    int saved_;
};

#ifdef NILT_HAVE_VIPS
using VipsOperation = std::function<int(VipsImage*, VipsImage**)>;

// libvips' operation on the same pixels with as many threads as ours, every
// pixel computed into memory and nothing taken from its operation cache.
std::function<void()> vipsContender(int threads, VipsOperation operation)
{
    return [threads, operation] {
        static const bool started = VIPS_INIT("nilt_bench") == 0;
        if (!started)
            return;
        vips_cache_set_max(0);
        vips_concurrency_set(threads > 0 ? threads : QThread::idealThreadCount());
        const QImage& bitmap = photo().bitmap;
        VipsImage* in = vips_image_new_from_memory(bitmap.constBits(), size_t(bitmap.sizeInBytes()), filterKernelsSide,
                                                   filterKernelsSide, 4, VIPS_FORMAT_UCHAR);
        VipsImage* out = nullptr;
        if (operation(in, &out) == 0) {
            size_t size = 0;
            void* pixels = vips_image_write_to_memory(out, &size);
            benchmark::DoNotOptimize(pixels);
            g_free(pixels);
            g_object_unref(out);
        }
        g_object_unref(in);
    };
}
#endif

double filterKernelsSecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// After the timed runs, rounds of ours and each yardstick in turn; the
// counters are each yardstick's best round over ours ("xVips" 2: we take half
// its time), which stands up to a busy machine where single times do not.
void runFilter(benchmark::State& state, ImageEditorFilter kind, const ImageEditorFilterSettings& settings,
               const std::vector<std::pair<std::string, std::function<void()>>>& yardsticks = {})
{
    const PlatformImage& image = photo();
    const FilterKernelsThreadLimit limit(int(state.range(0)));
    const auto ours = [&] {
        auto result = applyFilter(image, kind, settings, 1);
        benchmark::DoNotOptimize(result);
    };
    for (auto _ : state)
        ours();
    state.SetItemsProcessed(state.iterations() * int64_t(filterKernelsSide) * filterKernelsSide);
    if (yardsticks.empty())
        return;
    std::vector<double> best(yardsticks.size() + 1, 1e300);
    for (int round = 0; round < 3; ++round) {
        best[0] = std::min(best[0], filterKernelsSecondsOf(ours));
        for (size_t i = 0; i < yardsticks.size(); ++i)
            best[i + 1] = std::min(best[i + 1], filterKernelsSecondsOf(yardsticks[i].second));
    }
    state.counters["oursBestMs"] = best[0] * 1000;
    for (size_t i = 0; i < yardsticks.size(); ++i)
        state.counters[yardsticks[i].first] = best[i + 1] / best[0];
}

void BM_FilterGaussianBlurRadius10(benchmark::State& state)
{
    ImageEditorFilterSettings s;
    s.gaussianBlurRadius = 10;
    std::vector<std::pair<std::string, std::function<void()>>> yardsticks;
#ifdef NILT_HAVE_VIPS
    const int threads = int(state.range(0));
    yardsticks.emplace_back("xVipsFloat", vipsContender(threads, [](VipsImage* in, VipsImage** out) {
                                return vips_gaussblur(in, out, 10.0, "precision", VIPS_PRECISION_FLOAT, nullptr);
                            }));
    yardsticks.emplace_back("xVipsInteger", vipsContender(threads, [](VipsImage* in, VipsImage** out) {
                                return vips_gaussblur(in, out, 10.0, nullptr);
                            }));
#endif
    runFilter(state, ImageEditorFilter::gaussianBlur, s, yardsticks);
}

void BM_FilterMedian5x5(benchmark::State& state)
{
    std::vector<std::pair<std::string, std::function<void()>>> yardsticks;
#ifdef NILT_HAVE_VIPS
    yardsticks.emplace_back("xVips", vipsContender(int(state.range(0)), [](VipsImage* in, VipsImage** out) {
                                return vips_median(in, out, 5, nullptr);
                            }));
#endif
    runFilter(state, ImageEditorFilter::median, {}, yardsticks);
}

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
