// The move tool's hit tests of one pointer move on a 500-layer document:
// the hover target, the content hit the cursor and the drag start ask, and
// the object-move gate. The layers sit in groups three deep (so every hit
// walks the hierarchy), every fourth one carries a raster mask (so masked
// content comes from the kept probes) and every layer is half transparent
// (so walks fall through). The pointer sweeps the canvas.

#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "platform/UserDefaults.h"
#include "pointer/ImageEditorMoveToolHitTesting.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace nilt {
namespace {

void BM_MoveToolHitTestPerPointerMove(benchmark::State& state)
{
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    QImage bitmap(2048, 2048, workingFormat);
    bitmap.fill(Qt::white);
    const auto viewModel =
        ImageEditorViewModel::makeShared(QStringLiteral("bench.png"), PlatformImage(bitmap), defaults);

    const int count = int(state.range(0));
    ImageEditorDocument document = viewModel->document.get();
    for (ImageEditorLayer& layer : document.layers.editAll())
        layer.isVisible = false;
    QImage tile(64, 64, workingFormat);
    tile.fill(Qt::transparent);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
            reinterpret_cast<quint32*>(tile.scanLine(y))[x] = 0xff0000ff;
    QImage maskBitmap(64, 64, QImage::Format_Grayscale8);
    maskBitmap.fill(Qt::white);
    const PlatformImage mask(maskBitmap);
    // Groups of 10 layers, groups of groups of 5, and so on: three levels.
    std::optional<QUuid> outer, middle;
    for (int i = 0; i < count; ++i) {
        if (i % 50 == 0) {
            ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Outer"), QSizeF(2048, 2048));
            outer = group.id;
            document.layers.push_back(std::move(group));
        }
        if (i % 10 == 0) {
            ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Middle"), QSizeF(2048, 2048));
            group.groupID = outer;
            middle = group.id;
            document.layers.push_back(std::move(group));
        }
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer"), QSizeF(64, 64));
        layer.image = PlatformImage(tile);
        layer.frame = QRectF(i % 25 * 80, i / 25 % 25 * 80, 64, 64);
        layer.groupID = middle;
        if (i % 4 == 0) {
            layer.mask = mask;
            layer.isMaskEnabled = true;
        }
        document.layers.push_back(std::move(layer));
    }
    viewModel->document = std::move(document);
    viewModel->tool.selectedTool = ImageEditorTool::move;
    viewModel->tool.isMoveToolAutoSelectEnabled = true;

    int step = 0;
    for (auto _ : state) {
        const QPointF point((step * 37 % 1000) / 1000.0 * 2048, (step * 61 % 1000) / 1000.0 * 2048);
        ++step;
        benchmark::DoNotOptimize(moveToolHoverTarget(*viewModel, Qt::NoModifier, point));
        benchmark::DoNotOptimize(canvasContentHit(*viewModel, point));
        benchmark::DoNotOptimize(canStartObjectMove(*viewModel, point));
    }
}
BENCHMARK(BM_MoveToolHitTestPerPointerMove)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace nilt
