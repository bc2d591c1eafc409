// A move drag of every layer of a document: 200 pointer steps and the
// release. The argument is the number of 1024 × 1024 layers, each with
// transparent margins, so the transform box is the union of their visible
// pixels. The steps touch no pixel (the box follows the pointer and the
// canvas composes the picture when it paints); the release writes the
// document once.

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorLayerMove.h"
#include "platform/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <set>

namespace nilt {
namespace {

constexpr int steps = 200;
constexpr int layerMoveDragSide = 1024;

void BM_LayerMoveDrag(benchmark::State& state)
{
    const int count = int(state.range(0));
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat)};
    QImage background(layerMoveDragSide * 2, layerMoveDragSide * 2, workingFormat);
    background.fill(Qt::white);
    ImageEditorViewModel viewModel(QStringLiteral("bench"), PlatformImage(background), defaults);
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.isGuideSnappingEnabled = false;
        std::set<QUuid> ids;
        for (int i = 0; i < count; ++i) {
            QImage pixels(layerMoveDragSide, layerMoveDragSide, workingFormat);
            pixels.fill(Qt::transparent);
            for (int y = layerMoveDragSide / 4; y < layerMoveDragSide * 3 / 4; ++y)
                pixels.setPixelColor(layerMoveDragSide / 4 + i, y, QColor(200, 80, 40));
            ImageEditorLayer layer =
                ImageEditorLayer::make(QStringLiteral("moved"), QSizeF(layerMoveDragSide, layerMoveDragSide));
            layer.image = PlatformImage(pixels);
            layer.frame = QRectF(i * 10, i * 10, layerMoveDragSide, layerMoveDragSide);
            ids.insert(layer.id);
            document.layers.push_back(layer);
        }
        document.selectedLayerIDs = ids;
        document.selectedLayerID = document.layers.back().id;
    });
    for (auto _ : state) {
        beginLayerMove(viewModel);
        for (int i = 1; i <= steps; ++i) {
            moveSelectedLayersBy(viewModel, true, std::nullopt, QSizeF(1.5, 0.5));
            benchmark::DoNotOptimize(selectedLayersTransformBounds(viewModel));
        }
        finishLayerMove(viewModel);
        benchmark::DoNotOptimize(viewModel.document.get().layers.back().frame);
        state.PauseTiming();
        viewModel.undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK(BM_LayerMoveDrag)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
