// The dock panels' work per frame: the histogram of a large composite
// (cached per document state, so this is the cost after every edit), one
// pointer colour read (per pointer move, pixels already held), one
// navigator preview repaint, the dock's surfaces repainted while Qt's
// global pool is busy, and 200 shape gradient handle drag updates
// with the composite rendered after each. Each must fit a 16 ms frame.

// libvips (through GLib) names a field "signals", which Qt defines as a
// macro. Sources compiled in one batch may have Qt in already, so the
// macro is set aside around the include.
#ifdef NILT_HAVE_VIPS
#pragma push_macro("signals")
#undef signals
#include <vips/vips.h>
#pragma pop_macro("signals")
#endif

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "document/adjustments/ImageEditorGradientFillStops.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/panels/ImageEditorHistogramComputation.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "editor/vector/ImageEditorShapeGradientEdit.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "platform/UserDefaults.h"
#include "ui/panels/navigator/ImageEditorNavigatorPreview.h"
#include "ui/workspace/EditorDockDisclosure.h"
#include "ui/controls/ImageEditorToolHintOverlay.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorShapeGradientEdits.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <memory>
#include <vector>

namespace nilt {
namespace {

struct DockPanelsEditor {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    std::shared_ptr<ImageEditorViewModel> viewModel;

    DockPanelsEditor(int width, int height)
    {
        QImage bitmap(width, height, workingFormat);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<quint32*>(bitmap.scanLine(y));
            for (int x = 0; x < width; ++x)
                row[x] = 0xff000000u | quint32((x * 7 + y * 3) & 0xff) << 8 | quint32((x ^ y) & 0xff);
        }
        viewModel = ImageEditorViewModel::makeShared(QStringLiteral("bench.png"), PlatformImage(bitmap), defaults);
    }
};

void BM_HistogramOfLargeComposite(benchmark::State& state)
{
    DockPanelsEditor editor(8000, 6000);
    const QImage composite = editor.viewModel->currentImage().bitmap;
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageEditorHistogram::compute(composite));
}
BENCHMARK(BM_HistogramOfLargeComposite)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef NILT_HAVE_VIPS
// The same work in libvips on one thread: shrink to the 128-pixel side,
// then count a histogram. The ratio of the two is the figure to watch.
void BM_HistogramOfLargeCompositeVips(benchmark::State& state)
{
    if (VIPS_INIT("nilt_bench") != 0)
        state.SkipWithError("libvips did not start");
    vips_concurrency_set(1);
    DockPanelsEditor editor(8000, 6000);
    const QImage composite = editor.viewModel->currentImage().bitmap;
    VipsImage* source = vips_image_new_from_memory(composite.constBits(), std::size_t(composite.sizeInBytes()),
                                                   composite.width(), composite.height(), 4, VIPS_FORMAT_UCHAR);
    const double scale = 128.0 / std::max(composite.width(), composite.height());
    for (auto _ : state) {
        VipsImage* small = nullptr;
        VipsImage* histogram = nullptr;
        if (vips_resize(source, &small, scale, nullptr) == 0 && vips_hist_find(small, &histogram, nullptr) == 0)
            benchmark::DoNotOptimize(vips_image_get_width(histogram));
        if (histogram)
            g_object_unref(histogram);
        if (small)
            g_object_unref(small);
    }
    g_object_unref(source);
}
BENCHMARK(BM_HistogramOfLargeCompositeVips)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void BM_PointerColourRead(benchmark::State& state)
{
    DockPanelsEditor editor(4000, 3000);
    ImageEditorViewModel& vm = *editor.viewModel;
    int step = 0;
    for (auto _ : state) {
        const QPointF point(step * 37 % 4000, step * 61 % 3000);
        ++step;
        benchmark::DoNotOptimize(sampledColor(vm, ImageEditorColorSamplerSampleSize::fiveByFive,
                                              ImageEditorColorSamplerSource::composite, false, point));
    }
}
BENCHMARK(BM_PointerColourRead)->Unit(benchmark::kMicrosecond);

void BM_NavigatorRepaint(benchmark::State& state)
{
    DockPanelsEditor editor(4000, 3000);
    ImageEditorView view(editor.viewModel, editor.defaults);
    ImageEditorNavigatorPreview preview(view);
    preview.resize(360, 92);
    updateCanvasViewportSize(*editor.viewModel, {1000, 800});
    editor.viewModel->tool.zoom = 2;
    QImage target(preview.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        preview.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_NavigatorRepaint)->Unit(benchmark::kMillisecond);

// A repaint of the dock's own surfaces at a 2x screen's pixels: a section
// 1000 points tall, the navigator preview and the tool hint card, while
// every thread of Qt's global pool is held by a task of 20 ms (`busy` 1),
// as work of Qt's own started from a worker may hold it, or with the pool
// idle (0, the peer: the same widgets, sizes and target). A paint Qt splits
// over that pool waits for the tasks ahead of its pieces.
void BM_DockSurfacesRepaintBesideQtsPool(benchmark::State& state)
{
    DockPanelsEditor editor(4000, 3000);
    ImageEditorView view(editor.viewModel, editor.defaults);
    ImageEditorNavigatorPreview preview(view);
    preview.resize(360, 92);
    auto* content = new QWidget;
    content->setFixedSize(340, 1000);
    EditorDockDisclosure section(
        QStringLiteral("Layers"), QStringLiteral("square.3.layers.3d"), [] { return true; }, {}, content);
    section.resize(360, 1030);
    QWidget host;
    host.resize(1400, 900);
    auto* hint = new ImageEditorToolHintOverlay(&host);
    hint->setContent({.title = QStringLiteral("Brush"), .subtitle = QStringLiteral("Drag to paint.")}, 8);
    const std::vector<QWidget*> widgets = {&preview, &section, hint};
    QThreadPool& pool = *QThreadPool::globalInstance();
    const bool busy = state.range(0) == 1;
    for (auto _ : state) {
        if (busy) {
            state.PauseTiming();
            for (int i = 0; i < pool.maxThreadCount(); ++i)
                pool.start([] { QThread::msleep(20); });
            state.ResumeTiming();
        }
        for (QWidget* widget : widgets) {
            QImage target(widget->size() * 2, QImage::Format_ARGB32_Premultiplied);
            target.setDevicePixelRatio(2);
            target.fill(Qt::transparent);
            widget->render(&target, QPoint(), QRegion(), {});
            benchmark::DoNotOptimize(target.constBits());
        }
        state.PauseTiming();
        pool.waitForDone();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DockSurfacesRepaintBesideQtsPool)
    ->ArgNames({"busy"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ShapeGradientHandleDrag(benchmark::State& state)
{
    DockPanelsEditor editor(2000, 1500);
    ImageEditorViewModel& vm = *editor.viewModel;
    ImageEditorDocument document = vm.document.get();
    for (int i = 0; i < 20; ++i) {
        ImageEditorShapeContent shape;
        shape.fillGradient = twoColorGradient(RGBAColor{1, 0, 0, 1}, RGBAColor{0, 0, 1, 1}, 0);
        document.layers.push_back(
            ImageEditorLayer::shape(QStringLiteral("Shape"), shape, QRectF(40 + i * 60, 60 + i * 40, 600, 400)));
    }
    document.selectedLayerID = document.layers.back().id;
    document.selectedLayerIDs = {document.layers.back().id};
    vm.document = std::move(document);
    constexpr int updates = 200;
    for (auto _ : state) {
        beginShapeGradientHandleDrag(vm, ImageEditorShapeGradientHandle::end);
        for (int i = 0; i < updates; ++i) {
            updateShapeGradientHandleDrag(vm, ImageEditorShapeGradientHandle::end, false,
                                          QPointF(1800 - i * 3, 900 + i));
            benchmark::DoNotOptimize(vm.currentImage());
        }
        commitShapeGradientEdit(vm);
        vm.undo();
    }
    // Seconds per update, against the 0.016 of a frame.
    state.counters["per_update"] =
        benchmark::Counter(updates, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShapeGradientHandleDrag)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace nilt
