// How the window's thread draws while a PSD is read or written on a worker,
// as when a file opens behind the loading view or is saved: Qt's raster
// engine splits a large fill across its global pool and waits for the
// parts, so work holding that pool's threads holds the window's paint too.
//
// The worker reads, or writes, a document of ten 4096 x 4096 layers of flat,
// half-transparent colours; meanwhile this thread fills a 1400 x 900 picture
// with a half-transparent colour, the size of the editor's window, again and
// again. It reports the longest fill in wall time and how many were made.
// Held equal between runs: the document, the fill, and the cores (pin them
// with taskset: on two cores a decode takes every thread of the pool).
#include "WindowFillWhile.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "formats/psd/ImageEditorPSDWriter.h"
#include "formats/psd/PSDDocumentBuilder.h"
#include "platform/WorkingFormat.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace nilt {
namespace {

ImageEditorDocument largeFlatDocument()
{
    constexpr int side = 4096;
    QImage background(side, side, workingFormat);
    background.fill(Qt::white);
    auto document = ImageEditorDocument::make(QStringLiteral("Large"), PlatformImage(background));
    for (int i = 1; i < 10; ++i) {
        auto layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(side, side));
        QImage pixels(side, side, workingFormat);
        pixels.fill(QColor::fromHsv((i * 37) % 360, 180, 200, 128));
        layer.image = PlatformImage(std::move(pixels));
        document.layers.push_back(std::move(layer));
    }
    return document;
}

void BM_WindowFillWhilePSDReads(benchmark::State& state)
{
    static const QByteArray file = ImageEditorPSDCodec::write(largeFlatDocument()).value_or(QByteArray());
    if (file.isEmpty()) {
        state.SkipWithError("could not write the file");
        return;
    }
    bench::fillWhile(state,
                     [] { return PSDDocumentBuilder::openDocument(file, QStringLiteral("large.psd")).has_value(); });
}
BENCHMARK(BM_WindowFillWhilePSDReads)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowFillWhilePSDWrites(benchmark::State& state)
{
    static const ImageEditorDocument document = largeFlatDocument();
    bench::fillWhile(state, [] { return ImageEditorPSDCodec::write(document).has_value(); });
}
BENCHMARK(BM_WindowFillWhilePSDWrites)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace nilt
