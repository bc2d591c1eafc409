// Applying layer comps through a real editor window, as a user clicks a
// comp's apply button in the Comps tab of the layers panel, on a document of
// many one-pixel sibling layers: two comps, one of the document as it was
// opened and one with every tenth layer hidden (and, with the second
// argument 1, every layer moved a pixel besides), are applied in turn.
// Reported: the longest turn of the event loop from the click until a
// second after it (the layers panel, the canvas and the comps tab answering
// the change), in wall and in main-thread CPU time, and the turn of the
// click alone; BM_WindowLayerCompUndoTurns times the undo and the redo of
// each apply instead. The first apply over layers made in memory restyles
// every layer (their shadow's stored offset is not the one the comp
// derives from its distance and angle, which the apply writes):
// `settled_*` counters leave its turns out, the applies after it writing
// only what the comps tell apart. The 1,000-layer document is the
// yardstick, the same comps over fewer layers. The Project and PSD variants
// open the same layers from a file instead: a project's layers hold the
// offset the comp derives, so its first apply writes only places; a PSD's
// do not, and its first apply restyles every layer as it does the layers
// made in memory. `first_click_skeletons` and `settled_click_skeletons` count
// the records the history copied for a click, `*_page_faults` the pages of
// memory the click's turn touched first. NILT_BENCH_TRACE_TURNS_MS=N prints
// every turn over N ms of CPU with its monotonic clock start.
#include "LargeCanvasWindow.h"
#include "ManyLayersFile.h"

#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "document/ImageEditorRetainedDocument.h"
#include "layers/ImageEditorLayerCompOperations.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace nilt {
namespace {

using bench::LargeCanvasWindow;

QString compButtonName(const QUuid& id)
{
    return QStringLiteral("image-editor-layer-comp-apply-") + id.toString(QUuid::WithoutBraces).toUpper();
}

// The middle of the turns' CPU times, which a shared host's stray spikes
// move less than their longest.
double medianCpu(std::vector<double> cpu)
{
    if (cpu.empty())
        return 0;
    std::ranges::sort(cpu);
    const std::size_t middle = cpu.size() / 2;
    return cpu.size() % 2 != 0 ? cpu[middle] : (cpu[middle - 1] + cpu[middle]) / 2;
}

// Pages the window's thread has first touched so far: each new page of the
// heap a click writes costs the kernel a fault.
std::int64_t threadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return std::int64_t(usage.ru_minflt) + std::int64_t(usage.ru_majflt);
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

// The window over `count` layers with the two comps made and the Comps tab
// shown, as every benchmark here starts.
struct CompsWindow {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    NiltEditorWindow window{defaults};
    ImageEditorViewModel& model = window.viewModel();
    std::vector<QUuid> comps;

    // False when the layers panel never showed. With `opened`, the layers
    // are read from a file of that kind, as a user's document is, rather
    // than made in memory.
    bool open(int count, bool movesEveryLayer, std::optional<bench::ManyLayersFile> opened = std::nullopt)
    {
        window.resize(1400, 900);
        window.show();
        if (opened) {
            const QString path = bench::manyLayersFile(*opened, count);
            if (path.isEmpty())
                return false;
            NiltExternalDocumentOpenCoordinator::shared().open(QUrl::fromLocalFile(path));
            if (!turnUntilDone([&] { return model.document.get().layers.size() > std::size_t(count); }, 600'000))
                return false;
        } else {
            model.document = bench::manyOnePixelLayers(count);
            model.resetHistorySnapshots();
        }
        const auto tab = [&] {
            return window.findChild<QAbstractButton*>(QStringLiteral("image-editor-layer-panel-tab-comps"));
        };
        if (!turnUntilDone([&] { return tab() != nullptr; }, 30'000))
            return false;
        // What follows an open (deferred refreshes) is not the comps'.
        if (opened)
            LargeCanvasWindow::longestTurnFor(2000);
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
        comps = {model.document.get().layerComps[0].id, model.document.get().layerComps[1].id};
        tab()->click();
        LargeCanvasWindow::longestTurnFor(2000);
        return true;
    }

    QAbstractButton* applyButton(const QUuid& id)
    {
        auto* button = window.findChild<QAbstractButton*>(compButtonName(id));
        return button && button->isEnabled() ? button : nullptr;
    }
};

void compApplyTurns(benchmark::State& state, std::optional<bench::ManyLayersFile> opened)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    CompsWindow comps;
    if (!comps.open(int(state.range(0)), state.range(1) != 0, opened)) {
        state.SkipWithError("the layers panel never showed");
        return;
    }
    bench::EventLoopTurn longest;
    bench::EventLoopTurn click;
    bench::EventLoopTurn settledLongest;
    bench::EventLoopTurn settledClick;
    std::vector<double> settledClicks;
    std::int64_t firstSkeletons = 0;
    std::int64_t settledSkeletons = 0;
    std::int64_t firstFaults = 0;
    std::int64_t settledFaults = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const bool settled = next > 0;
        const QUuid id = comps.comps[next++ % comps.comps.size()];
        QAbstractButton* button = comps.applyButton(id);
        if (!button) {
            state.SkipWithError("the comp's apply button is not there to click");
            return;
        }
        const std::int64_t skeletonsBefore = retainedSkeletonsMade();
        const std::int64_t faultsBefore = threadPageFaults();
        const bench::EventLoopTurn clicked = LargeCanvasWindow::tracedTurn([&] { button->click(); });
        const std::int64_t faults = threadPageFaults() - faultsBefore;
        const bench::EventLoopTurn after = LargeCanvasWindow::longestTurnFor(1000);
        const std::int64_t skeletons = retainedSkeletonsMade() - skeletonsBefore;
        std::int64_t& mostSkeletons = settled ? settledSkeletons : firstSkeletons;
        mostSkeletons = std::max(mostSkeletons, skeletons);
        std::int64_t& mostFaults = settled ? settledFaults : firstFaults;
        mostFaults = std::max(mostFaults, faults);
        click.take(clicked);
        longest.take(clicked);
        longest.take(after);
        if (settled) {
            settledClicks.push_back(clicked.cpu);
            settledClick.take(clicked);
            settledLongest.take(clicked);
            settledLongest.take(after);
        }
        if (comps.model.document.get().selectedLayerCompID != id) {
            state.SkipWithError("the comp was not applied");
            return;
        }
    }
    state.counters["longest_turn_ms"] = longest.wall;
    state.counters["longest_turn_cpu_ms"] = longest.cpu;
    state.counters["click_turn_cpu_ms"] = click.cpu;
    state.counters["settled_longest_turn_cpu_ms"] = settledLongest.cpu;
    state.counters["settled_click_turn_cpu_ms"] = settledClick.cpu;
    state.counters["settled_click_turn_cpu_median_ms"] = medianCpu(settledClicks);
    // The copies of layer records the history made for the first click and
    // the most for a later one: a layer written in more than its place and
    // style costs one, a layer only moved, shown, hidden or restyled none.
    state.counters["first_click_skeletons"] = double(firstSkeletons);
    state.counters["settled_click_skeletons"] = double(settledSkeletons);
    // The pages the click's turn touched first, the same way.
    state.counters["first_click_page_faults"] = double(firstFaults);
    state.counters["settled_click_page_faults"] = double(settledFaults);
}

void BM_WindowLayerCompApplyTurns(benchmark::State& state) { compApplyTurns(state, std::nullopt); }
BENCHMARK(BM_WindowLayerCompApplyTurns)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

// The same over the layers of a project file and of a PSD, opened as a user
// opens one: the first apply then meets the layers as the readers made them.
void BM_WindowLayerCompApplyTurnsProject(benchmark::State& state)
{
    compApplyTurns(state, bench::ManyLayersFile::project);
}
BENCHMARK(BM_WindowLayerCompApplyTurnsProject)->Args({10000, 1})->Iterations(8)->Unit(benchmark::kMillisecond);
void BM_WindowLayerCompApplyTurnsPSD(benchmark::State& state) { compApplyTurns(state, bench::ManyLayersFile::psd); }
BENCHMARK(BM_WindowLayerCompApplyTurnsPSD)->Args({10000, 1})->Iterations(8)->Unit(benchmark::kMillisecond);

// The same comps applied in turn, each undone and redone after its click
// and its turns have passed: the undo's turn and the redo's (the comp's
// records given back over the live ones, and the canvas, the layers panel
// and the comps tab answering), each with the turns of a second after it,
// in main-thread CPU time. The clicks themselves are not timed.
void BM_WindowLayerCompUndoTurns(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    CompsWindow comps;
    if (!comps.open(int(state.range(0)), state.range(1) != 0)) {
        state.SkipWithError("the layers panel never showed");
        return;
    }
    bench::EventLoopTurn undo;
    bench::EventLoopTurn redo;
    bench::EventLoopTurn longest;
    bench::EventLoopTurn settledUndo;
    bench::EventLoopTurn settledRedo;
    std::vector<double> settledUndos;
    std::vector<double> settledRedos;
    std::size_t next = 0;
    for (auto _ : state) {
        const bool settled = next > 0;
        const QUuid id = comps.comps[next++ % comps.comps.size()];
        QAbstractButton* button = comps.applyButton(id);
        if (!button) {
            state.SkipWithError("the comp's apply button is not there to click");
            return;
        }
        button->click();
        LargeCanvasWindow::longestTurnFor(1000);
        const std::size_t undoable = comps.model.undoStack.size();
        const bench::EventLoopTurn undone = LargeCanvasWindow::tracedTurn([&] { comps.model.undo(); });
        undo.take(undone);
        longest.take(undone);
        longest.take(LargeCanvasWindow::longestTurnFor(1000));
        const bench::EventLoopTurn redone = LargeCanvasWindow::tracedTurn([&] { comps.model.redo(); });
        if (settled) {
            settledUndo.take(undone);
            settledRedo.take(redone);
            settledUndos.push_back(undone.cpu);
            settledRedos.push_back(redone.cpu);
        }
        redo.take(redone);
        longest.take(redone);
        longest.take(LargeCanvasWindow::longestTurnFor(1000));
        if (comps.model.undoStack.size() != undoable || comps.model.document.get().selectedLayerCompID != id) {
            state.SkipWithError("the apply was not undone and redone");
            return;
        }
    }
    state.counters["undo_turn_cpu_ms"] = undo.cpu;
    state.counters["redo_turn_cpu_ms"] = redo.cpu;
    state.counters["longest_turn_cpu_ms"] = longest.cpu;
    state.counters["settled_undo_turn_cpu_ms"] = settledUndo.cpu;
    state.counters["settled_redo_turn_cpu_ms"] = settledRedo.cpu;
    state.counters["settled_undo_turn_cpu_median_ms"] = medianCpu(settledUndos);
    state.counters["settled_redo_turn_cpu_median_ms"] = medianCpu(settledRedos);
}
BENCHMARK(BM_WindowLayerCompUndoTurns)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
