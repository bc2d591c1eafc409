#include "ResidentBytes.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "formats/psd/ImageEditorPSDWriter.h"
#include "formats/psd/PSDChannelCompression.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

using namespace nilt;

constexpr int writeSide = 2048;
constexpr int writeLayerCount = 10;

// One layer as layers hold them: a smooth gradient with sensor noise over
// part of the canvas, a flat block, and clear elsewhere, so every channel
// meets runs, noise and transparency.
QImage layerBitmap(int index)
{
    QImage image(writeSide, writeSide, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    std::mt19937 random(unsigned(index + 1));
    const int x0 = (index * 173) % (writeSide / 2);
    const int y0 = (index * 311) % (writeSide / 2);
    for (int y = y0; y < y0 + writeSide / 2; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = x0; x < x0 + writeSide / 2; ++x) {
            const int noise = int(random() % 7) - 3;
            row[4 * x + 0] = uchar(std::clamp((x * 255) / writeSide + noise, 0, 255));
            row[4 * x + 1] = uchar(std::clamp((y * 255) / writeSide + noise, 0, 255));
            row[4 * x + 2] = uchar((index * 25) & 0xff);
            row[4 * x + 3] = 255;
        }
    }
    for (int y = writeSide - 300; y < writeSide - 100; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 100; x < writeSide - 100; ++x) {
            row[4 * x + 0] = row[4 * x + 1] = row[4 * x + 2] = row[4 * x + 3] = 200;
        }
    }
    return image;
}

const ImageEditorDocument& benchDocument()
{
    static const ImageEditorDocument document = [] {
        ImageEditorDocument made;
        made.canvasSize = QSizeF(writeSide, writeSide);
        for (int i = 0; i < writeLayerCount; ++i) {
            ImageEditorLayer layer =
                ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i + 1), QSizeF(writeSide, writeSide));
            layer.image = PlatformImage(layerBitmap(i));
            made.layers.push_back(layer);
        }
        // NILT_PSD_BENCH_LAYERS=folder leaves the layers as PNGs, so the
        // ImageMagick comparison (bench/psd_write_imagemagick.sh) writes the
        // same pixels.
        if (const char* folder = std::getenv("NILT_PSD_BENCH_LAYERS")) {
            for (int i = 0; i < writeLayerCount; ++i)
                made.layers[size_t(i)].image.bitmap.save(
                    QStringLiteral("%1/layer%2.png").arg(QString::fromLocal8Bit(folder)).arg(i));
        }
        return made;
    }();
    return document;
}

// The whole file of a 2048 × 2048, 10-layer document: capture, compression
// of every channel (in parallel) and of the composite, framing.
void BM_PSDWrite2048x10Layers(benchmark::State& state)
{
    const ImageEditorDocument& document = benchDocument();
    // What one write adds at its height to what the process held before.
    const long before = bench::residentBytes();
    if (bench::resetHighWaterMark()) {
        (void)ImageEditorPSDCodec::write(document);
        state.counters["peakMiB"] = double(bench::highWaterMarkBytes() - before) / (1 << 20);
    }
    qint64 size = 0;
    for (auto _ : state) {
        auto bytes = ImageEditorPSDCodec::write(document);
        if (!bytes) {
            state.SkipWithError("write failed");
            return;
        }
        size = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["fileMB"] = double(size) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * writeSide * writeSide * 4 * writeLayerCount);
}
BENCHMARK(BM_PSDWrite2048x10Layers)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole file of N layers of 128 × 128 (a disc of a gradient with
// noise, clear at the corners) spread over a 4096 × 4096 canvas: one
// capture and four channels a layer, so the write grows with the layers,
// from 10 to 3,000, and a layer costs the same at every count.
void BM_PSDWriteManyLayers(benchmark::State& state)
{
    constexpr int layerSide = 128;
    constexpr int canvasSide = 4096;
    const int count = int(state.range(0));
    ImageEditorDocument document;
    document.canvasSize = QSizeF(canvasSide, canvasSide);
    std::mt19937 random(5);
    for (int i = 0; i < count; ++i) {
        QImage image(layerSide, layerSide, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < layerSide; ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < layerSide; ++x) {
                const bool inside = (x - 64) * (x - 64) + (y - 64) * (y - 64) < 64 * 64;
                const int noise = int(random() % 7) - 3;
                const uchar a = inside ? 255 : 0;
                row[4 * x + 0] = inside ? uchar(std::clamp(x * 2 + noise, 0, 255)) : 0;
                row[4 * x + 1] = inside ? uchar(std::clamp(y * 2 + noise, 0, 255)) : 0;
                row[4 * x + 2] = inside ? uchar(i & 0xff) : 0;
                row[4 * x + 3] = a;
            }
        }
        ImageEditorLayer layer =
            ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i + 1), QSizeF(layerSide, layerSide));
        layer.image = PlatformImage(image);
        layer.frame = QRectF(double(random() % (canvasSide - layerSide)), double(random() % (canvasSide - layerSide)),
                             layerSide, layerSide);
        document.layers.push_back(layer);
    }
    for (auto _ : state) {
        auto bytes = ImageEditorPSDCodec::write(document);
        if (!bytes) {
            state.SkipWithError("write failed");
            return;
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PSDWriteManyLayers)->Arg(10)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One 2048 × 2048 plane compressed as a layer channel (PackBits, deflate of
// the plane and of its row differences, the shortest kept).
void BM_PSDCompressChannel(benchmark::State& state)
{
    const QImage image = layerBitmap(3);
    QByteArray plane(qsizetype(writeSide) * writeSide, Qt::Uninitialized);
    for (int y = 0; y < writeSide; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < writeSide; ++x)
            plane[qsizetype(y) * writeSide + x] = char(row[4 * x]);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageEditorPSDCodec::compressedChannelData(plane, writeSide, writeSide));
    state.SetBytesProcessed(int64_t(state.iterations()) * plane.size());
}
BENCHMARK(BM_PSDCompressChannel)->Unit(benchmark::kMillisecond);

} // namespace
