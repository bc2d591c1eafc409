// What a pointer event costs the canvas's press routing on a 500-layer
// document: the gesture predicates asked on every move, and the decision a
// move-tool press makes (which probes the layers under the pointer). Both
// run once per pointer event, so they must stay far below a frame.

#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "input/ImageEditorCanvasPressRouting.h"
#include "platform/UserDefaults.h"
#include "ui/workspace/ImageEditorView.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace nilt {
namespace {

constexpr QSizeF canvasPressViewSize(1600, 1000);

struct LayeredEditor {
    LayeredEditor() : defaults(std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat))
    {
        QImage bitmap(2000, 1500, workingFormat);
        bitmap.fill(Qt::white);
        viewModel = ImageEditorViewModel::makeShared(QStringLiteral("bench.png"), PlatformImage(bitmap), defaults);
        viewModel->document.modify([](ImageEditorDocument& document) {
            // 500 small opaque layers scattered over the canvas, none under
            // the probe point but the bottom one, so a probe walks them all.
            for (int i = 0; i < 500; ++i) {
                QImage tile(40, 40, workingFormat);
                tile.fill(Qt::red);
                ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Tile"), QSizeF(40, 40));
                layer.image = PlatformImage(QSizeF(40, 40), tile);
                layer.frame = QRectF(100 + (i % 25) * 70, 100 + (i / 25) * 60, 40, 40);
                document.layers.push_back(std::move(layer));
            }
            document.selectedLayerIDs = {document.layers.back().id};
            document.selectedLayerID = document.layers.back().id;
        });
        viewModel->tool.selectedTool = ImageEditorTool::move;
        view = std::make_unique<ImageEditorView>(viewModel, defaults);
    }

    QTemporaryDir dir;
    UserDefaults defaults;
    ImageEditorViewModel::Pointer viewModel;
    std::unique_ptr<ImageEditorView> view;
};

void BM_PointerMovePredicates(benchmark::State& state)
{
    LayeredEditor editor;
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor.view->effectiveCanvasTool());
        benchmark::DoNotOptimize(editor.view->isCanvasInteractionInProgress());
        benchmark::DoNotOptimize(editor.view->imagePointInsideCanvas(QPointF(800, 500), canvasPressViewSize));
    }
}
BENCHMARK(BM_PointerMovePredicates);

void BM_MoveToolPressRoute(benchmark::State& state)
{
    LayeredEditor editor;
    ImageEditorView& view = *editor.view;
    for (auto _ : state) {
        ImageEditorCanvasPressFacts facts;
        facts.isOverCanvas = view.imagePointInsideCanvas(QPointF(30, 30), canvasPressViewSize).has_value();
        facts.capturesObjectMovePress =
            view.shouldCaptureObjectMovePress(Qt::NoModifier, 1, QPointF(30, 30), canvasPressViewSize);
        benchmark::DoNotOptimize(ImageEditorCanvasPressRouting::route(facts));
    }
}
BENCHMARK(BM_MoveToolPressRoute)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace nilt
