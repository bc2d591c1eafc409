// A rotation drag on the canvas: 200 pointer steps turning the selected
// layer a full circle about its centre, then the release that commits it.
// Every step turns the layer as it was when the drag began, so the cost per
// step is one resample of the start image at the layer's size (the argument,
// a square side in pixels), independent of how far the drag has gone.

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "platform/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace nilt {
namespace {

constexpr int layerRotateDragSteps = 200;

void BM_LayerRotateDrag(benchmark::State& state)
{
    const int side = int(state.range(0));
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat)};
    QImage background(side * 2, side * 2, workingFormat);
    background.fill(Qt::white);
    ImageEditorViewModel viewModel(QStringLiteral("bench"), PlatformImage(background), defaults);
    QImage pixels(side, side, workingFormat);
    pixels.fill(QColor(200, 80, 40, 255));
    for (int y = 0; y < side; y += 8)
        pixels.setPixelColor(y, y, Qt::transparent); // not one flat colour
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("turned"), QSizeF(side, side));
    layer.image = PlatformImage(pixels);
    layer.frame = QRectF(side / 2.0, side / 2.0, side, side);
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.layers.push_back(layer);
        document.selectedLayerID = layer.id;
        document.selectedLayerIDs = {layer.id};
    });
    const QPointF centre = layer.frame.center();
    const double radius = side;
    for (auto _ : state) {
        beginLayerRotation(viewModel, centre + QPointF(radius, 0));
        for (int i = 1; i <= layerRotateDragSteps; ++i) {
            const double angle = 2 * std::numbers::pi * i / layerRotateDragSteps;
            updateLayerRotation(viewModel, centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)), false);
        }
        finishLayerRotation(viewModel);
        benchmark::DoNotOptimize(viewModel.document.get().layers.back().frame);
        state.PauseTiming();
        viewModel.undo(); // back to the upright layer for the next drag
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * layerRotateDragSteps);
}
BENCHMARK(BM_LayerRotateDrag)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
