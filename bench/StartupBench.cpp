// Start-up to a shown editor window: the window, its workspace and view
// model on the starter document, shown and painted once.
#include "ui/app/NiltEditorWindow.h"

#include "platform/UserDefaults.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QWindow>
#include <benchmark/benchmark.h>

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

} // namespace
