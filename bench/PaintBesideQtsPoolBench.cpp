// How the window's thread paints while Qt's global pool is busy. Qt's
// raster engine splits a large fill, path fill or smooth image draw over
// that pool and waits for the parts; Qt's image conversions on our workers
// split over the same pool.
//
// BM_SheetAndViewPaintsWhileQtsPoolIsBusy: the pool's threads each run a
// queue of 5 ms tasks (as long conversions or a composite's draws would),
// and this thread renders the loading view over a file's preview at the
// editor window's size, a row of the new-canvas sheet's tiles and the
// curves graph, as their paints would. It reports the render's time: a
// part handed to the pool waits for a running task to end.
//
// BM_WindowFillWhileLayersEncode: a worker, behind this thread as the
// editor's workers run, writes opaque 4096 x 4096 layers as PNG (stored, so
// that the conversion to three bytes a pixel weighs), as a save or an
// export does, while this thread fills a window-sized picture with a
// half-transparent colour again and again (a fill Qt splits over the pool);
// it reports the longest fill and how many were made.
//
// BM_CanvasOverlaysPaintWhileQtsPoolIsBusy/R: beside the same busy pool,
// this thread draws the canvas's tool overlays over a window-sized picture
// at pixel ratio R/4 (the pen tool's path across the view, a radial
// gradient's handles, the patch tool's drag line round a selection) and a
// dozen buttons' surfaces, as the canvas and the panels paint them.
//
// BM_GripsOutlinesAndThumbnailsWhileQtsPoolIsBusy/R: beside the same busy
// pool, at pixel ratio R/4, this thread draws a radial gradient's faded
// grips (a gradient that cannot be edited) and a moving component's outline
// across a window-sized picture, renders a colour well's swatch, as an
// eyedropper drag repaints it, makes a dozen brush preset thumbnails at the
// sheet's sizes and draws a component's image placeholder, as placing one
// does.
//
// Held equal between runs: the widgets and their sizes, the overlays' shapes
// and the picture's size, the pool's load (its thread count of task queues,
// the same tasks), the layers converted, the fill, and the cores (pin them
// with taskset).
#include "BusyQtPool.h"
#include "WindowFillWhile.h"
#include "components/NiltComponentTemplates.h"
#include "platform/ImageCodecs.h"
#include "platform/WorkingFormat.h"
#include "ui/adjustments/ImageEditorCurvesGraph.h"
#include "ui/app/NiltDocumentLoadingView.h"
#include "ui/canvas/NiltNewCanvasSheet.h"
#include "ui/canvas/overlays/ImageEditorGradientCanvasHandles.h"
#include "ui/canvas/overlays/ImageEditorToolPreviewRenderers.h"
#include "ui/canvas/overlays/ImageEditorTransformHandles.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/panels/brush-presets/ImageEditorBrushPresetThumbnail.h"
#include "ui/workspace/EditorButtonSurface.h"

#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace nilt {
namespace {

QImage variedPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qPremultiply(qRgba(x % 256, y % 256, (x * y) % 256, 255)));
    return image;
}

ImageEditorHistogramSummary rampedHistogram()
{
    ImageEditorHistogramSummary summary;
    for (int i = 0; i < 32; ++i) {
        ImageEditorHistogramBin bin;
        bin.index = i;
        bin.luminance = (i % 9) / 8.0;
        summary.bins.push_back(bin);
    }
    summary.pixelCount = summary.sampledPixelCount = 4096;
    return summary;
}

void render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    widget.render(&image, QPoint(), QRegion(), {});
    benchmark::DoNotOptimize(image.constBits());
}

void BM_SheetAndViewPaintsWhileQtsPoolIsBusy(benchmark::State& state)
{
    NiltDocumentLoadingPresentation presentation;
    presentation.fileName = QStringLiteral("poster.psd");
    presentation.preview = variedPicture(QSize(1600, 1000));
    NiltDocumentLoadingView loading(presentation);
    loading.resize(1400, 900);
    std::vector<std::unique_ptr<NiltNewCanvasPresetTile>> tiles;
    for (const NiltCanvasPreset preset : {NiltCanvasPreset::phonePortrait, NiltCanvasPreset::phoneLandscape,
                                          NiltCanvasPreset::tabletPortrait, NiltCanvasPreset::webDesktop}) {
        tiles.push_back(std::make_unique<NiltNewCanvasPresetTile>(preset));
        tiles.back()->resize(tiles.back()->sizeHint());
    }
    tiles.back()->setSelectedTile(true);
    ImageEditorCurvesGraph curves;
    curves.setHistogram(rampedHistogram(), ImageEditorHistogramChannel::luminance);
    curves.resize(curves.sizeHint());
    const auto paintAll = [&] {
        render(loading);
        for (const auto& tile : tiles)
            render(*tile);
        render(curves);
    };
    paintAll(); // glyph caches and the like
    const bench::BusyQtPool busy(5);
    for (auto _ : state)
        paintAll();
}
BENCHMARK(BM_SheetAndViewPaintsWhileQtsPoolIsBusy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_CanvasOverlaysPaintWhileQtsPoolIsBusy(benchmark::State& state)
{
    const qreal ratio = state.range(0) / 4.0;
    const QSizeF view(1600, 1000);
    QImage picture((view * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    const auto anchor = [](double x, double y, std::optional<QPointF> in = std::nullopt,
                           std::optional<QPointF> out = std::nullopt) {
        return ImageEditorPathAnchor{{x, y}, in, out};
    };
    const std::vector<ImageEditorPathAnchor> penPath{
        anchor(40, 60), anchor(1500, 200, QPointF(1100, -100), QPointF(1800, 600)),
        anchor(900, 950, QPointF(1400, 900), QPointF(300, 1000)), anchor(80, 500)};
    std::vector<QPointF> selection;
    for (int i = 0; i <= 64; ++i)
        selection.emplace_back(800 + 650 * std::cos(i * 0.0982), 500 + 420 * std::sin(i * 0.0982));
    const auto paintAll = [&] {
        picture.fill(QColor(60, 60, 60));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        drawPenPathPreview(painter, penPath, std::nullopt, QPointF(700, 420));
        drawShapeRadialGradientHandles(painter, QRectF(30, 20, 1540, 960), {800, 500}, {1400, 800}, Qt::red, Qt::blue,
                                       true, {});
        drawDragLinePreview(painter, {800, 500}, {860, 530}, {selection});
        for (int i = 0; i < 12; ++i)
            paintEditorButtonSurface(painter, QRectF(20 + (i % 4) * 390, 20 + (i / 4) * 40, 360, 28),
                                     QColor(70, 70, 80), QColor(120, 120, 130), 6, 1);
        benchmark::DoNotOptimize(picture.constBits());
    };
    paintAll(); // glyph caches and the like
    const bench::BusyQtPool busy(5);
    for (auto _ : state)
        paintAll();
}
BENCHMARK(BM_CanvasOverlaysPaintWhileQtsPoolIsBusy)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

void BM_GripsOutlinesAndThumbnailsWhileQtsPoolIsBusy(benchmark::State& state)
{
    const qreal ratio = state.range(0) / 4.0;
    const QSizeF view(1600, 1000);
    QImage picture((view * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    ImageEditorColorWellControl well;
    well.setColor(RGBAColor{0.9, 0.3, 0.1, 1});
    QImage swatch((QSizeF(well.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    swatch.setDevicePixelRatio(ratio);
    QImage placeholder((QSizeF(320, 180) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    placeholder.setDevicePixelRatio(ratio);
    std::vector<ImageEditorBrushPreset> presets(12);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        presets[i].hardness = double(i % 4) / 3;
        presets[i].tipRoundness = 20 + 7 * double(i);
        presets[i].tipAngleDegrees = 15 * double(i);
    }
    const auto paintAll = [&] {
        picture.fill(QColor(60, 60, 60));
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            drawShapeRadialGradientHandles(painter, QRectF(30, 20, 1540, 960), {800, 500}, {1400, 800}, Qt::red,
                                           Qt::blue, false, {});
            drawComponentBoundsOutline(painter, NiltComponentKind::toggle, true, QRectF(40.3, 60.6, 1500, 880), 0.31);
        }
        swatch.fill(Qt::black);
        well.render(&swatch, QPoint(), QRegion(), {});
        for (std::size_t i = 0; i < presets.size(); ++i)
            benchmark::DoNotOptimize(brushPresetThumbnail(presets[i], i % 2 == 0 ? 56 : 82, ratio).constBits());
        placeholder.fill(Qt::transparent);
        {
            QPainter painter(&placeholder);
            drawComponentImagePlaceholder(painter, RGBAColor{0.14, 0.37, 0.78, 1}, RGBAColor{0.49, 0.16, 0.73, 1},
                                          QRectF(0, 0, 320, 180));
        }
        benchmark::DoNotOptimize(picture.constBits());
        benchmark::DoNotOptimize(placeholder.constBits());
    };
    paintAll(); // glyph caches and the like
    const bench::BusyQtPool busy(5);
    for (auto _ : state)
        paintAll();
}
BENCHMARK(BM_GripsOutlinesAndThumbnailsWhileQtsPoolIsBusy)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

void BM_WindowFillWhileLayersEncode(benchmark::State& state)
{
    static const QImage layer = [] {
        QImage image(4096, 4096, workingFormat);
        image.fill(QColor(200, 120, 40));
        return image;
    }();
    bench::fillWhile(state, [] {
        qint64 bytes = 0;
        for (int i = 0; i < 3; ++i)
            bytes += ImageCodecs::encodePNG(layer, 0).value_or(QByteArray()).size();
        return bytes;
    });
}
BENCHMARK(BM_WindowFillWhileLayersEncode)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace nilt
