// File > Revert of the 10-layer 4096 × 4096 document, saved as a project,
// after a change to all of it (its top layer hidden): the longest turn of the
// event loop until the reverted document lands, and of those in the second
// after (where it is first drawn), in wall and main-thread CPU time, and what
// the window's thread composites and halves to draw it: the file is read and
// decoded on a worker, and the composite left standing is made again there
// with the canvas's level, so both counts should stay at nothing. The
// document and history the revert replaces are freed on the letting-go
// thread; work queued on the workers before the revert that reads the
// replaced document holds its layers until it has run and landed, a few
// seconds behind on a loaded host. Each round waits until the window holds
// none of the replaced layers and the letting-go thread is done:
// `resident_growth_mib` is how far resident memory grew from after the
// second revert to after the last, nothing when each gives back what it
// let go of (read as the round ends, it swung by hundreds of MiB with how
// far that work had come). (The first leaves the freed layers' mapped
// buffers kept for reuse, 130 MiB.) `replaced_held_ms` is the longest the
// replaced layers stayed held once the round's turns were over, and
// `replaced_held_mib` the most resident memory they held then (nothing when
// no round found them held).
// `layers_read_apart` counts the layers each revert read a layer's text at a
// time, as an open reads them, rather than from the whole text at once.
#include "LargeCanvasWindow.h"
#include "ResidentBytes.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "document/project/ProjectStreamedObjectReader.h"
#include "formats/project/ImageEditorProjectFilePresenter.h"
#include "platform/L10n.h"
#include "platform/LettingGo.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/canvas/ImageEditorCanvasBaseLayers.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace nilt {
namespace {

// Answers the revert question yes, as the user would.
class ConfirmingPresenter final : public ImageEditorProjectFilePresenter {
public:
    ConfirmingPresenter() : previous_(shared()) { setShared(this); }
    ~ConfirmingPresenter() override { setShared(previous_); }

    void presentOpenPanel(const ImageEditorProjectOpenPanelOptions&,
                          std::function<void(std::optional<QUrl>)> completion) override
    {
        completion(std::nullopt);
    }
    void presentSavePanel(const ImageEditorProjectSavePanelOptions&,
                          std::function<void(std::optional<QUrl>)> completion) override
    {
        completion(std::nullopt);
    }
    void presentRevertConfirmation(const ImageEditorProjectRevertConfirmation&,
                                   std::function<void(bool)> completion) override
    {
        completion(true);
    }

private:
    ImageEditorProjectFilePresenter* previous_;
};

void BM_WindowRevertLargeProjectTurns(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    bench::LargeCanvasWindow editor(10);
    const QUrl file = QUrl::fromLocalFile(editor.dir.filePath(QStringLiteral("large.niltproject")));
    bool saved = false;
    writeProject(
        editor.model, file, {}, [](const QUrl&) {}, [&](bool done) { saved = done; });
    while (!saved)
        bench::LargeCanvasWindow::longestTurnFor(10);
    const QString reverted =
        L10n::format(QStringLiteral("imageEditor.status.projectReverted"), QStringLiteral("large.niltproject"));
    ConfirmingPresenter presenter;
    // The turn the reverted document lands in (its install, and the old
    // document's memory given back), and those after it, where it is first
    // drawn.
    bench::EventLoopTurn landing;
    bench::EventLoopTurn after;
    std::int64_t compositedHere = 0;
    std::int64_t layersReadApart = 0;
    // Halved or converted for the screen by the canvas on the window's thread.
    qint64 pixelsMadeHere = 0;
    auto* look = editor.canvas->layerStack().find<ImageEditorCanvasDocumentImageLayer>();
    if (!look) {
        state.SkipWithError("no document image layer");
        return;
    }
    std::optional<long> residentAfterSecond;
    int round = 0;
    long residentAfterLast = 0;
    qint64 replacedHeldMs = 0;
    long replacedHeldBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.model.recordUndoStep();
        editor.model.document.modify(
            [](ImageEditorDocument& document) { document.layers.editBack().isVisible = false; });
        bench::LargeCanvasWindow::longestTurnFor(1500);
        // The pixels the revert replaces, shared with the window: alone
        // here once it has let go of them.
        std::vector<QImage> replaced;
        for (const ImageEditorLayer& layer : editor.model.document.get().layers)
            replaced.push_back(layer.image.bitmap);
        state.ResumeTiming();
        const std::int64_t compositedBefore = wholeCanvasCompositesMadeHere();
        const std::int64_t handedBefore = ProjectStreamedObjectReader::elementsHanded();
        const qint64 madeBefore = look->cache().pixelsMade();
        landing.take(bench::LargeCanvasWindow::tracedTurn([&] { revertProject(editor.model); }));
        // The status line says the same from the round before: the revert
        // has landed once the document no longer holds the pixels it replaces.
        const auto landed = [&] {
            const ImageEditorDocument& shown = editor.model.document.get();
            return editor.model.workspace.statusText.get() == reverted && !shown.layers.empty()
                   && shown.layers.front().image.bitmap.cacheKey() != replaced.front().cacheKey();
        };
        while (!landed())
            landing.take(bench::LargeCanvasWindow::tracedTurn([] { QApplication::processEvents(); }));
        after.take(bench::LargeCanvasWindow::longestTurnFor(1000));
        compositedHere += wholeCanvasCompositesMadeHere() - compositedBefore;
        layersReadApart += ProjectStreamedObjectReader::elementsHanded() - handedBefore;
        pixelsMadeHere += look->cache().pixelsMade() - madeBefore;
        state.PauseTiming();
        const long residentAtEnd = bench::residentBytes();
        const auto alone = [](const QImage& pixels) { return pixels.isDetached(); };
        const bool heldPastTurns = !std::ranges::all_of(replaced, alone);
        QElapsedTimer held;
        held.start();
        while (!std::ranges::all_of(replaced, alone) && held.elapsed() < 30'000)
            bench::LargeCanvasWindow::longestTurnFor(20);
        replacedHeldMs = std::max(replacedHeldMs, held.elapsed());
        LettingGo::later(std::exchange(replaced, {}));
        residentAfterLast = bench::residentBytes();
        if (heldPastTurns)
            replacedHeldBytes = std::max(replacedHeldBytes, residentAtEnd - residentAfterLast);
        if (++round == 2)
            residentAfterSecond = residentAfterLast;
        state.ResumeTiming();
    }
    state.counters["layers_read_apart"] = double(layersReadApart) / double(state.iterations());
    state.counters["window_thread_composites"] = double(compositedHere) / double(state.iterations());
    state.counters["window_thread_pixels_made"] = double(pixelsMadeHere) / double(state.iterations());
    state.counters["landing_turn_ms"] = landing.wall;
    state.counters["landing_turn_cpu_ms"] = landing.cpu;
    state.counters["longest_turn_after_ms"] = after.wall;
    state.counters["longest_turn_after_cpu_ms"] = after.cpu;
    state.counters["resident_growth_mib"] =
        double(residentAfterLast - residentAfterSecond.value_or(residentAfterLast)) / (1 << 20);
    state.counters["replaced_held_ms"] = double(replacedHeldMs);
    state.counters["replaced_held_mib"] = double(replacedHeldBytes) / (1 << 20);
}
BENCHMARK(BM_WindowRevertLargeProjectTurns)->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
