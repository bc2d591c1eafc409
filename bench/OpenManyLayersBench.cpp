// Opening a PSD or a project of many sibling one-pixel layers into a real
// editor window, as a user asks for it: from the request to the first turn
// of the event loop after the layers panel lists the document (the window
// answers again), the longest turn before the install (the loading view
// coming in), the turn that installs the decoded document, the longest turn
// from there until the document shows and for a while after it shows (each
// in wall and in main-thread CPU time), and the peak resident memory over
// the open, in all and per layer, with what stays held two seconds after it
// shows and once the background work it started is done, and the bytes the
// saved baseline keeps a layer, and the project encodings begun over the
// open after the request (none: a file just opened is its own baseline). The files are made
// here by our own writers. A turn is one pass of the event dispatcher, as
// the window's own loop makes them: the loop sleeps until an event comes,
// and a turn is timed from its first event, so that waiting takes no core
// from the workers of the open. NILT_BENCH_TRACE_TURNS_MS=N prints every turn of the open over
// N ms of CPU with its monotonic clock start, to find it in a profile.
//
// BM_ManyLayersPanelEdits then edits such a document as the layers panel
// does (select, rename, reorder, group and ungroup, delete, each followed by
// undo) and reports the longest event-loop turn an edit and what follows it
// take, in wall time and in main-thread CPU time for each kind of edit; the
// 100- and 1,000-layer documents are the yardsticks, the same edits on fewer
// rows. It counts too what the panel's side reads per edit (serials,
// stack entries, rows measured), which should not grow with the layers.
// NILT_BENCH_TRACE_TURNS_MS prints its turns too, with their kind.
#include "EventLoopTurn.h"
#include "ManyLayersFile.h"
#include "ManyLayersPanelEditRound.h"
#include "ResidentBytes.h"

#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerRecordShapes.h"
#include "editor/ImageEditorViewModel.h"
#include "document/project/ImageEditorProjectEncoding.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "platform/UserDefaults.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRightDockColumn.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace nilt {
namespace {

using bench::ManyLayersFile;
using bench::manyLayersFile;

long peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() * 1024;
    }
    return 0;
}

// Lets the peak be measured from here on.
void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

using OpenTurn = bench::EventLoopTurn;

// Notes the first event each turn delivers on the window's thread: a loop
// that sleeps until an event comes times its turn from its waking.
class TurnWaking final : public QObject {
public:
    TurnWaking() { QCoreApplication::instance()->installEventFilter(this); }
    ~TurnWaking() override { QCoreApplication::instance()->removeEventFilter(this); }

    // One turn as the window's own loop makes it: asleep, taking no core
    // from the workers, until there is something to do, and timed from
    // then. A turn that only slept took nothing.
    OpenTurn turn()
    {
        woke_.reset();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!woke_)
            return {};
        const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - woke_->first;
        return {wall.count(), bench::threadCpuMs() - woke_->second};
    }

    bool eventFilter(QObject*, QEvent*) override
    {
        if (!woke_)
            woke_.emplace(std::chrono::steady_clock::now(), bench::threadCpuMs());
        return false;
    }

private:
    std::optional<std::pair<std::chrono::steady_clock::time_point, double>> woke_;
};

// Turns the event loop until `done()` holds or `limitMs` passes, raising
// `longest` to the longest turn seen and handing each turn to `onTurn`.
// The loop sleeps while there is nothing to do, as the window's does: one
// that kept asking took a core from the workers the open waits for.
template <typename Done, typename OnTurn>
bool turnUntil(Done done, OpenTurn& longest, qint64 limitMs, OnTurn onTurn)
{
    QElapsedTimer total;
    total.start();
    TurnWaking waking;
    // Wakes the loop now and then to look at the limit.
    QTimer limit;
    limit.start(100);
    while (!done()) {
        if (total.elapsed() > limitMs)
            return false;
        const OpenTurn turn = waking.turn();
        longest.take(turn);
        onTurn(turn);
    }
    return true;
}

template <typename Done>
bool turnUntil(Done done, OpenTurn& longest, qint64 limitMs = 600'000)
{
    return turnUntil(done, longest, limitMs, [](const OpenTurn&) {});
}

// NILT_BENCH_TRACE_TURNS_MS, or -1 when it is not set.
double traceTurnsOverMs()
{
    return qEnvironmentVariableIsSet("NILT_BENCH_TRACE_TURNS_MS")
               ? qEnvironmentVariable("NILT_BENCH_TRACE_TURNS_MS").toDouble()
               : -1;
}

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Prints `turn`, just ended, when it took over NILT_BENCH_TRACE_TURNS_MS of
// CPU: when it began after `asked` and on the monotonic clock a profile keeps.
void traceOpenTurn(const OpenTurn& turn, const QElapsedTimer& asked)
{
    static const double overMs = traceTurnsOverMs();
    if (overMs < 0 || turn.cpu <= overMs)
        return;
    const double endMs = monotonicMs();
    std::fprintf(stderr, "turn at %.1f ms after asking, monotonic %.3f s: %.2f ms cpu, %.2f ms wall\n",
                 double(asked.nsecsElapsed()) / 1e6 - turn.wall, (endMs - turn.wall) / 1e3, turn.cpu, turn.wall);
}

// The same for a turn of an edit of the panel's round, named by its kind.
void traceEditTurn(std::string_view kind, const bench::EventLoopTurn& turn)
{
    static const double overMs = traceTurnsOverMs();
    if (overMs < 0 || turn.cpu <= overMs)
        return;
    std::fprintf(stderr, "%.*s turn, monotonic %.3f s: %.2f ms cpu, %.2f ms wall\n", int(kind.size()), kind.data(),
                 (monotonicMs() - turn.wall) / 1e3, turn.cpu, turn.wall);
}

// The window's layers panel, once its dock is up.
ImageEditorLayersPanel* mountedLayersPanel(const NiltEditorWindow& window)
{
    ImageEditorView* view = window.workspace().editorView();
    if (!view || !view->state().isRightDockMounted)
        return nullptr;
    return window.findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
}

// Whether the window's panel lists a document of `count` layers above its
// background.
bool listsManyLayers(const NiltEditorWindow& window, int count)
{
    const ImageEditorLayersPanel* panel = mountedLayersPanel(window);
    return panel && window.viewModel().document.get().layers.size() > std::size_t(count)
           && panel->list()->shownLayerIDs().size() > std::size_t(count);
}

// Runs a loop that waits for events, as the window's own does, until the
// work the window leaves to its idle moments is done.
void waitUntilIdleWorkDone(const NiltEditorWindow& window)
{
    ImageEditorView* view = window.workspace().editorView();
    ImageEditorPropertiesInspector* inspector = view && view->rootLayout()->rightDockColumn()
                                                    ? view->rootLayout()->rightDockColumn()->propertiesInspector()
                                                    : nullptr;
    if (!inspector)
        return;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (inspector->partsToMake() == 0)
            loop.quit();
    });
    poll.start();
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
}

void openManyLayers(benchmark::State& state, ManyLayersFile kind)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    const int count = int(state.range(0));
    const QString path = manyLayersFile(kind, count);
    if (path.isEmpty()) {
        state.SkipWithError("could not write the file");
        return;
    }
    QTemporaryDir dir;
    UserDefaults defaults(std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat));
    double answerSeconds = 0, peakBytes = 0, heldBytes = 0, settledBytes = 0, baselineBytes = 0, encodings = 0;
    OpenTurn longestTurn, loadingTurn, installTurn, showingTurn, settledTurn;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<NiltEditorWindow>(defaults);
        window->resize(1400, 900);
        window->show();
        OpenTurn ignored;
        if (!turnUntil([&] { return mountedLayersPanel(*window) != nullptr; }, ignored, 10'000)) {
            state.SkipWithError("the layers panel never showed");
            break;
        }
        // The dock's inspector makes its sections while the window's loop
        // waits, as an idle editor's does before a user opens a file.
        waitUntilIdleWorkDone(*window);
        // The new window's own check is not the open's.
        ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
        const long before = bench::residentBytes();
        resetPeakResident();
        state.ResumeTiming();

        QElapsedTimer asked;
        asked.start();
        NiltExternalDocumentOpenCoordinator::shared().open(QUrl::fromLocalFile(path));
        // From here: the request itself asks whether the starter document
        // may be replaced, which encodes that one.
        const std::int64_t encodingsBefore = ImageEditorProjectEncoding::encodingsBegun();
        // The turn that installs the decoded document is the one after which
        // the window's document holds its layers; the turns before it and
        // those after it until the document shows are kept apart.
        bool installed = false;
        const auto sorts = [&](const OpenTurn& turn) {
            traceOpenTurn(turn, asked);
            if (installed) {
                showingTurn.take(turn);
            } else if (window->viewModel().document.get().layers.size() > std::size_t(count)) {
                installed = true;
                installTurn = turn;
            } else {
                loadingTurn.take(turn);
            }
        };
        bool shown = turnUntil([&] { return listsManyLayers(*window, count); }, longestTurn, 600'000, sorts);
        // The next turn is the window answering: what is queued already, not
        // waited for.
        if (shown) {
            const OpenTurn answering = bench::timedTurn([] { QCoreApplication::processEvents(); });
            longestTurn.take(answering);
            sorts(answering);
        }
        answerSeconds = double(asked.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("the document never showed");
            break;
        }
        // What follows the first paint (deferred refreshes, the baseline's
        // encodes): another two seconds of a user's turns.
        QElapsedTimer settling;
        settling.start();
        turnUntil([&] { return settling.elapsed() > 2000; }, settledTurn, 600'000,
                  [&](const OpenTurn& turn) { traceOpenTurn(turn, asked); });
        heldBytes = double(bench::residentBytes() - before);
        encodings = double(ImageEditorProjectEncoding::encodingsBegun() - encodingsBefore);
        // The edited mark's first check may still be encoding the document
        // on a worker: what stays once it is done is what the window holds,
        // and the peak counts that encoding too.
        ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
        QCoreApplication::processEvents();
        peakBytes = double(peakResidentBytes() - before);
        settledBytes = double(bench::residentBytes() - before);
        baselineBytes = double(window->viewModel().documentLevel.projectSaveState.keptBytes());
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["answer_s"] = answerSeconds;
    state.counters["loading_turn_cpu_ms"] = loadingTurn.cpu;
    state.counters["showing_turn_cpu_ms"] = showingTurn.cpu;
    state.counters["install_turn_ms"] = installTurn.wall;
    state.counters["install_turn_cpu_ms"] = installTurn.cpu;
    state.counters["longest_turn_ms"] = longestTurn.wall;
    state.counters["longest_turn_cpu_ms"] = longestTurn.cpu;
    state.counters["settled_turn_ms"] = settledTurn.wall;
    state.counters["settled_turn_cpu_ms"] = settledTurn.cpu;
    state.counters["peak_MB"] = peakBytes / 1e6;
    state.counters["peak_KB_per_layer"] = peakBytes / 1e3 / count;
    state.counters["held_KB_per_layer"] = heldBytes / 1e3 / count;
    state.counters["idle_held_KB_per_layer"] = settledBytes / 1e3 / count;
    state.counters["baseline_bytes_per_layer"] = baselineBytes / count;
    // Project encodings begun from the request to two seconds after it
    // shows: a file just opened is its own baseline.
    state.counters["encodings"] = encodings;
}

// Opens the PSD of `count` layers into `window` and waits until it shows
// and its follow-up work is done.
bool openAndSettle(NiltEditorWindow& window, int count)
{
    OpenTurn ignored;
    NiltExternalDocumentOpenCoordinator::shared().open(QUrl::fromLocalFile(manyLayersFile(ManyLayersFile::psd, count)));
    if (!turnUntil([&] { return listsManyLayers(window, count); }, ignored))
        return false;
    // What follows the first paint (deferred refreshes) belongs to the open,
    // not to the first edit: the two seconds of turns the open's benchmark
    // gives it.
    QElapsedTimer settling;
    settling.start();
    turnUntil([&] { return settling.elapsed() > 2000; }, ignored);
    // The edited mark's first check encodes the baseline on a worker.
    ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
    QCoreApplication::processEvents();
    return true;
}

void BM_ManyLayersPanelEdits(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    const int count = int(state.range(0));
    QTemporaryDir dir;
    UserDefaults defaults(std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat));
    NiltEditorWindow window(defaults);
    window.resize(1400, 900);
    window.show();
    if (!openAndSettle(window, count)) {
        state.SkipWithError("the document never showed");
        return;
    }
    ImageEditorViewModel& model = window.viewModel();
    // The longest turn of each kind of edit, in wall and main-thread CPU
    // time: the host is shared, so the CPU times are what compare.
    std::map<std::string, bench::EventLoopTurn> longest;
    int round = 0;
    // Each edit, then the turns it causes until the window is idle again
    // (the edited mark's check runs on a worker and is not waited for).
    // Every undo counts as one kind.
    const auto edit = [&](std::string_view kind, const auto& change) {
        bench::EventLoopTurn& ofKind = longest[kind.ends_with("_undo") ? std::string("undo") : std::string(kind)];
        const auto take = [&](const bench::EventLoopTurn& turn) {
            ofKind.take(turn);
            traceEditTurn(kind, turn);
        };
        take(bench::timedTurn([&] {
            change();
            QCoreApplication::processEvents();
        }));
        for (int i = 0; i < 3; ++i)
            take(bench::timedTurn([] { QCoreApplication::processEvents(); }));
    };
    // What the panel's side reads per edit, counted: the serials the tree's
    // shape compares, the stack entries the stacking answers take or number
    // against their rows, and the rows whose place the list works out.
    const ImageEditorLayerList* list = mountedLayersPanel(window)->list();
    const std::int64_t serialsBefore = layerRecordShapeSerialsRead();
    const std::int64_t entriesBefore = stackingBasisEntriesRead() + ImageEditorLayerStackIndex::entriesNumbered();
    const std::size_t rowsBefore = list->measuredRowCount();
    int edits = 0;
    const auto countedEdit = [&](std::string_view kind, const auto& change) {
        ++edits;
        edit(kind, change);
    };
    for (auto _ : state)
        bench::manyLayersPanelEditRound(model, ++round, countedEdit);
    state.counters["serials_read_per_edit"] = double(layerRecordShapeSerialsRead() - serialsBefore) / edits;
    state.counters["stack_entries_read_per_edit"] =
        double(stackingBasisEntriesRead() + ImageEditorLayerStackIndex::entriesNumbered() - entriesBefore) / edits;
    state.counters["rows_measured_per_edit"] = double(list->measuredRowCount() - rowsBefore) / edits;
    bench::EventLoopTurn longestTurn;
    for (const auto& [kind, turn] : longest) {
        state.counters[kind + "_cpu_ms"] = turn.cpu;
        longestTurn.take(turn);
    }
    state.counters["longest_turn_ms"] = longestTurn.wall;
    state.counters["longest_turn_cpu_ms"] = longestTurn.cpu;
    ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
}
BENCHMARK(BM_ManyLayersPanelEdits)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_OpenManyLayersPSD(benchmark::State& state) { openManyLayers(state, ManyLayersFile::psd); }
BENCHMARK(BM_OpenManyLayersPSD)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_OpenManyLayersProject(benchmark::State& state) { openManyLayers(state, ManyLayersFile::project); }
BENCHMARK(BM_OpenManyLayersProject)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
} // namespace nilt
