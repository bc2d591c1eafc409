#include "ManyLayersFile.h"
#include "formats/psd/PSDByteWriting.h"
#include "formats/psd/PSDDocumentBuilder.h"
#include "formats/psd/PSDReader.h"

#include <QFile>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <random>

namespace {

using namespace nilt;
using namespace nilt::PSDByteWriting;

constexpr int side = 2048;
constexpr int layerCount = 10;

// One channel as a zlib stream after its compression code, as peers write.
QByteArray zipChannel(const QByteArray& plane)
{
    QByteArray packed(qsizetype(compressBound(uLong(plane.size()))), '\0');
    uLongf size = uLongf(packed.size());
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plane.constData()),
              uLong(plane.size()), 6);
    packed.resize(qsizetype(size));
    QByteArray out;
    appendUInt16(out, 2);
    return out + packed;
}

// A 2048 × 2048 file of ten full-canvas layers (gradients with sensor noise,
// the upper layers fading out), ZIP channels and a raw composite. A path in
// NILT_PSD_BENCH_FILE replaces it, so peers can be timed on the same file.
const QByteArray& benchFile()
{
    static const QByteArray file = [] {
        if (const QByteArray path = qgetenv("NILT_PSD_BENCH_FILE"); !path.isEmpty()) {
            QFile stream(QString::fromLocal8Bit(path));
            if (stream.open(QIODevice::ReadOnly))
                return stream.readAll();
        }
        std::mt19937 random(42);
        QByteArray records;
        QByteArray channelData;
        for (int layer = 0; layer < layerCount; ++layer) {
            QByteArray planes[4];
            for (auto& plane : planes)
                plane.resize(qsizetype(side) * side);
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const qsizetype i = qsizetype(y) * side + x;
                    const int noise = int(random() % 7) - 3;
                    planes[0][i] = char(std::clamp((x + layer * 20) * 255 / side + noise, 0, 255));
                    planes[1][i] = char(std::clamp(y * 255 / side + noise, 0, 255));
                    planes[2][i] = char(std::clamp((x + y) * 255 / (2 * side) + noise, 0, 255));
                    planes[3][i] = char(layer == 0 ? 255 : std::clamp(255 - x * 255 / side + noise, 0, 255));
                }
            }
            appendInt32(records, 0);
            appendInt32(records, 0);
            appendInt32(records, side);
            appendInt32(records, side);
            appendUInt16(records, 4);
            const std::int16_t ids[4] = {0, 1, 2, -1};
            for (int c = 0; c < 4; ++c) {
                const QByteArray channel = zipChannel(planes[c]);
                appendUInt16(records, std::uint16_t(ids[c]));
                appendUInt32(records, std::uint32_t(channel.size()));
                channelData.append(channel);
            }
            records.append("8BIMnorm", 8);
            records.append("\xFF\0\0\0", 4);
            QByteArray extra;
            appendUInt32(extra, 0);
            appendUInt32(extra, 0);
            appendPascalString(extra, QStringLiteral("Layer %1").arg(layer + 1), 4);
            appendUInt32(records, std::uint32_t(extra.size()));
            records.append(extra);
        }
        QByteArray info;
        appendUInt16(info, std::uint16_t(-layerCount));
        info += records + channelData;
        if (info.size() % 2)
            info.append('\0');
        QByteArray out("8BPS");
        appendUInt16(out, 1);
        out.append(QByteArray(6, '\0'));
        appendUInt16(out, 4);
        appendUInt32(out, side);
        appendUInt32(out, side);
        appendUInt16(out, 8);
        appendUInt16(out, 3);
        appendUInt32(out, 0);
        appendUInt32(out, 0);
        appendUInt32(out, std::uint32_t(info.size() + 8));
        appendUInt32(out, std::uint32_t(info.size()));
        out.append(info);
        appendUInt32(out, 0);
        appendUInt16(out, 0);
        out.append(QByteArray(qsizetype(side) * side * 4, char(128)));
        return out;
    }();
    return file;
}

// What the whole process spent (every thread, user and system) and its
// first-touch page faults: the decoders run on a pool, so the benchmark's own
// CPU column, which counts only the timing thread, says little.
struct ProcessUsage {
    double cpuMilliseconds = 0;
    double minorFaults = 0;

    static ProcessUsage now()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto ms = [](timeval time) { return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3; };
        return {ms(usage.ru_utime) + ms(usage.ru_stime), double(usage.ru_minflt)};
    }
};

void reportUsage(benchmark::State& state, const ProcessUsage& start)
{
    const ProcessUsage end = ProcessUsage::now();
    state.counters["cpu_ms"] =
        benchmark::Counter(end.cpuMilliseconds - start.cpuMilliseconds, benchmark::Counter::kAvgIterations);
    state.counters["faults"] =
        benchmark::Counter(end.minorFaults - start.minorFaults, benchmark::Counter::kAvgIterations);
}

// Decoding every layer's channels (and the composite beside them).
void BM_PSDDecodeAllLayers(benchmark::State& state)
{
    const QByteArray& file = benchFile();
    const ProcessUsage start = ProcessUsage::now();
    for (auto _ : state) {
        auto parsed = PSDReader::parse(file);
        benchmark::DoNotOptimize(parsed);
    }
    reportUsage(state, start);
}
// The first parses of a process meet memory the system has not handed out
// before, which on a virtual machine can cost more than the decoding; the
// warm-up leaves them out, as the peers' timings leave out their first run.
BENCHMARK(BM_PSDDecodeAllLayers)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

// The whole open: parse, layer bitmaps and the document.
void BM_PSDOpenDocument(benchmark::State& state)
{
    const QByteArray& file = benchFile();
    const ProcessUsage start = ProcessUsage::now();
    for (auto _ : state) {
        auto document = PSDDocumentBuilder::openDocument(file, QStringLiteral("bench.psd"));
        benchmark::DoNotOptimize(document);
    }
    reportUsage(state, start);
}
BENCHMARK(BM_PSDOpenDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

// The whole open of ten thousand one-pixel layers, whose builder threads
// each make a small bitmap and record per layer: the work that most asks
// the C library's arenas for small blocks from many threads at once. The
// argument is the threads taking part (0: every core). Run it with
// MALLOC_ARENA_MAX set to compare arena bounds on the same file and threads.
void BM_PSDOpenManyLayers(benchmark::State& state)
{
    QFile stream(bench::manyLayersFile(bench::ManyLayersFile::psd, 10'000));
    if (!stream.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the file could not be made");
        return;
    }
    const QByteArray file = stream.readAll();
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int before = pool.maxThreadCount();
    pool.setMaxThreadCount(state.range(0) > 0 ? int(state.range(0)) : QThread::idealThreadCount());
    const ProcessUsage start = ProcessUsage::now();
    for (auto _ : state) {
        auto document = PSDDocumentBuilder::openDocument(file, QStringLiteral("many.psd"));
        benchmark::DoNotOptimize(document);
    }
    reportUsage(state, start);
    pool.setMaxThreadCount(before);
}
BENCHMARK(BM_PSDOpenManyLayers)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

} // namespace
