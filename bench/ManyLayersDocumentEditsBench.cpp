// The document side of the layers panel's edits on a document of thousands
// of one-pixel sibling layers, without a window: each edit, its undo, the
// stacking questions the panel asks after it and the composite the canvas
// reads. One counter per edit, in the main thread's CPU milliseconds (the
// host is shared); the 100-layer document is the yardstick, the same edits
// on fewer layers.
#include "EventLoopTurn.h"
#include "ManyLayersPanelEditRound.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "platform/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace nilt {
namespace {

void BM_ManyLayersDocumentEdits(benchmark::State& state)
{
    const int count = int(state.range(0));
    QTemporaryDir dir;
    UserDefaults defaults(std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat));
    QImage background(256, 256, workingFormat);
    background.fill(Qt::white);
    ImageEditorViewModel model(QStringLiteral("Many"), PlatformImage(background), defaults);
    model.document.modify([&](ImageEditorDocument& document) {
        for (int i = 0; i < count; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(1, 1));
            QImage pixel(1, 1, workingFormat);
            pixel.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
            layer.image = PlatformImage(pixel);
            layer.frame = QRectF((i * 7) % 256, (i * 13) % 256, 1, 1);
            document.layers.push_back(std::move(layer));
        }
    });
    // An installed document's history holds it before the first edit (its
    // first copy is made on the decoding worker): the first step is then not
    // the one that retains every layer.
    model.resetHistorySnapshots();
    (void)model.currentImage();
    std::map<std::string, double> cpu;
    int round = 0;
    // An edit, then what the window reads after it: the composite and the
    // panel's two stacking questions.
    const auto edit = [&](std::string_view name, const auto& change) {
        const double start = bench::threadCpuMs();
        change();
        (void)model.currentImage();
        const std::vector<QUuid> rows = layersPanelRowLayerIDs(model);
        for (const auto direction :
             {ImageEditorVisibleLayerMove::Direction::up, ImageEditorVisibleLayerMove::Direction::down})
            (void)canApplyStackingOrder(model, rows, direction, ImageEditorLayerStackExtent::oneStep);
        cpu[std::string(name)] += bench::threadCpuMs() - start;
    };
    for (auto _ : state)
        bench::manyLayersPanelEditRound(model, ++round, edit);
    for (const auto& [name, ms] : cpu)
        state.counters[name + "_cpu_ms"] = ms / double(state.iterations());
}
BENCHMARK(BM_ManyLayersDocumentEdits)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
