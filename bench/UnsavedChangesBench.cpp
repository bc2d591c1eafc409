// The unsaved-changes check on a window with eight 2048 x 2048 noisy layers:
// unchanged since its baseline (every bitmap found in the encoded-image
// cache); one layer renamed (found by the metadata pass); one layer painted,
// both the first check after the stroke and the checks that follow while it
// stays painted (the painted bitmap is compared with the baseline's, never
// encoded), also on a 4096 x 4096 window; painted back to the saved pixels
// in a new bitmap; a selection that differs from the saved one only in the
// sign of a zero, which the checkpoint leaves undecided and the full
// comparison answers; and, for scale, the first check after painting when
// only the cache stands between the check and the encoder (the painted
// layer is encoded), and the check with the plain PNG encoder, which
// encodes every bitmap on every check. Apart from them, what starting a
// check costs the window's thread on 10,000 one-pixel layers.

#include "document/import/ImagePNGData.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "editor/project/ImageEditorProjectSaveBaseline.h"
#include "platform/UserDefaults.h"
#include "project/ImageEditorProjectUnsavedChanges.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace nilt {
namespace {

QImage noiseImage(int side, uint32_t seed)
{
    QImage image(side, side, workingFormat);
    for (int y = 0; y < side; ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0; x < side; ++x, p += 4) {
            uint32_t t = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
            t = (t ^ (t >> 13)) * 1274126177u;
            // Smooth gradient plus low noise, opaque: a photo-like cost.
            p[0] = uint8_t((x >> 3) + (t & 7));
            p[1] = uint8_t((y >> 3) + ((t >> 3) & 7));
            p[2] = uint8_t(((x + y) >> 4) + ((t >> 6) & 7));
            p[3] = 255;
        }
    }
    return image;
}

struct Window {
    int side;
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat)};
    std::unique_ptr<ImageEditorViewModel> viewModel;

    explicit Window(int sideLength = 2048, int layerCount = 8) : side(sideLength)
    {
        viewModel = std::make_unique<ImageEditorViewModel>(QStringLiteral("bench"), PlatformImage(noiseImage(side, 0)),
                                                           defaults);
        viewModel->document.modify([this, layerCount](ImageEditorDocument& document) {
            for (int i = 1; i < layerCount; ++i) {
                ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(side, side));
                layer.image = PlatformImage(noiseImage(side, uint32_t(i)));
                document.layers.push_back(layer);
            }
        });
        recordSavedBaseline(*viewModel);
    }

    void renameOneLayer(int number)
    {
        viewModel->document.modify([number](ImageEditorDocument& document) {
            document.layers.editBack().name = QStringLiteral("Renamed %1").arg(number);
        });
    }

    // 0 and -0 differ bit for bit but are written alike.
    void selectFromCorner(double cornerX)
    {
        viewModel->document.modify([cornerX](ImageEditorDocument& document) {
            ImageEditorSelection selection = ImageEditorSelection::fromRect(QRectF(0, 0, 64, 64));
            selection.points[0].setX(cornerX);
            document.selection = selection;
        });
    }

    void paintOneLayer(uint8_t value)
    {
        viewModel->document.modify([this, value](ImageEditorDocument& document) {
            QImage bitmap = document.layers.back().image.bitmap;
            bitmap.scanLine(side / 2)[0] = value; // detaches: a new bitmap
            document.layers.editBack().image.bitmap = bitmap;
        });
    }
};

void BM_UnsavedChangesUnchanged(benchmark::State& state)
{
    Window window;
    for (auto _ : state)
        benchmark::DoNotOptimize(hasUnsavedChanges(*window.viewModel));
}
BENCHMARK(BM_UnsavedChangesUnchanged)->Unit(benchmark::kMillisecond);

void BM_UnsavedChangesOneLayerRenamed(benchmark::State& state)
{
    Window window;
    int number = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.renameOneLayer(++number);
        state.ResumeTiming();
        benchmark::DoNotOptimize(hasUnsavedChanges(*window.viewModel));
    }
}
BENCHMARK(BM_UnsavedChangesOneLayerRenamed)->Unit(benchmark::kMillisecond);

void BM_UnsavedChangesOneLayerPaintedCheckedAgain(benchmark::State& state)
{
    Window window;
    window.paintOneLayer(1);
    benchmark::DoNotOptimize(hasUnsavedChanges(*window.viewModel));
    for (auto _ : state)
        benchmark::DoNotOptimize(hasUnsavedChanges(*window.viewModel));
}
BENCHMARK(BM_UnsavedChangesOneLayerPaintedCheckedAgain)->Unit(benchmark::kMillisecond);

void BM_UnsavedChangesSelectionZeroSignFlipped(benchmark::State& state)
{
    Window window;
    window.selectFromCorner(0.0);
    recordSavedBaseline(*window.viewModel);
    window.selectFromCorner(-0.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(hasUnsavedChanges(*window.viewModel));
}
BENCHMARK(BM_UnsavedChangesSelectionZeroSignFlipped)->Unit(benchmark::kMillisecond);

// With `encoder`, the check as it was before the baseline kept its bitmaps:
// the cache alone stands between it and the encoder.
void firstCheckAfterPainting(benchmark::State& state, Window& window,
                             const std::optional<ImageEditorProjectImageEncoder>& encoder = std::nullopt)
{
    uint8_t value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.paintOneLayer(++value);
        state.ResumeTiming();
        benchmark::DoNotOptimize(encoder ? hasUnsavedChanges(*window.viewModel, *encoder)
                                         : hasUnsavedChanges(*window.viewModel));
    }
}

void BM_UnsavedChangesAfterPaintingOneLayer(benchmark::State& state)
{
    Window window;
    firstCheckAfterPainting(state, window);
}
BENCHMARK(BM_UnsavedChangesAfterPaintingOneLayer)->Unit(benchmark::kMillisecond);

void BM_UnsavedChangesAfterPaintingOneLayer4096(benchmark::State& state)
{
    Window window(4096, 2);
    firstCheckAfterPainting(state, window);
}
BENCHMARK(BM_UnsavedChangesAfterPaintingOneLayer4096)->Unit(benchmark::kMillisecond);

void BM_UnsavedChangesPaintedBackToSavedPixels(benchmark::State& state)
{
    Window window;
    const uint8_t saved = window.viewModel->document.get().layers.back().image.bitmap.constScanLine(window.side / 2)[0];
    for (auto _ : state) {
        state.PauseTiming();
        window.paintOneLayer(uint8_t(saved + 1));
        window.paintOneLayer(saved);
        state.ResumeTiming();
        benchmark::DoNotOptimize(hasUnsavedChanges(*window.viewModel));
    }
}
BENCHMARK(BM_UnsavedChangesPaintedBackToSavedPixels)->Unit(benchmark::kMillisecond);

void BM_UnsavedChangesAfterPaintingOneLayerCacheOnly(benchmark::State& state)
{
    Window window;
    firstCheckAfterPainting(state, window, cachedPNGImageEncoder());
}
BENCHMARK(BM_UnsavedChangesAfterPaintingOneLayerCacheOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UnsavedChangesAfterPaintingOneLayer4096CacheOnly(benchmark::State& state)
{
    Window window(4096, 2);
    firstCheckAfterPainting(state, window, cachedPNGImageEncoder());
}
BENCHMARK(BM_UnsavedChangesAfterPaintingOneLayer4096CacheOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the window's thread pays to start a check after every edit: the
// copies the worker then reads, on a window of 10,000 one-pixel layers.
void BM_UnsavedChangesCheckStartManyLayers(benchmark::State& state)
{
    Window window(1, 10'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(unsavedChangesCheck(*window.viewModel));
}
BENCHMARK(BM_UnsavedChangesCheckStartManyLayers)->Unit(benchmark::kMillisecond);

void BM_UnsavedChangesUncachedPNG(benchmark::State& state)
{
    Window window;
    const ImageEditorProjectImageEncoder plain = [](const PlatformImage& image) { return pngData(image); };
    for (auto _ : state)
        benchmark::DoNotOptimize(hasUnsavedChanges(*window.viewModel, plain));
}
BENCHMARK(BM_UnsavedChangesUncachedPNG)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace nilt
