// The selection outline the canvas draws as marching ants: tracing a raster
// selection into contours (once per selection change) and mapping the
// contours into view points (every animation frame, at any zoom). Masks are
// square, with a disc and a ring-shaped hole, so the tracer takes every turn
// kind; the argument is the mask side.

#include "document/ImageEditorSelection.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/selection/ImageEditorSelectionEdgeGeometry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace nilt {
namespace {

ImageEditorSelection discSelection(int side)
{
    std::vector<std::uint8_t> alpha(std::size_t(side) * std::size_t(side), 0);
    const double centre = side / 2.0;
    const double outer = side * 0.45;
    const double holeOuter = side * 0.2;
    const double holeInner = side * 0.1;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            const double d2 = dx * dx + dy * dy;
            const bool inHole = d2 < holeOuter * holeOuter && d2 >= holeInner * holeInner;
            alpha[std::size_t(y) * std::size_t(side) + std::size_t(x)] = d2 < outer * outer && !inHole ? 255 : 0;
        }
    }
    ImageEditorSelection selection;
    selection.rasterMask = ImageEditorSelectionMask{side, side, std::move(alpha)};
    return selection;
}

void BM_SelectionEdgeTrace(benchmark::State& state)
{
    const int side = int(state.range(0));
    const ImageEditorSelection selection = discSelection(side);
    for (auto _ : state) {
        ImageEditorSelectionEdgeGeometry geometry =
            ImageEditorSelectionEdgeGeometry::make(selection, QSizeF(side, side));
        benchmark::DoNotOptimize(geometry);
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_SelectionEdgeTrace)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

// One frame's mapping of every contour point into the view, at the maximum
// zoom of an 8192 x 8192 canvas.
void BM_SelectionOutlineViewMapping(benchmark::State& state)
{
    const int side = int(state.range(0));
    const QSizeF canvas(8192, 8192);
    const ImageEditorSelectionEdgeGeometry geometry =
        ImageEditorSelectionEdgeGeometry::make(discSelection(side), canvas);
    const QRectF displayed = ImageEditorCanvasGeometry::canvasRect(canvas, QSizeF(1600, 1000), 8, QSizeF(0, 0));
    std::vector<QPointF> mapped;
    for (auto _ : state) {
        mapped.clear();
        for (const std::vector<QPointF>& contour : geometry.contours) {
            for (const QPointF& point : contour)
                mapped.push_back(ImageEditorCanvasGeometry::viewPoint(point, displayed, canvas));
        }
        benchmark::DoNotOptimize(mapped.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(mapped.size()));
}
BENCHMARK(BM_SelectionOutlineViewMapping)->Arg(4096)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace nilt
