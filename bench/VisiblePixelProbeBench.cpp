// The move tool's first hit test over a 4096 × 4096 pixel layer under a
// mask finer than it (one and a half times its points, 4096 × 4096 pixels
// of its own), as a new mask leaves it: `way` 0 makes the whole masked
// content and reads it, as the hit test did, 1 asks the hit test, which
// reads the layer's pixel redrawn finer and the mask's there. Held equal:
// the layer, the mask, the point and a new mask bitmap each round, so
// nothing kept answers.
#include "document/ImageEditorLayer.h"
#include "platform/PlatformImage.h"
#include "pointer/NiltVisiblePixelProbe.h"
#include "render/ImageEditorLayerRendering.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace nilt {
namespace {

void BM_MoveHoverFirstProbeOverAFinerMask(benchmark::State& state)
{
    constexpr int side = 4096;
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Pixels"), QSizeF(side, side));
    layer.image.bitmap.fill(QColor(200, 40, 40));
    layer.frame = QRectF(0, 0, side, side);
    QImage mask(side, side, QImage::Format_RGBA8888_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter(&mask).fillRect(QRect(0, 0, side / 2, side), Qt::white);
    const QPointF point(side * 0.3, side * 0.6);
    const std::int64_t made = visiblePixelProbeContentsMade();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new bitmap of the same pixels: a new mask to the kept rows.
        QImage fresh = mask.copy();
        fresh.setPixelColor(side - 1, round++ % side, Qt::white);
        layer.setMask(PlatformImage(QSizeF(side * 1.5, side * 1.5), std::move(fresh)));
        clearVisiblePixelProbeCache();
        state.ResumeTiming();
        if (state.range(0) == 0) {
            const PlatformImage content = maskedContentImage(layer);
            benchmark::DoNotOptimize(isPixelVisible(content, point.x(), point.y()));
        } else {
            benchmark::DoNotOptimize(hasVisibleContentAtPoint(layer, point));
        }
    }
    state.counters["probe_contents_made_per_round"] =
        double(visiblePixelProbeContentsMade() - made) / double(state.iterations());
}
BENCHMARK(BM_MoveHoverFirstProbeOverAFinerMask)
    ->ArgNames({"way"})
    ->Arg(0)
    ->Arg(1)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
