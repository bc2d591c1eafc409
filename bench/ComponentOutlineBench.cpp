// What one draw of a selected component's bounds outline costs the window's
// thread: its glow, its faint fill and its dashes, over a view-sized
// component at pixel ratio R/4. While the component moves, the dashes
// travel and the outline is drawn again every frame.
//
// BM_ComponentBoundsOutline/R/K: K 0 a card at rest (rounded corners, the
// wide glow), 1 a moving toggle (round ends as tall as the view).
//
// Held equal between runs: the picture's size and ratio, the component's
// kind, box and dash phase, and the cores (pin them with taskset). No other
// thread runs: the time is the window's thread's own.
#include "document/components/NiltComponentKind.h"
#include "ui/canvas/overlays/ImageEditorTransformHandles.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace nilt {
namespace {

void BM_ComponentBoundsOutline(benchmark::State& state)
{
    const qreal ratio = state.range(0) / 4.0;
    const bool moving = state.range(1) == 1;
    const QSizeF view(1600, 1000);
    QImage picture((view * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(QColor(60, 60, 60));
    const NiltComponentKind kind = moving ? NiltComponentKind::toggle : NiltComponentKind::card;
    const QRectF box(40.3, 60.6, 1500, 880);
    const double time = 0.31;
    for (auto _ : state) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        drawComponentBoundsOutline(painter, kind, moving, box, time);
        painter.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_ComponentBoundsOutline)
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);

} // namespace
} // namespace nilt
