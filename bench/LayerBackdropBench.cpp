// The backdrop a scale or rotation drag's picture is laid over, made on a
// worker as the drag begins: the layers below the dragged one and those
// above it, composited apart and halved `level` times, on a 4096 × 4096
// document of 10 full-canvas layers (a white background, half-transparent
// flat colours above it). The dragged layer is the top one (`bottom` 0,
// nine layers composited below it) or the bottom one (`bottom` 1, nine
// composited above it): the same layers are composited either way, the
// bottom one's backdrop holds clear pixels under them besides. The sooner
// it is made, the less often a quick drag is released before it lands.

#include "canvas/ImageEditorLayerMovePreviewParts.h"
#include "document/ImageEditorDocument.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "platform/WorkingFormat.h"

#include <QColor>
#include <QImage>

#include <benchmark/benchmark.h>

namespace nilt {
namespace {

constexpr int backdropSide = 4096;
constexpr int backdropLayers = 10;

void BM_LayerBackdrop(benchmark::State& state)
{
    const bool bottom = state.range(0) != 0;
    const int level = int(state.range(1));
    ImageEditorDocument document;
    document.canvasSize = QSizeF(backdropSide, backdropSide);
    for (int i = 0; i < backdropLayers; ++i) {
        ImageEditorLayer layer =
            ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(backdropSide, backdropSide));
        QImage pixels(backdropSide, backdropSide, workingFormat);
        pixels.fill(i == 0 ? QColor(Qt::white) : QColor::fromHsv((i * 37) % 360, 180, 200, 128));
        layer.image = PlatformImage(std::move(pixels));
        document.layers.push_back(std::move(layer));
    }
    const ImageEditorLayerIDs dragged = {(bottom ? document.layers.front() : document.layers.back()).id};
    for (auto _ : state) {
        std::optional<ImageEditorLayerBackdrop> backdrop = layerBackdrop(document, dragged, level, {});
        if (!backdrop) {
            state.SkipWithError("no backdrop");
            return;
        }
        benchmark::DoNotOptimize(backdrop->below.constBits());
    }
}
BENCHMARK(BM_LayerBackdrop)
    ->ArgNames({"bottom", "level"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace nilt
