// Our PNG codec beside libpng used the plain way, in one process: each case
// times ours in the benchmark loop, then ours and the peer in turn a few
// times, and reports the peer's best time divided by ours (above 1: we are
// faster). Ours does more than the peer: it premultiplies while decoding and
// unpremultiplies while encoding, and tags the file sRGB.
//
// xQtReader is the general path (Qt's reader, then premultiplying the whole
// image) the direct decoder replaced, for the record.

#include "PngPeer.h"

#include "platform/ImageCodecs.h"
#include "platform/StraightAlpha.h"

#include <QBuffer>
#include <QImageReader>

#include "PaintedLayerImage.h"

#include <benchmark/benchmark.h>

namespace nilt {
namespace {

constexpr int pngCodecPeersSide = 4096;

bench::PngPeerImage straightCopy(const QImage& premultiplied)
{
    bench::PngPeerImage image{premultiplied.width(), premultiplied.height(), {}};
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    for (int y = 0; y < image.height; ++y)
        unpremultiplyRowRgba8(premultiplied.constScanLine(y), image.rgba.data() + size_t(y) * image.width * 4,
                              image.width);
    return image;
}

void report(benchmark::State& state, std::pair<double, double> best, const char* peerName)
{
    state.counters["oursBestMs"] = best.first * 1000;
    state.counters[peerName] = best.second / best.first;
    state.SetBytesProcessed(state.iterations() * int64_t(pngCodecPeersSide) * pngCodecPeersSide * 4);
}

void BM_PngDecodeBesideLibpng(benchmark::State& state)
{
    const QByteArray bytes = *ImageCodecs::encodePNG(bench::paintedLayerImage(), 6);
    const auto ours = [&] {
        auto image = ImageCodecs::decode(bytes);
        if (!image)
            state.SkipWithError("our decoder failed");
        benchmark::DoNotOptimize(image);
    };
    const auto peer = [&] {
        bench::PngPeerImage image;
        if (!bench::libpngDecode(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()),
                                 image))
            state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(image.rgba.data());
    };
    const auto qtReader = [&] {
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        QImage image = toPremultipliedRgba8888(reader.read());
        benchmark::DoNotOptimize(image.constBits());
    };
    for (auto _ : state)
        ours();
    report(state, bench::bestOfAlternating(3, ours, peer), "xLibpng");
    const auto qtBest = bench::bestOfAlternating(2, ours, qtReader);
    state.counters["xQtReader"] = qtBest.second / qtBest.first;
}
BENCHMARK(BM_PngDecodeBesideLibpng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Argument: the zlib level.
void BM_PngEncodeBesideLibpng(benchmark::State& state)
{
    const int level = int(state.range(0));
    const QImage& image = bench::paintedLayerImage();
    const bench::PngPeerImage straight = straightCopy(image);
    const auto ours = [&] {
        auto bytes = ImageCodecs::encodePNG(image, level);
        if (!bytes)
            state.SkipWithError("our encoder failed");
        benchmark::DoNotOptimize(bytes);
    };
    const auto peer = [&] {
        auto bytes = bench::libpngEncode(straight, level);
        if (bytes.empty())
            state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(bytes.data());
    };
    for (auto _ : state)
        ours();
    report(state, bench::bestOfAlternating(3, ours, peer), "xLibpng");
}
BENCHMARK(BM_PngEncodeBesideLibpng)
    ->Arg(1)
    ->Arg(3)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

} // namespace
} // namespace nilt
