// What the transform box overlay costs on every canvas redraw: reading the
// selection's targets, bounds and locks from the view model and laying out
// the box, its readout and its grips. The argument is the number of layers;
// a tenth of them are groups of the selection, so the target closure walks
// group members on every call.

#include "canvas/ImageEditorTransformBoxOverlayContent.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/UserDefaults.h"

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

} // namespace
} // namespace nilt
