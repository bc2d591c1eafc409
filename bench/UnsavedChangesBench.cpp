// The unsaved-changes check on a window with eight 2048 x 2048 noisy layers:
// unchanged since its baseline (every bitmap found in the encoded-image
// cache), after one layer was painted (that layer encoded once), and, for
// scale, the same check with the plain PNG encoder, which encodes every
// bitmap on every check.

#include "editor/ImageEditorViewModel.h"
#include "import/ImagePNGData.h"
#include "platform/UserDefaults.h"
#include "project/ImageEditorProjectEncodedImageCache.h"
#include "project/ImageEditorProjectSaveBaseline.h"
#include "project/ImageEditorProjectUnsavedChanges.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace nilt {
namespace {

constexpr int side = 2048;
constexpr int layerCount = 8;

QImage noiseImage(uint32_t seed)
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
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat)};
    std::unique_ptr<ImageEditorViewModel> viewModel;

    Window()
    {
        viewModel = std::make_unique<ImageEditorViewModel>(QStringLiteral("bench"), PlatformImage(noiseImage(0)),
                                                           defaults);
        viewModel->document.modify([](ImageEditorDocument& document) {
            for (int i = 1; i < layerCount; ++i) {
                ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(side, side));
                layer.image = PlatformImage(noiseImage(uint32_t(i)));
                document.layers.push_back(layer);
            }
        });
        recordSavedBaseline(*viewModel);
    }

    void paintOneLayer(uint8_t value)
    {
        viewModel->document.modify([value](ImageEditorDocument& document) {
            QImage bitmap = document.layers.back().image.bitmap;
            bitmap.scanLine(side / 2)[0] = value; // detaches: a new bitmap
            document.layers.back().image.bitmap = bitmap;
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

void BM_UnsavedChangesAfterPaintingOneLayer(benchmark::State& state)
{
    Window window;
    uint8_t value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.paintOneLayer(++value);
        state.ResumeTiming();
        benchmark::DoNotOptimize(hasUnsavedChanges(*window.viewModel));
    }
}
BENCHMARK(BM_UnsavedChangesAfterPaintingOneLayer)->Unit(benchmark::kMillisecond);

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
