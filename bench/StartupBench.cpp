// Start-up to a shown editor window: the window, its workspace and view
// model on the starter document, shown and painted once.
//
// BM_StartupWithManyLayersPSD starts as the command line does with a PSD of
// N one-pixel layers, BM_StartupWithLargeCanvasPSD with one of ten layers
// over a 4096 x 4096 canvas and BM_StartupWithLargeCanvasPNG with a 4096 x
// 4096 PNG: the window shown and the file asked for at once, then
// turns of the event loop until the layers panel lists the file and two
// seconds more. It reports the longest turn after the window is first on
// screen, in wall and in main-thread CPU time (the dock's mount, layout and
// paint among them), and the time until the panel lists the file. Its turns
// wait for events as the window's own loop does, so work left to the moments
// the loop would wait runs where it would for a user; a timer wakes the loop
// every millisecond, so a turn's wall time holds up to that much waiting.
// NILT_BENCH_TRACE_TURNS_MS=N prints every turn over N ms of CPU, or over 4N
// ms of wall time (a turn that waited), with its monotonic clock end, to
// find it in a profile or a trace of the threads' switches.
//
// BM_FileOpenLargeCanvasImage opens a 4096 x 4096 PNG or JPEG in a window
// already shown and settled on its starter document, as File > Open does,
// and reports the same figures from the open's request on.
#include "EventLoopTurn.h"
#include "ManyLayersFile.h"
#include "PaintedLayerImage.h"

#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/ImageCodecs.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"
#include "ui/workspace/ImageEditorView.h"

#include "platform/ImageCodecs.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs the event loop until the platform has put the window on screen.
bool waitForExposed(QWidget* window)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (window->windowHandle() && window->windowHandle()->isExposed())
            return true;
    }
    return false;
}

void BM_StartupToShownWindow(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    QTemporaryDir dir;
    nilt::UserDefaults defaults(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("defaults.conf")), QSettings::IniFormat));
    for (auto _ : state) {
        auto* window = new nilt::NiltEditorWindow(defaults);
        window->show();
        if (!waitForExposed(window)) {
            state.SkipWithError("window never exposed");
            delete window;
            break;
        }
        // The first frame: the workspace paints the starter canvas.
        benchmark::DoNotOptimize(window->grab());
        state.PauseTiming();
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond);

// Counts the window's paints: its widgets repaint in one pass on the update
// request the window is posted.
class StartupWindowPaints final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

int startupInspectorPartsToMake(const nilt::NiltEditorWindow& window)
{
    const auto* inspector =
        window.findChild<nilt::ImageEditorPropertiesInspector*>(QStringLiteral("image-editor-properties-inspector"));
    return inspector ? inspector->partsToMake() : -1;
}

// Whether the window shows the file named `fileName` with `count` layers
// above its background, and the layers panel lists them.
bool startupListsLayers(const nilt::NiltEditorWindow& window, const QString& fileName, int count)
{
    const auto* panel = window.findChild<nilt::ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
    const nilt::ImageEditorDocument& document = window.viewModel().document.get();
    return panel && document.sourceName == fileName && document.layers.size() > std::size_t(count)
           && panel->list()->shownLayerIDs().size() > std::size_t(count);
}

// When the file is asked for: with the window's show, as the command line
// does, or once the shown window has settled, as File > Open does.
enum class StartupOpen { withTheShow, onceSettled };

// Starts the editor with the file at `path`, of `layers` layers above its
// background, and reports its turns as the file comment above says.
void runStartupWithFile(benchmark::State& state, const QString& path, int layers,
                        StartupOpen when = StartupOpen::withTheShow)
{
    QTemporaryDir dir;
    nilt::UserDefaults defaults(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("defaults.conf")), QSettings::IniFormat));
    const double traceOverMs = qEnvironmentVariableIsSet("NILT_BENCH_TRACE_TURNS_MS")
                                   ? qEnvironmentVariable("NILT_BENCH_TRACE_TURNS_MS").toDouble()
                                   : -1;
    const QString fileName = QFileInfo(path).fileName();
    nilt::bench::EventLoopTurn longest;
    double listedSeconds = 0;
    int idlePartsWithAPaint = 0;
    QTimer wake;
    wake.start(1);
    for (auto _ : state) {
        QElapsedTimer started;
        started.start();
        auto window = std::make_unique<nilt::NiltEditorWindow>(defaults);
        window->resize(1400, 900);
        StartupWindowPaints paints;
        window->installEventFilter(&paints);
        window->show();
        if (when == StartupOpen::onceSettled) {
            // Out of the figures: the window's own start and a second of its
            // idle turns, so the dock and the inspector have made their parts.
            state.PauseTiming();
            QElapsedTimer idle;
            idle.start();
            while (idle.elapsed() < 1000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::EventLoopExec);
            state.ResumeTiming();
            started.start();
        }
        // The request itself, as the menu's turn would make it, counts once
        // the window shows.
        const nilt::bench::EventLoopTurn request = nilt::bench::timedTurn(
            [&] { nilt::NiltExternalDocumentOpenCoordinator::shared().open(QUrl::fromLocalFile(path)); });
        bool exposed = when == StartupOpen::onceSettled;
        if (exposed)
            longest.take(request);
        int partsToMake = startupInspectorPartsToMake(*window);
        QElapsedTimer settling;
        while (!settling.isValid() || settling.elapsed() < 2000) {
            if (started.elapsed() > 600'000) {
                state.SkipWithError("the file never showed");
                break;
            }
            const int paintsBefore = paints.count;
            const nilt::bench::EventLoopTurn turn = nilt::bench::timedTurn(
                [] { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::EventLoopExec); });
            const int painted = paints.count - paintsBefore;
            const int partsBefore = std::exchange(partsToMake, startupInspectorPartsToMake(*window));
            const int partsMade = partsBefore > 0 && partsToMake >= 0 ? partsBefore - partsToMake : 0;
            if (painted > 0)
                idlePartsWithAPaint += partsMade;
            if (exposed) {
                longest.take(turn);
                if (traceOverMs >= 0 && (turn.cpu > traceOverMs || turn.wall > 4 * traceOverMs)) {
                    timespec now{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    std::fprintf(stderr,
                                 "turn ending at monotonic %ld.%06ld s: %.2f ms cpu, %.2f ms wall, %d paint(s), %d "
                                 "inspector part(s)\n",
                                 long(now.tv_sec), long(now.tv_nsec / 1000), turn.cpu, turn.wall, painted, partsMade);
                }
            }
            exposed = exposed || (window->windowHandle() && window->windowHandle()->isExposed());
            if (!settling.isValid() && startupListsLayers(*window, fileName, layers)) {
                listedSeconds = double(started.nsecsElapsed()) / 1e9;
                settling.start();
            }
        }
        state.PauseTiming();
        nilt::ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["listed_s"] = listedSeconds;
    state.counters["longest_turn_ms"] = longest.wall;
    state.counters["longest_turn_cpu_ms"] = longest.cpu;
    state.counters["idle_parts_with_a_paint"] = idlePartsWithAPaint;
}

void BM_StartupWithManyLayersPSD(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    const int count = int(state.range(0));
    const QString path = nilt::bench::manyLayersFile(nilt::bench::ManyLayersFile::psd, count);
    if (path.isEmpty()) {
        state.SkipWithError("could not write the file");
        return;
    }
    runStartupWithFile(state, path, count);
}
BENCHMARK(BM_StartupWithManyLayersPSD)->Arg(1000)->Arg(3000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The right dock coming in over a document of N one-pixel layers installed
// before it mounts, as when a file opens faster than the dock's delay: the
// turns from the one that builds the dock until it is shown and painted,
// and three after, in main-thread CPU time, the longest and each of the
// first four (build, read, show, the first paint with the dock).
void BM_RightDockComesInAmongManyLayers(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    const int count = int(state.range(0));
    const nilt::ImageEditorDocument document = nilt::bench::manyOnePixelLayers(count);
    QTemporaryDir dir;
    nilt::UserDefaults defaults(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("defaults.conf")), QSettings::IniFormat));
    nilt::bench::EventLoopTurn longest;
    std::vector<double> firstTurns(4, 0.0);
    for (auto _ : state) {
        auto window = std::make_unique<nilt::NiltEditorWindow>(defaults);
        window->resize(1400, 900);
        window->show();
        window->viewModel().document = document;
        const auto isMounted = [&] {
            nilt::ImageEditorView* view = window->workspace().editorView();
            return view && view->state().isRightDockMounted;
        };
        QElapsedTimer waited;
        waited.start();
        while (!isMounted() && waited.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 1);
        // The mount came on the turn that set the flag; the dock is built on
        // the refresh it queued.
        int turns = 0;
        const QWidget* dock = nullptr;
        int afterShown = 0;
        while (afterShown < 3 && waited.elapsed() < 20'000) {
            const nilt::bench::EventLoopTurn turn = nilt::bench::timedTurn([] { QCoreApplication::processEvents(); });
            longest.take(turn);
            if (std::size_t(turns) < firstTurns.size())
                firstTurns[std::size_t(turns)] = std::max(firstTurns[std::size_t(turns)], turn.cpu);
            ++turns;
            if (!dock)
                dock = window->findChild<QWidget*>(QStringLiteral("image-editor-right-dock"));
            if (dock && dock->isVisible())
                ++afterShown;
        }
        state.PauseTiming();
        nilt::ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_turn_cpu_ms"] = longest.cpu;
    state.counters["longest_turn_ms"] = longest.wall;
    for (std::size_t i = 0; i < firstTurns.size(); ++i)
        state.counters["turn" + std::to_string(i) + "_cpu_ms"] = firstTurns[i];
}
BENCHMARK(BM_RightDockComesInAmongManyLayers)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A PSD of a 4096 x 4096 canvas: a white background and nine
// half-transparent flat colours over the whole canvas, made once a run.
QString largeCanvasPSD()
{
    static QTemporaryDir folder;
    static QString path;
    if (!path.isEmpty())
        return path;
    constexpr int side = 4096;
    QImage background(side, side, nilt::workingFormat);
    background.fill(Qt::white);
    auto document = nilt::ImageEditorDocument::make(QStringLiteral("Large"), nilt::PlatformImage(background));
    for (int i = 1; i < 10; ++i) {
        auto layer = nilt::ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(side, side));
        QImage pixels(side, side, nilt::workingFormat);
        pixels.fill(QColor::fromHsv((i * 37) % 360, 180, 200, 128));
        layer.image = nilt::PlatformImage(std::move(pixels));
        document.layers.push_back(std::move(layer));
    }
    const QByteArray bytes = nilt::ImageEditorPSDCodec::write(document).value_or(QByteArray());
    QFile out(folder.filePath(QStringLiteral("large.psd")));
    if (!bytes.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size())
        path = out.fileName();
    return path;
}

void BM_StartupWithLargeCanvasPSD(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    const QString path = largeCanvasPSD();
    if (path.isEmpty()) {
        state.SkipWithError("could not write the file");
        return;
    }
    runStartupWithFile(state, path, 9);
}
BENCHMARK(BM_StartupWithLargeCanvasPSD)->Iterations(3)->Unit(benchmark::kMillisecond);

// A 4096 x 4096 opaque picture in `format`: smooth colour ramps with a
// little noise, neither flat nor incompressible, made once a run.
QString largeCanvasImage(nilt::ImageFileFormat format)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(format == nilt::ImageFileFormat::png ? QStringLiteral("large.png")
                                                                              : QStringLiteral("large.jpg"));
    if (QFile::exists(path))
        return path;
    constexpr int side = 4096;
    const QImage image = nilt::bench::rampsWithNoise(side);
    const std::expected<QByteArray, nilt::ImageCodecError> bytes = nilt::ImageCodecs::encode(image, format);
    QFile out(path);
    if (!bytes || !out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size())
        return QString();
    return path;
}

void BM_StartupWithLargeCanvasPNG(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    const QString path = largeCanvasImage(nilt::ImageFileFormat::png);
    if (path.isEmpty()) {
        state.SkipWithError("could not write the file");
        return;
    }
    // The picture opens as one layer over a clear background.
    runStartupWithFile(state, path, 1);
}
BENCHMARK(BM_StartupWithLargeCanvasPNG)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FileOpenLargeCanvasImage(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    const auto format = nilt::ImageFileFormat(state.range(0));
    state.SetLabel(format == nilt::ImageFileFormat::png ? "png" : "jpeg");
    const QString path = largeCanvasImage(format);
    if (path.isEmpty()) {
        state.SkipWithError("could not write the file");
        return;
    }
    runStartupWithFile(state, path, 1, StartupOpen::onceSettled);
}
BENCHMARK(BM_FileOpenLargeCanvasImage)
    ->Arg(int(nilt::ImageFileFormat::png))
    ->Arg(int(nilt::ImageFileFormat::jpeg))
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
