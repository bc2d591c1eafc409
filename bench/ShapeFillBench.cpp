// A shape's outline filled with one colour, ours against QPainter's raster
// engine, which makes the same bytes: the same path, colour and clear image
// of the shape's size, one thread, alternating, each fill onto an image
// cleared before it (the clearing is left out of both times). "xQPainter" 2
// means ours takes half the painter's time.

#include "pixels/CoveragePathFill.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace nilt {
namespace {

enum Outline { ellipse, roundedRectangle, star };

QPainterPath outlineOf(Outline outline, int side)
{
    QPainterPath path;
    const QRectF frame(0.5, 0.25, side - 1, side - 0.5);
    switch (outline) {
    case ellipse:
        path.addEllipse(frame);
        break;
    case roundedRectangle:
        path.addRoundedRect(frame, side / 6.0, side / 6.0);
        break;
    case star:
        for (int i = 0; i < 5; ++i) {
            const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
            const QPointF point = frame.center() + side / 2.0 * QPointF(std::cos(angle), std::sin(angle));
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        path.closeSubpath();
        break;
    }
    return path;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_ShapeFill(benchmark::State& state)
{
    const auto outline = Outline(state.range(0));
    const int side = int(state.range(1));
    const QPainterPath path = outlineOf(outline, side);
    const QColor color(30, 160, 220);
    QImage ours(side, side, QImage::Format_ARGB32_Premultiplied);
    QImage theirs(side, side, QImage::Format_ARGB32_Premultiplied);
    const auto timed = [](auto&& fill) {
        const auto start = std::chrono::steady_clock::now();
        fill();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> ratios;
    std::vector<double> painterSeconds;
    for (auto _ : state) {
        ours.fill(Qt::transparent);
        const double mine = timed([&] { benchmark::DoNotOptimize(CoveragePathFill::fill(ours, path, {}, color)); });
        state.SetIterationTime(mine);
        theirs.fill(Qt::transparent);
        painterSeconds.push_back(timed([&] {
            QPainter painter(&theirs);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(path, color);
        }));
        benchmark::DoNotOptimize(theirs.constBits());
        ratios.push_back(painterSeconds.back() / mine);
    }
    state.counters["xQPainter"] = median(ratios);
    state.counters["qpainterUs"] = median(painterSeconds) * 1e6;
    state.counters["sameBytes"] = ours == theirs ? 1 : 0;
}

BENCHMARK(BM_ShapeFill)
    ->ArgNames({"outline", "side"})
    ->ArgsProduct({{ellipse, roundedRectangle, star}, {40, 200, 1000}})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

} // namespace
} // namespace nilt
