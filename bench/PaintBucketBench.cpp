// The paint bucket's fill of a 4096 × 4096 image: the contiguous scanline
// fill of a region with holes, the all-matching fill, and the whole image
// filled from one seed (the flood's worst case: every pixel enters it).
// The click as the editor runs it, from the checks to the committed undo
// step, shows what the copies around the fill cost.

#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorPaintBucket.h"
#include "pixels/ImageEditorPaintBucketFill.h"
#include "platform/UserDefaults.h"
#include "platform/PlatformImage.h"

#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace nilt {
namespace {

PlatformImage floodImage(bool withMaze)
{
    QImage bitmap(4096, 4096, workingFormat);
    bitmap.fill(Qt::white);
    if (withMaze) {
        QPainter painter(&bitmap);
        painter.setPen(QPen(Qt::black, 3));
        // Walls with gaps: the flood winds through them.
        for (int x = 64; x < 4096; x += 128)
            painter.drawLine(x, (x / 128) % 2 ? 0 : 200, x, (x / 128) % 2 ? 3896 : 4096);
        for (int i = 0; i < 4000; ++i)
            painter.fillRect(QRect((i * 977) % 4090, (i * 613) % 4090, 5, 5), Qt::black);
    }
    return PlatformImage(bitmap);
}

void fill(benchmark::State& state, bool withMaze, bool contiguous)
{
    const PlatformImage image = floodImage(withMaze);
    for (auto _ : state) {
        auto filled = paintBucketFilledImage(image, RGBAColor{1, 0, 0, 1}, contiguous, QPointF(10, 10), 1, 0.2);
        benchmark::DoNotOptimize(filled);
    }
    state.SetItemsProcessed(state.iterations() * 4096 * 4096);
}

void clickThroughTheEditor(benchmark::State& state)
{
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    const PlatformImage image = floodImage(true);
    auto model = ImageEditorViewModel::makeShared(QStringLiteral("Bucket"), image, defaults);
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(4096, 4096));
    layer.image = image;
    model->document.modify([&](ImageEditorDocument& document) {
        document.layers.push_back(layer);
        document.selectedLayerID = layer.id;
        document.selectedLayerIDs = {layer.id};
    });
    model->colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    for (auto _ : state) {
        applyPaintBucket(*model, QPointF(10, 10));
        state.PauseTiming();
        model->undo();
        state.ResumeTiming();
    }
    state.counters["undo_steps"] = double(model->undoStack.size());
}

BENCHMARK(clickThroughTheEditor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, wholeImageContiguous, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, mazeContiguous, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, mazeAllMatching, true, false)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
