// Applying layer comps through a real editor window, as a user clicks a
// comp's apply button in the Comps tab of the layers panel, on a document of
// many one-pixel sibling layers: two comps, one of the document as it was
// opened and one with every tenth layer hidden (and, with the second
// argument 1, every layer moved a pixel besides), are applied in turn.
// Reported: the longest turn of the event loop from the click until a
// second after it (the layers panel, the canvas and the comps tab answering
// the change), in wall and in main-thread CPU time, and the turn of the
// click alone. The 1,000-layer document is the yardstick, the same comps
// over fewer layers. NILT_BENCH_TRACE_TURNS_MS=N prints every turn over N
// ms of CPU with its monotonic clock start.
#include "LargeCanvasWindow.h"
#include "ManyLayersFile.h"

#include "layers/ImageEditorLayerCompOperations.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"

#include <QAbstractButton>
#include <QApplication>

#include <benchmark/benchmark.h>

namespace nilt {
namespace {

using bench::LargeCanvasWindow;

QString compButtonName(const QUuid& id)
{
    return QStringLiteral("image-editor-layer-comp-apply-") + id.toString(QUuid::WithoutBraces).toUpper();
}

// Turns the loop until `done` holds or `limitMs` passes.
template <typename Done>
bool turnUntilDone(const Done& done, int limitMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > limitMs)
            return false;
        QApplication::processEvents();
    }
    return true;
}

void BM_WindowLayerCompApplyTurns(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    const int count = int(state.range(0));
    const bool movesEveryLayer = state.range(1) != 0;
    QTemporaryDir dir;
    UserDefaults defaults(std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat));
    NiltEditorWindow window(defaults);
    window.resize(1400, 900);
    window.show();
    ImageEditorViewModel& model = window.viewModel();
    model.document = bench::manyOnePixelLayers(count);
    model.resetHistorySnapshots();
    const auto tab = [&] {
        return window.findChild<QAbstractButton*>(QStringLiteral("image-editor-layer-panel-tab-comps"));
    };
    if (!turnUntilDone([&] { return tab() != nullptr; }, 30'000)) {
        state.SkipWithError("the layers panel never showed");
        return;
    }
    newLayerComp(model, QStringLiteral("As opened"), {});
    model.document.modify([movesEveryLayer](ImageEditorDocument& document) {
        for (std::size_t i = 1; i < document.layers.size(); ++i) {
            if (movesEveryLayer)
                document.layers.edit(i).frame.translate(1, 1);
            if (i % 10 == 5)
                document.layers.edit(i).isVisible = false;
        }
    });
    newLayerComp(model, QStringLiteral("Moved"), {});
    const std::vector<QUuid> comps{model.document.get().layerComps[0].id, model.document.get().layerComps[1].id};
    tab()->click();
    LargeCanvasWindow::longestTurnFor(2000);

    bench::EventLoopTurn longest;
    bench::EventLoopTurn click;
    std::size_t next = 0;
    for (auto _ : state) {
        const QUuid id = comps[next++ % comps.size()];
        auto* button = window.findChild<QAbstractButton*>(compButtonName(id));
        if (!button || !button->isEnabled()) {
            state.SkipWithError("the comp's apply button is not there to click");
            return;
        }
        const bench::EventLoopTurn clicked = LargeCanvasWindow::tracedTurn([&] { button->click(); });
        click.take(clicked);
        longest.take(clicked);
        longest.take(LargeCanvasWindow::longestTurnFor(1000));
        if (model.document.get().selectedLayerCompID != id) {
            state.SkipWithError("the comp was not applied");
            return;
        }
    }
    state.counters["longest_turn_ms"] = longest.wall;
    state.counters["longest_turn_cpu_ms"] = longest.cpu;
    state.counters["click_turn_cpu_ms"] = click.cpu;
}
BENCHMARK(BM_WindowLayerCompApplyTurns)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
