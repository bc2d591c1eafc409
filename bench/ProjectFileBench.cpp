// Saving and opening a 20-layer 4096 x 4096 project, against a plain PNG
// encode and decode of one layer's pixels. Bytes processed are the raw
// RGBA pixel bytes (4 per pixel), so the MB/s figures compare directly:
// the ratio of a project save to BM_PlainPNGEncode says how much the
// record, the Base64 text and the JSON writer add, and how much encoding
// the layers in parallel wins back.
//
// BM_ProjectEncodeJSON and BM_ProjectDecodeJSON time the project encoder
// and reader alone on a record whose PNG payloads are already made.
// BM_PNGEncodeLevel shows what the zlib level costs and saves on one layer;
// projects write at the level pngData uses, exports at the default 6.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/import/ImagePNGData.h"
#include "document/project/ImageEditorProjectRasterData.h"
#include "document/project/ProjectTextCompaction.h"
#include "formats/project/ImageEditorDecodedProject.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentReading.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "platform/ImageCodecs.h"
#include "platform/LettingGo.h"
#include "platform/StraightAlpha.h"

#include "PngPeer.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

namespace nilt {
namespace {

constexpr int projectFileSide = 4096;
constexpr int projectFileLayerCount = 20;
constexpr std::int64_t layerBytes = std::int64_t(projectFileSide) * projectFileSide * 4;

uint32_t noise(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t t = x * 374761393u + y * 668265263u + seed * 2246822519u;
    t = (t ^ (t >> 13)) * 1274126177u;
    return t ^ (t >> 16);
}

// Smooth gradients with a little noise and a transparent band: what a
// painted layer compresses like, neither flat nor random.
PlatformImage paintedLayer(uint32_t seed)
{
    QImage bitmap(projectFileSide, projectFileSide, workingFormat);
    for (int y = 0; y < projectFileSide; ++y) {
        uint8_t* p = bitmap.scanLine(y);
        for (int x = 0; x < projectFileSide; ++x, p += 4) {
            const uint32_t n = noise(uint32_t(x), uint32_t(y), seed) & 7;
            const int alpha = y < 256 ? 0 : 255;
            p[0] = uint8_t(((x / 17 + n + seed * 13) & 255) * alpha / 255);
            p[1] = uint8_t(((y / 19 + n * 3) & 255) * alpha / 255);
            p[2] = uint8_t((((x + y) / 37 + n) & 255) * alpha / 255);
            p[3] = uint8_t(alpha);
        }
    }
    return PlatformImage(bitmap);
}

// Four distinct bitmaps shared round the 20 layers keep memory in bounds;
// the writer encodes every layer on its own all the same.
ImageEditorDocument makeTwentyLayerDocument()
{
    std::vector<PlatformImage> images;
    for (uint32_t seed = 0; seed < 4; ++seed)
        images.push_back(paintedLayer(seed));
    ImageEditorDocument result = ImageEditorDocument::make(QStringLiteral("Bench"), images.front());
    result.layers.clear();
    for (int i = 0; i < projectFileLayerCount; ++i) {
        ImageEditorLayer layer =
            ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i + 1), QSizeF(projectFileSide, projectFileSide));
        layer.image = images[std::size_t(i) % images.size()];
        result.layers.push_back(std::move(layer));
    }
    result.selectedLayerID = result.layers.back().id;
    result.selectedLayerIDs = {result.layers.back().id};
    return result;
}

const ImageEditorDocument& twentyLayerDocument()
{
    static const ImageEditorDocument document = makeTwentyLayerDocument();
    return document;
}

std::expected<ImageEditorProjectDocument, ImageEditorProjectDocumentError>
projectOf(const ImageEditorDocument& document)
{
    return makeProjectDocument(document, NiltComponentTheme::native, std::nullopt, {},
                               ImageEditorColorSamplerReadoutMode::rgb, ImageEditorColorSamplerSampleSize::threeByThree,
                               ImageEditorColorSamplerSource::composite, false);
}

const ImageEditorProjectDocument& savedProject()
{
    static const ImageEditorProjectDocument project = *projectOf(twentyLayerDocument());
    return project;
}

// The file alone, as opening holds it: the document and record it was made
// from are gone, so that a run of the open cases alone shows in its peak
// memory what opening needs.
const QByteArray& savedBytes()
{
    static const QByteArray bytes = *projectOf(makeTwentyLayerDocument())->encodedData();
    return bytes;
}

void BM_ProjectSave(benchmark::State& state)
{
    const ImageEditorDocument& document = twentyLayerDocument();
    qsizetype fileSize = 0;
    for (auto _ : state) {
        auto project = projectOf(document);
        if (!project) {
            state.SkipWithError("the writer failed");
            return;
        }
        auto bytes = project->encodedData();
        if (!bytes) {
            state.SkipWithError("the encoder failed");
            return;
        }
        fileSize = bytes->size();
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(state.iterations() * layerBytes * projectFileLayerCount);
    state.counters["fileMB"] = double(fileSize) / 1e6;
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ProjectOpen(benchmark::State& state)
{
    const QByteArray& bytes = savedBytes();
    for (auto _ : state) {
        auto project = ImageEditorProjectDocument::decoded(bytes);
        if (!project) {
            state.SkipWithError("the reader failed");
            return;
        }
        // As opening a file does: payloads go once their bitmaps are made.
        auto document = documentFromProjectReleasingPayloads(*project);
        if (!document) {
            state.SkipWithError("the document could not be built");
            return;
        }
        benchmark::DoNotOptimize(document->layers.storage());
    }
    state.SetBytesProcessed(state.iterations() * layerBytes * projectFileLayerCount);
}
BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ProjectEncodeJSON(benchmark::State& state)
{
    const ImageEditorProjectDocument& project = savedProject();
    for (auto _ : state) {
        auto bytes = project.encodedData();
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(state.iterations() * savedBytes().size());
}
BENCHMARK(BM_ProjectEncodeJSON)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ProjectDecodeJSON(benchmark::State& state)
{
    const QByteArray& bytes = savedBytes();
    for (auto _ : state) {
        auto project = ImageEditorProjectDocument::decoded(bytes);
        benchmark::DoNotOptimize(project->layers.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ProjectDecodeJSON)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same file compacted and read as an open reads it: in pieces of 64 KiB,
// each layer parsed as soon as its text is whole (a layer's payload spans
// hundreds of pieces), beside the whole text compacted at once and decoded.
// Held equal: the bytes, the compaction, the reader's record.
void BM_ProjectDecodeJSONInPieces(benchmark::State& state)
{
    const QByteArray& bytes = savedBytes();
    const bool inPieces = state.range(0) != 0;
    const qsizetype piece = 64 * 1024;
    for (auto _ : state) {
        if (!inPieces) {
            QByteArray text;
            ProjectTextCompaction().append(bytes, text);
            auto project = ImageEditorProjectDocument::decoded(std::move(text));
            benchmark::DoNotOptimize(project->layers.data());
            continue;
        }
        auto project = ImageEditorProjectDocument::decodedWhileRead(
            [&bytes, piece](const std::function<void(QByteArray&)>& kept) -> std::expected<QByteArray, QString> {
                ProjectTextCompaction compaction;
                QByteArray text;
                for (qsizetype at = 0; at < bytes.size(); at += piece) {
                    compaction.append(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)), text);
                    kept(text);
                }
                return text;
            });
        if (!project || !*project) {
            state.SkipWithError("the reader failed");
            return;
        }
        benchmark::DoNotOptimize((*project)->layers.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ProjectDecodeJSONInPieces)
    ->ArgName("inPieces")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_PlainPNGEncode(benchmark::State& state)
{
    const PlatformImage& image = twentyLayerDocument().layers.front().image;
    for (auto _ : state) {
        auto bytes = pngData(image);
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(state.iterations() * layerBytes);
}
BENCHMARK(BM_PlainPNGEncode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PNGEncodeLevel(benchmark::State& state)
{
    const QImage& bitmap = twentyLayerDocument().layers.front().image.bitmap;
    qsizetype size = 0;
    for (auto _ : state) {
        auto bytes = ImageCodecs::encodePNG(bitmap, int(state.range(0)));
        size = bytes->size();
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(state.iterations() * layerBytes);
    state.counters["pngMB"] = double(size) / 1e6;
}
BENCHMARK(BM_PNGEncodeLevel)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

void BM_PlainPNGDecode(benchmark::State& state)
{
    const QByteArray bytes = *pngData(twentyLayerDocument().layers.front().image);
    for (auto _ : state) {
        auto image = ImageEditorProjectRasterData::image(bytes);
        benchmark::DoNotOptimize(image->bitmap.constBits());
    }
    state.SetBytesProcessed(state.iterations() * layerBytes);
}
BENCHMARK(BM_PlainPNGDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The 20 layers' PNG payloads, as the project holds them.
std::vector<QByteArray> layerPayloads()
{
    std::vector<QByteArray> payloads;
    for (const ImageEditorLayer& layer : twentyLayerDocument().layers)
        payloads.push_back(*pngData(layer.image));
    return payloads;
}

// The same open beside libpng decoding the 20 payloads alone to straight
// RGBA rows. Ours does everything a real open does (JSON, Base64,
// premultiplying, the document). Held equal: the same PNG bytes, and as
// many threads as the pool ours runs on (the cores the process may use:
// pin it with taskset to compare on a few). libpng is at its best: its rows
// land in buffers made and faulted in before it is timed and reused every
// round, where ours makes each layer's bitmap afresh, as an open must.
// With fromFile:0 both start from bytes in memory; with fromFile:1 from
// files in the page cache: ours the project file opened as the window
// opens it, read a piece at a time as it is decoded, libpng each payload
// as a PNG file of its own, read into a buffer made before it is timed and
// reused.
// Counter xLibpng: libpng's best time divided by ours.
void BM_ProjectOpenBesideLibpng(benchmark::State& state)
{
    const bool fromFile = state.range(0) != 0;
    const QByteArray& bytes = savedBytes();
    const std::vector<QByteArray> payloads = layerPayloads();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Bench.nilt"));
    const auto pngPath = [&folder](int index) { return folder.filePath(QStringLiteral("%1.png").arg(index)); };
    if (fromFile) {
        const auto written = [](const QString& name, const QByteArray& data) {
            QFile file(name);
            return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
        };
        bool allWritten = written(path, bytes);
        for (std::size_t index = 0; index < payloads.size(); ++index)
            allWritten = allWritten && written(pngPath(int(index)), payloads[index]);
        if (!allWritten) {
            state.SkipWithError("the files could not be written");
            return;
        }
    }
    std::optional<ImageEditorDocument> opened;
    const auto ours = [&] {
        std::expected<ImageEditorDecodedProject, QString> project =
            fromFile ? readDecodedProject(QUrl::fromLocalFile(path), bytes.size() + 1)
                           .value_or(std::unexpected(QStringLiteral("the file was not read")))
                     : decodeProject(bytes);
        if (!project) {
            state.SkipWithError("the project could not be opened");
            return;
        }
        opened = std::move(project->document);
    };
    // What an open made goes, untimed, before either side runs again: its
    // bitmaps' pages go back on the letting-go thread, which would
    // otherwise take a core from the next round.
    const auto letGo = [&opened] {
        opened.reset();
        LettingGo::drain();
    };
    const int threads = QThread::idealThreadCount();
    // Sized by a first decode: libpng's rows then land in present pages.
    std::vector<bench::PngPeerImage> images(payloads.size());
    // Each read into a buffer of its own, detached before the timing.
    std::vector<QByteArray> pngFiles(payloads.size());
    for (std::size_t index = 0; index < payloads.size(); ++index)
        pngFiles[index] = QByteArray(payloads[index].size(), Qt::Uninitialized);
    const auto peer = [&] {
        bench::onThreads(int(payloads.size()), threads, [&](int index) {
            const QByteArray* png = &payloads[size_t(index)];
            if (fromFile) {
                QFile file(pngPath(index));
                QByteArray& buffer = pngFiles[size_t(index)];
                if (!file.open(QIODevice::ReadOnly) || file.read(buffer.data(), buffer.size()) != buffer.size())
                    return;
                png = &buffer;
            }
            bench::libpngDecode(reinterpret_cast<const unsigned char*>(png->constData()), size_t(png->size()),
                                images[size_t(index)]);
        });
        benchmark::DoNotOptimize(images.data());
    };
    peer();
    for (auto _ : state) {
        ours();
        state.PauseTiming();
        letGo();
        state.ResumeTiming();
    }
    double bestOurs = 1e300;
    double bestPeer = 1e300;
    for (int round = 0; round < 3; ++round) {
        bestOurs = std::min(bestOurs, bench::secondsOf(ours));
        letGo();
        bestPeer = std::min(bestPeer, bench::secondsOf(peer));
    }
    state.counters["oursBestMs"] = bestOurs * 1000;
    state.counters["libpngBestMs"] = bestPeer * 1000;
    state.counters["threads"] = threads;
    state.counters["xLibpng"] = bestPeer / bestOurs;
}
BENCHMARK(BM_ProjectOpenBesideLibpng)
    ->ArgName("fromFile")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The same save beside libpng encoding the 20 layers' straight pixels at
// the projects' level. Ours does everything a real save does (premultiplied
// pixels made straight, Base64, the JSON writer). Held equal: the same
// pixels, the same level, and as many threads as the pool ours runs on (pin
// the process with taskset to compare on a few).
// Counter xLibpng: libpng's best time divided by ours.
void BM_ProjectSaveBesideLibpng(benchmark::State& state)
{
    const ImageEditorDocument& document = twentyLayerDocument();
    std::vector<bench::PngPeerImage> straight;
    for (const ImageEditorLayer& layer : document.layers) {
        const QImage& bitmap = layer.image.bitmap;
        bench::PngPeerImage image{bitmap.width(), bitmap.height(), {}};
        image.rgba.resize(size_t(bitmap.width()) * size_t(bitmap.height()) * 4);
        for (int y = 0; y < bitmap.height(); ++y)
            unpremultiplyRowRgba8(bitmap.constScanLine(y), image.rgba.data() + size_t(y) * bitmap.width() * 4,
                                  bitmap.width());
        straight.push_back(std::move(image));
    }
    const auto ours = [&] {
        auto project = projectOf(document);
        if (!project) {
            state.SkipWithError("the writer failed");
            return;
        }
        auto bytes = project->encodedData();
        if (!bytes)
            state.SkipWithError("the encoder failed");
        benchmark::DoNotOptimize(bytes);
    };
    const int threads = QThread::idealThreadCount();
    const auto peer = [&] {
        std::vector<std::vector<unsigned char>> files(straight.size());
        bench::onThreads(int(straight.size()), threads, [&](int index) {
            files[size_t(index)] = bench::libpngEncode(straight[size_t(index)], 3); // the level projects write at
        });
        benchmark::DoNotOptimize(files.data());
    };
    for (auto _ : state)
        ours();
    const auto best = bench::bestOfAlternating(2, ours, peer);
    state.counters["oursBestMs"] = best.first * 1000;
    state.counters["libpngBestMs"] = best.second * 1000;
    state.counters["threads"] = threads;
    state.counters["xLibpng"] = best.second / best.first;
}
BENCHMARK(BM_ProjectSaveBesideLibpng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
} // namespace nilt
