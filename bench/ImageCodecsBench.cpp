/*
 * Times PNG encoding and decoding of one painted layer image. Both report throughput against the
 * uncompressed pixels, so their speeds compare directly, and both use wall time. Decoding gets its
 * input from a single encode ahead of the timed loop.
 */
#include "platform/ImageCodecs.h"

#include "PaintedLayerImage.h"

#include <benchmark/benchmark.h>

namespace {

using namespace nilt;

void setRawBytes(benchmark::State& state, const QImage& image)
{
    // The cast comes first so that the whole product is 64-bit: at 4096 x 4096, one iteration is
    // 67108864 bytes, and 32 of them would already overflow a 32-bit int.
    state.SetBytesProcessed(int64_t(state.iterations()) * image.width() * image.height() * 4);
}

void BM_PngEncode4096(benchmark::State& state)
{
    const QImage& image = bench::paintedLayerImage();
    qsizetype encodedSize = 0;
    for (auto _ : state) {
        auto bytes = ImageCodecs::encode(image, ImageFileFormat::png);
        if (!bytes) {
            state.SkipWithError("PNG encoding failed");
            break;
        }
        encodedSize = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    setRawBytes(state, image);
    state.counters["encodedMB"] = double(encodedSize) / (1024 * 1024);
}
BENCHMARK(BM_PngEncode4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngDecode4096(benchmark::State& state)
{
    const QImage& image = bench::paintedLayerImage();
    const auto bytes = ImageCodecs::encode(image, ImageFileFormat::png);
    if (!bytes) {
        state.SkipWithError("PNG encoding failed");
        return;
    }
    for (auto _ : state) {
        auto decoded = ImageCodecs::decode(*bytes);
        if (!decoded) {
            state.SkipWithError("PNG decoding failed");
            break;
        }
        benchmark::DoNotOptimize(decoded);
    }
    setRawBytes(state, image);
}
BENCHMARK(BM_PngDecode4096)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
