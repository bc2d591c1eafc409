// Brush engine benchmarks. "Dabs" paints a whole stroke, a fixed list of
// dabs (radius 4, 16 or 64, hardness 0.8, round or an oval of roundness
// 0.7) in an opaque colour, into a 2048 or 8192 square premultiplied RGBA
// layer: our coverage grid and its blend into the layer's pixels, against
// libmypaint 1.6 drawing the same dabs in the same colour into its tiled
// RGBA surface. Each of our rounds starts after a fill of Qt's, as a stroke
// starts after the window has painted (Qt's AVX2 fill leaves the vector
// registers' upper halves in use); libmypaint's starts with them clear, at
// its best. Held equal: the same dab centres, radius, hardness, shape
// (libmypaint's aspect ratio the roundness's inverse), colour and opacity;
// colour blended into RGBA pixels on both sides; memory kept across rounds
// on both sides (our layer
// is made once and our grid's tiles come from its pool, up to the pool's
// limit; libmypaint's tiles are made on the first round and kept for every
// later one), so neither side faults in fresh pages in the rounds; one
// thread each (the surface says its tile requests are not thread-safe, so
// libmypaint renders every tile in this thread), timed in this thread's CPU
// time. Rounds alternate, ours then libmypaint's, and "xMypaint" is the
// median of the rounds' ratios of its time to ours (2 means we paint the
// stroke twice as fast); the dab rates are the median rounds'.
// "StrokeCommit" times the whole renderStroke of a diagonal stroke of that
// radius: copy, placement, rasterisation and compositing. "StrokeInPlace"
// writes the same stroke into the layer's own bitmap, keeping the pixels it
// replaces, as a commit in place does; "covering" strokes sweep over most of
// the layer, where that copy of the replaced pixels is the whole layer's.

#include "paint/engine/ImageEditorBrushCoverageGrid.h"
#include "paint/engine/ImageEditorBrushStampRasterizer.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "platform/VectorRegisters.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>

#ifdef NILT_HAVE_MYPAINT
#include <mypaint-surface.h>
#include <mypaint-tiled-surface.h>
#endif

#include <cmath>
#include <ctime>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace nilt {
namespace {

constexpr double hardness = 0.8;

// CPU time of this thread: the machine may be busy, and both engines run on
// this one thread.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Dab centres along a diagonal stroke, at a quarter of the diameter apart,
// folding back at the layer's edges so any count fits any layer.
std::vector<ImageEditorBrushStrokeSample> dabCentres(int side, double radius, int count)
{
    std::vector<ImageEditorBrushStrokeSample> samples;
    samples.reserve(std::size_t(count));
    const double step = radius / 2;
    const double span = side - 4 * radius;
    for (int i = 0; i < count; ++i) {
        const double run = std::fmod(i * step, 2 * span);
        const double along = run < span ? run : 2 * span - run;
        const double lane = std::fmod(i * step / span * 3 * radius, span);
        samples.push_back({QPointF(2 * radius + along, 2 * radius + lane), std::nullopt, std::nullopt});
    }
    return samples;
}

ImageEditorBrushStrokeSettings settingsFor(double radius, double roundness = 1)
{
    return {.diameter = 2 * radius,
            .hardness = hardness,
            .opacity = 1,
            .flow = 1,
            .spacing = 0.25,
            .tipRoundness = roundness};
}

#ifdef NILT_HAVE_MYPAINT
// A libmypaint surface whose tiles are made on first use and then kept.
struct LazyMypaintSurface {
    MyPaintTiledSurface parent;
    std::unordered_map<std::int64_t, std::unique_ptr<std::uint16_t[]>> tiles;

    static void tileStart(MyPaintTiledSurface* surface, MyPaintTileRequest* request)
    {
        auto* self = reinterpret_cast<LazyMypaintSurface*>(surface);
        const std::int64_t key = (std::int64_t(request->tx) << 32) ^ std::uint32_t(request->ty);
        std::unique_ptr<std::uint16_t[]>& tile = self->tiles[key];
        if (!tile)
            tile = std::make_unique<std::uint16_t[]>(64 * 64 * 4);
        request->buffer = tile.get();
    }
    static void tileEnd(MyPaintTiledSurface*, MyPaintTileRequest*) {}

    LazyMypaintSurface()
    {
        mypaint_tiled_surface_init(&parent, tileStart, tileEnd);
        parent.threadsafe_tile_requests = FALSE;
    }
    ~LazyMypaintSurface() { mypaint_tiled_surface_destroy(&parent); }
};

// One whole stroke into the surface, its tiles rendered at the end.
double mypaintStrokeSeconds(LazyMypaintSurface& surface, const std::vector<ImageEditorBrushStrokeSample>& dabs,
                            double radius, double roundness = 1)
{
    clearUpperVectorHalves();
    const double start = threadSeconds();
    auto* s = reinterpret_cast<MyPaintSurface*>(&surface.parent);
    mypaint_surface_begin_atomic(s);
    for (const ImageEditorBrushStrokeSample& dab : dabs)
        mypaint_surface_draw_dab(s, float(dab.point.x()), float(dab.point.y()), float(radius), 0.2f, 0.4f, 0.8f, 1.0f,
                                 float(hardness), 1.0f, float(1 / roundness), 0.0f, 0.0f, 0.0f);
    MyPaintRectangle roi{};
    mypaint_surface_end_atomic(s, &roi);
    benchmark::DoNotOptimize(roi);
    return threadSeconds() - start;
}
#endif

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_BrushEngineDabs(benchmark::State& state)
{
    const int side = int(state.range(0));
    const double radius = double(state.range(1));
    const double roundness = double(state.range(2)) / 100;
    const int count = 2000;
    const auto dabs = dabCentres(side, radius, count);
    const ImageEditorBrushStrokeSettings settings = settingsFor(radius, roundness);
    const RGBAColor color{0.2, 0.4, 0.8, 1};
    QImage layer(side, side, QImage::Format_RGBA8888_Premultiplied);
    layer.fill(Qt::transparent);
    QImage window(64, 64, QImage::Format_ARGB32_Premultiplied);
    const auto oursSeconds = [&] {
        window.fill(Qt::white);
        const double start = threadSeconds();
        ImageEditorBrushCoverageGrid grid(side, side);
        ImageEditorBrushStrokeKernel::rasterizeInto(grid, dabs, settings);
        ImageEditorBrushStrokeKernel::paintCoverageInto(layer, grid, color, false, ImageEditorBlendMode::normal);
        benchmark::DoNotOptimize(layer.constBits());
        return threadSeconds() - start;
    };
    oursSeconds(); // fills the tile pool, as the surface's first round fills its own
    std::vector<double> ours;
#ifdef NILT_HAVE_MYPAINT
    LazyMypaintSurface surface;
    mypaintStrokeSeconds(surface, dabs, radius, roundness);
    std::vector<double> theirs;
    std::vector<double> ratios;
#endif
    for (auto _ : state) {
        ours.push_back(oursSeconds());
#ifdef NILT_HAVE_MYPAINT
        theirs.push_back(mypaintStrokeSeconds(surface, dabs, radius, roundness));
        ratios.push_back(theirs.back() / ours.back());
#endif
    }
    state.counters["dabsPerSecond"] = double(count) / median(ours);
#ifdef NILT_HAVE_MYPAINT
    state.counters["mypaintDabsPerSecond"] = double(count) / median(theirs);
    state.counters["xMypaint"] = median(ratios);
#endif
}
BENCHMARK(BM_BrushEngineDabs)
    ->ArgsProduct({{2048, 8192}, {4, 16, 64}, {100}})
    ->ArgsProduct({{2048}, {4, 16, 64}, {70}})
    ->ArgNames({"side", "radius", "roundness"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The committed stroke: a diagonal across the layer with varying pressure,
// or (`covering`) one that sweeps to and fro over most of the layer, its
// lanes a radius apart.
std::vector<ImageEditorBrushStrokeSample> committedStroke(int side, double radius, bool covering)
{
    if (!covering)
        return {
            {QPointF(side * 0.1, side * 0.15), 0.6, std::nullopt},
            {QPointF(side * 0.5, side * 0.4), 1.0, std::nullopt},
            {QPointF(side * 0.9, side * 0.85), 0.3, std::nullopt},
        };
    std::vector<ImageEditorBrushStrokeSample> samples;
    bool rightwards = true;
    for (double y = side * 0.05; y < side * 0.95; y += radius) {
        samples.push_back({QPointF(rightwards ? side * 0.05 : side * 0.95, y), std::nullopt, std::nullopt});
        samples.push_back({QPointF(rightwards ? side * 0.95 : side * 0.05, y), std::nullopt, std::nullopt});
        rightwards = !rightwards;
    }
    return samples;
}

void BM_BrushEngineStrokeCommit(benchmark::State& state)
{
    const int side = int(state.range(0));
    const double radius = double(state.range(1));
    QImage bitmap(side, side, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(QColor(240, 230, 200, 255));
    const PlatformImage image(bitmap);
    const std::vector<ImageEditorBrushStrokeSample> stroke = committedStroke(side, radius, state.range(2) == 1);
    const ImageEditorBrushStrokeSettings settings = settingsFor(radius);
    for (auto _ : state) {
        auto result = ImageEditorBrushStrokeKernel::renderStroke(image, stroke, RGBAColor{0.2, 0.4, 0.8, 1}, settings,
                                                                 false, ImageEditorBlendMode::normal);
        benchmark::DoNotOptimize(result);
    }
    const auto placed =
        ImageEditorBrushStrokeKernel::placeStamps(stroke, QSizeF(side, side), settings.diameter, settings.spacing, 0);
    state.counters["dabs"] = double(placed.size());
}
BENCHMARK(BM_BrushEngineStrokeCommit)
    ->ArgsProduct({{2048, 8192}, {4, 16, 64}, {0}})
    ->Args({4096, 64, 1})
    ->ArgNames({"side", "radius", "covering"})
    ->Unit(benchmark::kMillisecond);

// The same stroke written into the layer's own bitmap, as a commit in place
// does: held equal are the layer, the stroke and its settings; the bitmap is
// the benchmark's alone, so no round copies it.
void BM_BrushEngineStrokeInPlace(benchmark::State& state)
{
    const int side = int(state.range(0));
    const double radius = double(state.range(1));
    QImage bitmap(side, side, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(QColor(240, 230, 200, 255));
    const std::vector<ImageEditorBrushStrokeSample> stroke = committedStroke(side, radius, state.range(2) == 1);
    const ImageEditorBrushStrokeSettings settings = settingsFor(radius);
    std::size_t blocks = 0;
    for (auto _ : state) {
        auto replaced = ImageEditorBrushStrokeKernel::paintStrokeInPlace(bitmap, stroke, RGBAColor{0.2, 0.4, 0.8, 1},
                                                                         settings, false, ImageEditorBlendMode::normal);
        blocks = replaced ? replaced->blocks.size() : 0;
        benchmark::DoNotOptimize(replaced);
    }
    state.counters["blocks"] = double(blocks);
}
BENCHMARK(BM_BrushEngineStrokeInPlace)
    ->ArgsProduct({{2048, 8192}, {4, 16, 64}, {0}})
    ->Args({4096, 64, 1})
    ->ArgNames({"side", "radius", "covering"})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
