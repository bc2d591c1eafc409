#include "platform/ImageCodecs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

using namespace nilt;

// 4096 x 4096 working image with what layers hold: smooth gradients, sensor
// noise and a band of partial transparency fading out to fully clear.
const QImage& realisticImage()
{
    static const QImage image = [] {
        constexpr int side = 4096;
        QImage result(side, side, QImage::Format_RGBA8888_Premultiplied);
        std::mt19937 random(42);
        for (int y = 0; y < side; ++y) {
            uchar* row = result.scanLine(y);
            for (int x = 0; x < side; ++x) {
                const int noise = int(random() % 7) - 3;
                const int alpha = x < side * 3 / 4 ? 255 : std::max(0, 255 - (x - side * 3 / 4) * 255 / (side / 8));
                const int straight[3] = {std::clamp(x * 255 / side + noise, 0, 255),
                                         std::clamp(y * 255 / side + noise, 0, 255),
                                         std::clamp((x + y) * 255 / (2 * side) + noise, 0, 255)};
                for (int c = 0; c < 3; ++c)
                    row[x * 4 + c] = uchar((straight[c] * alpha + 127) / 255);
                row[x * 4 + 3] = uchar(alpha);
            }
        }
        return result;
    }();
    return image;
}

void setRawBytes(benchmark::State& state, const QImage& image)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * image.width() * image.height() * 4);
}

void BM_PngEncode4096(benchmark::State& state)
{
    const QImage& image = realisticImage();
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
    const QImage& image = realisticImage();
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
