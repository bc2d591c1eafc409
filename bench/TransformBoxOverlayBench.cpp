// What the transform box overlay costs on every canvas redraw: reading the
// selection's targets, bounds and locks from the view model and laying out
// the box, its readout and its grips. The argument is the number of layers;
// a tenth of them are groups of the selection, so the target closure walks
// group members on every call.
//
// And drawing it, as each marching-ants frame does over a whole 4096 x 4096
// canvas fitted in the view: the dashed frame, the eight handles, the pivot
// and the knob, at a pixel ratio of 1 or 2, from the dashes and the grips'
// pictures kept between frames (`kept` 1), or (the peer, on the same box,
// the same image and the same thread) with a dashed pen and every grip drawn
// again (`kept` 0). With `kept` 2 the box moves by a fraction of a pixel
// every frame, as on a drag or the frame after a crop: the dashes are laid
// and the grips' pictures drawn again each time.

#include "canvas/ImageEditorTransformBoxOverlayContent.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/UserDefaults.h"
#include "ui/canvas/overlays/ImageEditorTransformHandles.h"

#include <QImage>
#include <QPainter>

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace nilt {
namespace {

void BM_TransformBoxOverlayContent(benchmark::State& state)
{
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    QImage bitmap(2048, 2048, workingFormat);
    bitmap.fill(Qt::white);
    const auto viewModel =
        ImageEditorViewModel::makeShared(QStringLiteral("bench.png"), PlatformImage(bitmap), defaults);

    const int count = int(state.range(0));
    ImageEditorDocument document = viewModel->document.get();
    std::set<QUuid> selected;
    std::optional<QUuid> group;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) {
            ImageEditorLayer layer = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(2048, 2048));
            group = layer.id;
            selected.insert(layer.id);
            document.layers.push_back(std::move(layer));
            continue;
        }
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer"), QSizeF(8, 8));
        layer.frame = QRectF(i % 100 * 20, i / 100 * 20, 8, 8);
        layer.groupID = group;
        document.layers.push_back(std::move(layer));
    }
    document.selectedLayerID = group;
    document.selectedLayerIDs = selected;
    viewModel->document = std::move(document);

    const QSizeF canvasSize(2048, 2048);
    const QSizeF viewSize(1400, 900);
    const QRectF canvasRect = ImageEditorCanvasGeometry::canvasRect(canvasSize, viewSize, 1, QSizeF(0, 0));
    for (auto _ : state) {
        const auto inputs = ImageEditorTransformBoxOverlayInputs::read(*viewModel, ImageEditorTool::move);
        benchmark::DoNotOptimize(
            ImageEditorTransformBoxOverlayGeometry::content(inputs, canvasRect, canvasSize, viewSize));
    }
}
BENCHMARK(BM_TransformBoxOverlayContent)->Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TransformBoxFramePaint(benchmark::State& state)
{
    const double ratio = double(state.range(0));
    const bool kept = state.range(1) != 0;
    const bool moves = state.range(1) == 2;
    QImage canvas((QSizeF(1400, 900) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(QColor(40, 40, 40));
    QRectF box(290.25, 38.5, 821.5, 821.5);
    std::vector<QPolygonF> dashes = transformBoxFrameDashes(box);
    const GripDrawing drawing = kept ? GripDrawing::kept : GripDrawing::direct;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, true);
    int frame = 0;
    for (auto _ : state) {
        if (moves) {
            box.translate(0.01 + (++frame % 7) * 0.013, 0.017);
            dashes = transformBoxFrameDashes(box);
        }
        const QPointF handles[] = {box.topLeft(),     QPointF(box.center().x(), box.top()),
                                   box.topRight(),    QPointF(box.right(), box.center().y()),
                                   box.bottomRight(), QPointF(box.center().x(), box.bottom()),
                                   box.bottomLeft(),  QPointF(box.left(), box.center().y())};
        if (kept)
            drawTransformBoxFrame(painter, dashes);
        else
            drawTransformBoxFrameWithDashedPen(painter, box);
        for (const QPointF handle : handles)
            drawLayerResizeHandle(painter, handle, drawing);
        drawTransformReferencePoint(painter, box.center(), drawing);
        drawLayerRotationHandle(painter, box, drawing);
    }
    painter.end();
    benchmark::DoNotOptimize(canvas.constBits());
}
BENCHMARK(BM_TransformBoxFramePaint)
    ->ArgNames({"ratio", "kept"})
    ->ArgsProduct({{1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace nilt
