// A 2048 × 2048 text-like layer (antialiased strokes on clear pixels) with a
// drop shadow, an outer stroke and an outer glow at their default sizes.
// Each iteration renders the layer afresh: a pixel is touched first (outside
// the timing), so the per-layer effect cache never answers. A
// second benchmark measures the recomposite of an unchanged layer, which
// the cache serves.

#include "document/ImageEditorLayer.h"
#include "render/ImageEditorLayerRendering.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace nilt {
namespace {

constexpr int side = 2048;

ImageEditorLayer textLikeLayer()
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 30, 30), 14, Qt::SolidLine, Qt::RoundCap));
    // Rows of glyph-like strokes: mostly clear pixels, many edges.
    for (int row = 0; row < 12; ++row) {
        for (int i = 0; i < 24; ++i) {
            const int x = 60 + i * 80;
            const int y = 80 + row * 160;
            painter.drawLine(x, y, x + 30, y + 100);
            painter.drawArc(QRect(x + 10, y + 20, 40, 60), 0, 16 * 270);
        }
    }
    painter.end();
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Text"), QSizeF(side, side));
    layer.image = PlatformImage(image);
    layer.style.edit().shadowEnabled = true;
    layer.style.edit().strokeEnabled = true;
    layer.style.edit().outerGlowEnabled = true;
    return layer;
}

void BM_LayerEffectsRender(benchmark::State& state)
{
    ImageEditorLayer layer = textLikeLayer();
    int tick = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // One more faint pixel each time: pixels never seen before.
        ++tick;
        layer.image.bitmap.setPixelColor(tick % side, (tick / side) % side, QColor(0, 0, 0, 1));
        state.ResumeTiming();
        const PlatformImage image = renderedImage(layer, -45.0);
        benchmark::DoNotOptimize(image.bitmap.constBits());
    }
}
BENCHMARK(BM_LayerEffectsRender)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LayerEffectsRecomposite(benchmark::State& state)
{
    const ImageEditorLayer layer = textLikeLayer();
    benchmark::DoNotOptimize(renderedImage(layer, -45.0));
    for (auto _ : state) {
        const PlatformImage image = renderedImage(layer, -45.0);
        benchmark::DoNotOptimize(image.bitmap.constBits());
    }
}
BENCHMARK(BM_LayerEffectsRecomposite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace nilt
