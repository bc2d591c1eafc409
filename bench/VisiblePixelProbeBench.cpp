// The move tool's first hit test over a 4096 × 4096 layer under a mask the
// hit test once made the whole masked content for, as a new mask leaves it.
// `way` 0 makes the whole masked content and reads it, as the hit test did,
// 1 asks the hit test. `case` 0: a pixel layer under a mask finer than it
// (one and a half times its points, 4096 × 4096 pixels of its own), read
// at the layer's pixel redrawn finer and the mask's there; 1: a gradient
// fill under that mask; 2: a pixel layer under a vector mask over a frame
// one and a half times its size; 3: a pixel layer under a vector mask and
// a raster mask of its pixels; 4: a pixel layer under a vector mask of two
// path components; 5: the vector mask of 2, over that larger frame, beside
// the raster mask of 3. Held equal: the layer, its masks, the point, and a
// new mask bitmap or outline each round, so nothing kept answers.
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "platform/PlatformImage.h"
#include "pointer/NiltVisiblePixelProbe.h"
#include "render/ImageEditorLayerRendering.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace nilt {
namespace {

// A slanted closed outline over most of a square of `side`, moved down by
// `nudge` so each round's is another.
ImageEditorShapeContent slantedOutlineOver(double side, double nudge)
{
    ImageEditorShapeContent outline;
    outline.kind = ImageEditorShapeKind::path;
    outline.isPathClosed = true;
    outline.pathPoints = {{side * 0.1, side * 0.05 + nudge},
                          {side * 0.9, side * 0.2 + nudge},
                          {side * 0.7, side * 0.95 + nudge},
                          {side * 0.2, side * 0.8 + nudge}};
    return outline;
}

void BM_MoveHoverFirstProbeOverAFinerMask(benchmark::State& state)
{
    constexpr int side = 4096;
    const int which = int(state.range(1));
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Pixels"), QSizeF(side, side));
    layer.image.bitmap.fill(QColor(200, 40, 40));
    if (which == 1) {
        ImageEditorGradientFillContent gradient;
        gradient.style = ImageEditorGradientFillStyle::radial;
        gradient.colorStops = std::vector<ImageEditorGradientColorStop>{{0, 1, 0, 0, 1, 0.5}, {1, 0, 0, 1, 0, 0.5}};
        layer = ImageEditorLayer::gradientFillLayer(QStringLiteral("Gradient"), gradient, QSizeF(side, side));
    }
    layer.frame = QRectF(0, 0, side, side);
    if (which == 2 || which == 5)
        layer.frame = QRectF(0, 0, side * 1.5, side * 1.5);
    QImage mask(side, side, QImage::Format_RGBA8888_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter(&mask).fillRect(QRect(0, 0, side / 2, side), Qt::white);
    const QPointF point(side * 0.3, side * 0.6);
    const std::int64_t made = visiblePixelProbeContentsMade();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new bitmap of the same pixels: a new mask to the kept rows.
        const int nudge = round++ % side;
        if (which <= 1 || which == 3 || which == 5) {
            QImage fresh = mask.copy();
            fresh.setPixelColor(side - 1, nudge, Qt::white);
            const QSizeF maskPoints = which <= 1 ? QSizeF(side * 1.5, side * 1.5) : QSizeF(side, side);
            layer.setMask(PlatformImage(maskPoints, std::move(fresh)));
        }
        if (which >= 2) {
            ImageEditorShapeContent outline = slantedOutlineOver(side, nudge * 0.001);
            if (which == 4) {
                outline.pathSubpaths = {{{{side * 0.25, side * 0.3}},
                                         {{side * 0.5, side * 0.3}},
                                         {{side * 0.5, side * 0.7}},
                                         {{side * 0.25, side * 0.7}}}};
                outline.pathComponentOperations = {ImageEditorPathComponentOperation::combine,
                                                   ImageEditorPathComponentOperation::subtract};
            }
            layer.vectorMask = outline;
        }
        clearVisiblePixelProbeCache();
        state.ResumeTiming();
        if (state.range(0) == 0) {
            const PlatformImage content = maskedContentImage(layer);
            const QRectF frame = layer.frame;
            benchmark::DoNotOptimize(isPixelVisible(content, point.x() / frame.width() * content.size.width(),
                                                    point.y() / frame.height() * content.size.height()));
        } else {
            benchmark::DoNotOptimize(hasVisibleContentAtPoint(layer, point));
        }
    }
    state.counters["probe_contents_made_per_round"] =
        double(visiblePixelProbeContentsMade() - made) / double(state.iterations());
}
BENCHMARK(BM_MoveHoverFirstProbeOverAFinerMask)
    ->ArgNames({"way", "case"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
