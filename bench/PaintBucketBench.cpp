// The paint bucket's fill of a 4096 × 4096 image: the contiguous scanline
// fill of a region with holes, the all-matching fill, and the whole image
// filled from one seed (the flood's worst case: every pixel enters it).
// The click as the editor runs it, from the checks to the committed undo
// step, shows what the copies around the fill cost. libvips' flood of the
// same maze, when its headers are present, is the yardstick.

// libvips (through GLib) names a field "signals", which Qt defines as a
// macro. Sources compiled in one batch may have Qt in already, so the
// macro is set aside around the include.
#ifdef NILT_HAVE_VIPS
#pragma push_macro("signals")
#undef signals
#include <vips/vips.h>
#pragma pop_macro("signals")
#endif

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

#ifdef NILT_HAVE_VIPS
// libvips on one thread, filling a fresh copy each time as ours fills a copy;
// it floods the seed's exact colour, ours within a tolerance, over the same
// region of the maze.
void mazeContiguousVips(benchmark::State& state)
{
    if (VIPS_INIT("nilt_bench") != 0)
        state.SkipWithError("libvips did not start");
    vips_concurrency_set(1);
    const QImage bitmap = floodImage(true).bitmap;
    double ink[4] = {255, 0, 0, 255};
    for (auto _ : state) {
        VipsImage* image = vips_image_new_from_memory_copy(bitmap.constBits(), std::size_t(bitmap.sizeInBytes()),
                                                           bitmap.width(), bitmap.height(), 4, VIPS_FORMAT_UCHAR);
        if (!image || vips_draw_flood(image, ink, 4, 10, 10, nullptr) != 0) {
            state.SkipWithError("libvips could not flood the image");
            if (image)
                g_object_unref(image);
            break;
        }
        g_object_unref(image);
    }
    state.SetItemsProcessed(state.iterations() * 4096 * 4096);
}
BENCHMARK(mazeContiguousVips)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(clickThroughTheEditor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, wholeImageContiguous, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, mazeContiguous, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, mazeAllMatching, true, false)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
