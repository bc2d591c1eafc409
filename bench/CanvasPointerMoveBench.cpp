// The work one pointer move over the canvas does before anything is drawn:
// the gesture gates, the move tool's hover target and the cursor decision
// with its cached cursor. Moves arrive far faster than a millisecond apart
// on a tablet, so this must stay well under one on a 500-layer document.
// The argument is the number of layers; the pointer sweeps the canvas, so
// hits land on layers near the top, deep in the stack and on none.

#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "input/ImageEditorCanvasCursorDecision.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "platform/UserDefaults.h"
#include "pointer/ImageEditorMoveToolHitTesting.h"
#include "ui/input/ImageEditorCanvasCursor.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace nilt {
namespace {

void pointerMoves(benchmark::State& state, ImageEditorTool tool)
{
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    QImage bitmap(2048, 2048, workingFormat);
    bitmap.fill(Qt::white);
    const auto viewModel =
        ImageEditorViewModel::makeShared(QStringLiteral("bench.png"), PlatformImage(bitmap), defaults);

    const int count = int(state.range(0));
    ImageEditorDocument document = viewModel->document.get();
    QImage tile(64, 64, workingFormat);
    tile.fill(Qt::red);
    for (int i = 0; i < count; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer"), QSizeF(64, 64));
        layer.image = PlatformImage(tile);
        layer.frame = QRectF(i % 25 * 80, i / 25 % 25 * 80, 64, 64);
        document.layers.push_back(std::move(layer));
    }
    document.selectedLayerID = document.layers.back().id;
    document.selectedLayerIDs = {document.layers.back().id};
    viewModel->document = std::move(document);
    viewModel->tool.selectedTool = tool;

    ImageEditorViewState view;
    view.isPointerInsideCanvas = true;
    const QSizeF viewSize(1400, 900);
    const QRectF rect = ImageEditorCanvasGeometry::canvasRect(QSizeF(2048, 2048), viewSize, 1, QSizeF(0, 0));
    int step = 0;
    for (auto _ : state) {
        const QPointF point(rect.left() + (step * 37 % 1000) / 1000.0 * rect.width(),
                            rect.top() + (step * 61 % 1000) / 1000.0 * rect.height());
        ++step;
        view.hoverViewPoint = point;
        benchmark::DoNotOptimize(isCanvasInteractionInProgress(*viewModel, view));
        const std::optional<QPointF> imagePoint =
            ImageEditorCanvasGeometry::imagePointInside(point, rect, QSizeF(2048, 2048));
        if (tool == ImageEditorTool::move && imagePoint)
            benchmark::DoNotOptimize(moveToolHoverTarget(*viewModel, Qt::NoModifier, *imagePoint));
        const ImageEditorCanvasCursorChoice choice =
            canvasCursorChoice(*viewModel, view, point, viewSize, Qt::NoModifier);
        benchmark::DoNotOptimize(ImageEditorCanvasCursor::cursor(choice));
    }
}

void BM_CanvasPointerMoveWithMoveTool(benchmark::State& state) { pointerMoves(state, ImageEditorTool::move); }
void BM_CanvasPointerMoveWithBrush(benchmark::State& state) { pointerMoves(state, ImageEditorTool::brush); }
BENCHMARK(BM_CanvasPointerMoveWithMoveTool)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasPointerMoveWithBrush)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace nilt
