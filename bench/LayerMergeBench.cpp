// Merge visible of a 20-layer 4096 x 4096 document: composite the visible
// layers, copy the composite into the merged layer and store the result as
// one undo step. Each iteration undoes the merge (outside the timing) so the
// next one starts from the same 20 layers; the composite cache is dropped
// with it, so the composite is rendered every time.

#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerMergeCommands.h"
#include "platform/UserDefaults.h"

#include <QColor>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace nilt {
namespace {

constexpr int layerMergeSide = 4096;
constexpr int layerCount = 20;

struct MergeEditor {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat)};
    std::unique_ptr<ImageEditorViewModel> viewModel;

    MergeEditor()
    {
        QImage background(layerMergeSide, layerMergeSide, workingFormat);
        background.fill(Qt::white);
        viewModel =
            std::make_unique<ImageEditorViewModel>(QStringLiteral("bench"), PlatformImage(background), defaults);
        viewModel->document.modify([](ImageEditorDocument& document) {
            for (int i = int(document.layers.size()); i < layerCount; ++i) {
                ImageEditorLayer layer =
                    ImageEditorLayer::make(QStringLiteral("layer"), QSizeF(layerMergeSide, layerMergeSide));
                QImage pixels(layerMergeSide, layerMergeSide, workingFormat);
                // Opaque, half-transparent and clear layers, so the
                // compositor takes each of its paths.
                pixels.fill(QColor::fromHsv((i * 17) % 360, 180, 200, i % 3 == 0 ? 255 : i % 3 == 1 ? 128 : 0));
                layer.image = PlatformImage(pixels);
                document.layers.push_back(layer);
            }
        });
    }
};

void BM_MergeVisible(benchmark::State& state)
{
    MergeEditor editor;
    ImageEditorViewModel& viewModel = *editor.viewModel;
    for (auto _ : state) {
        mergeVisibleLayers(viewModel);
        benchmark::DoNotOptimize(viewModel.document.get().layers.size());
        state.PauseTiming();
        viewModel.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeVisible)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace nilt
