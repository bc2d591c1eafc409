// The snap search one pointer move of a layer drag runs: nearest lines on
// both axes and equal gaps among the peers. The lines and peers are gathered
// once per drag; the "Rebuilt" variant changes the document before every
// step, as if nothing were kept, to show what the keeping saves. The
// argument is the number of layers; the moving box sweeps the canvas so it
// meets lines, gaps and empty stretches.

#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"
#include "pointer/ImageEditorLayerSnapping.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace nilt {
namespace {

void snapSteps(benchmark::State& state, bool rebuildEachStep, bool grid)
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
        layer.frame = QRectF(i % 25 * 80 + i / 625 * 7, i / 25 % 25 * 80, 64, 64);
        document.layers.push_back(std::move(layer));
    }
    for (int i = 0; i < 20; ++i)
        document.guides.push_back({QUuid::createUuid(), ImageEditorGuideOrientation(i % 2), i * 97.0});
    document.isGuideSnappingEnabled = !grid;
    document.isGridSnappingEnabled = grid;
    const QUuid moving = document.layers.back().id;
    viewModel->document = std::move(document);
    viewModel->liveEdit.movingOriginalTransformFrame = viewModel->document.get().layers.back().frame;

    int step = 0;
    for (auto _ : state) {
        if (rebuildEachStep) {
            state.PauseTiming();
            viewModel->document.modify([](ImageEditorDocument&) {});
            state.ResumeTiming();
        }
        const QSizeF translation(-1900 + (step * 37 % 1000) * 1.9, -1900 + (step * 61 % 1000) * 1.9);
        ++step;
        benchmark::DoNotOptimize(snapMoveTranslation(*viewModel, {moving}, translation));
    }
}

void BM_SnapMoveStep(benchmark::State& state) { snapSteps(state, false, false); }
void BM_SnapMoveStepRebuilt(benchmark::State& state) { snapSteps(state, true, false); }
void BM_SnapMoveStepGrid(benchmark::State& state) { snapSteps(state, false, true); }

BENCHMARK(BM_SnapMoveStep)->Arg(50)->Arg(500);
BENCHMARK(BM_SnapMoveStepRebuilt)->Arg(500);
BENCHMARK(BM_SnapMoveStepGrid)->Arg(500);

} // namespace
} // namespace nilt
